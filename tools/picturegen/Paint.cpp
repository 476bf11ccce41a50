// tools/picturegen/Paint.cpp
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace picturegen {

namespace {

// Draws the pictures' building blocks on a cairo context and gives the final image its grain and
// light. Colour helpers feed gradients, shape helpers add to the context's current path, and
// FillColor or FillPattern paints that path and clears it. The larger motifs combine these steps,
// painting back to front so that later shapes hide the joints of earlier ones. Random variation
// comes from the caller's Rng, so adding or removing a draw shifts what follows it. Finish works
// on raw pixels instead of a context and belongs after the drawing.
constexpr double Pi = std::numbers::pi;

void AddStops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops) {
        cairo_pattern_add_color_stop_rgba(p, s.offset, s.color.r, s.color.g, s.color.b, s.color.a);
    }
}

// A quadratic curve from the current point, which cairo only offers as a cubic.
void QuadTo(cairo_t* cr, double cx, double cy, double x, double y) {
    // The curve starts at the current point, so a move or a line must come first. Both cubic
    // control points lie two thirds of the way from an end to the quadratic one: from 0 over 3 to
    // 6 they land on 2 and 4. The call leaves the current point at x, y, ready for another QuadTo.
    double x0 = 0, y0 = 0;
    cairo_get_current_point(cr, &x0, &y0);
    cairo_curve_to(cr, x0 + 2.0 / 3.0 * (cx - x0), y0 + 2.0 / 3.0 * (cy - y0), x + 2.0 / 3.0 * (cx - x),
                   y + 2.0 / 3.0 * (cy - y), x, y);
}

}  // namespace

// Reads hex as 0xRRGGBB and scales each byte to 0..1. For example 0x5a3a22 gives 90, 58 and 34
// over 255, about 0.35, 0.23 and 0.13.
Color Rgb(int hex, double alpha) {
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha};
}

// Accepts a hue of any size, in degrees, by wrapping it, and clamps saturation and value, so
// callers can nudge a colour without checking ranges. Hue -30 becomes 330, so h is 5.5 and the
// default case gives full red with half as much blue.
Color Hsv(double hue, double sat, double val, double alpha) {
    hue = std::fmod(hue, 360.0);
    if (hue < 0) hue += 360.0;
    sat = std::clamp(sat, 0.0, 1.0);
    val = std::clamp(val, 0.0, 1.0);
    const double c = val * sat;
    const double h = hue / 60.0;
    const double x = c * (1.0 - std::abs(std::fmod(h, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        // Besides sector 5 this catches a tiny negative hue that rounds to exactly 360 after
        // wrapping. There x is 0, so the result is the same red as for hue 0.
        default:
            r = c, b = x;
            break;
    }
    // Adding m to the three channels raises the largest to val and the smallest to val - c, which
    // is what sets the saturation.
    const double m = val - c;
    return {r + m, g + m, b + m, alpha};
}

// Blends alpha along with the colour and does not clamp t, so values outside 0..1 run past the two
// ends.
Color Mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Moves towards white but hands the colour's own alpha to Mix, so a translucent colour stays just
// as translucent. Darker does the same towards black.
Color Lighter(Color c, double t) {
    return Mix(c, {1, 1, 1, c.a}, t);
}
Color Darker(Color c, double t) {
    return Mix(c, {0, 0, 0, c.a}, t);
}
Color WithAlpha(Color c, double alpha) {
    return {c.r, c.g, c.b, alpha};
}

// Shifts hue by up to hueSpread degrees and brightness by up to the fraction valSpread, keeping
// saturation and alpha. Hsv does the tidying: it wraps a hue that falls below 0 and caps the
// brightness, so 0.95 raised by 8 percent ends at 1.
Color Vary(Rng& rng, Color c, double hueSpread, double valSpread) {
    // Back to hue, saturation and value, so the nudge keeps the colour's character.
    const double maxC = std::max({c.r, c.g, c.b});
    const double minC = std::min({c.r, c.g, c.b});
    double hue = 0.0;
    const double d = maxC - minC;
    // A grey has no spread between its channels, so dividing by d would fail. Hue 0 serves instead
    // and hardly shows, because the saturation is then close to 0 as well.
    if (d > 1e-6) {
        if (maxC == c.r)
            hue = 60.0 * std::fmod((c.g - c.b) / d, 6.0);
        else if (maxC == c.g)
            hue = 60.0 * ((c.b - c.r) / d + 2.0);
        else
            hue = 60.0 * ((c.r - c.g) / d + 4.0);
    }
    const double sat = maxC > 0 ? d / maxC : 0.0;
    return Hsv(hue + rng.Range(-hueSpread, hueSpread), sat, maxC * (1.0 + rng.Range(-valSpread, valSpread)),
               c.a);
}

void SetColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// cairo_fill clears the path, so a shape that needs a second coat has to be built again or filled
// with its path preserved.
void FillColor(cairo_t* cr, Color c) {
    SetColor(cr, c);
    cairo_fill(cr);
}

// Returns a pattern that the caller owns. FillPattern releases it, so the usual use is to pass the
// result straight on.
cairo_pattern_t* Linear(double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    AddStops(p, stops);
    return p;
}

cairo_pattern_t* Radial(double cx, double cy, double r0, double r1, std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    AddStops(p, stops);
    return p;
}

// Takes over the caller's reference to the pattern, which must not be used afterwards. The context
// holds a reference of its own while the pattern is its source, so destroying it here is in order.
void FillPattern(cairo_t* cr, cairo_pattern_t* pattern) {
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

void Circle(cairo_t* cr, double x, double y, double r) {
    // Without a new sub-path cairo would draw a line from the current point to the start of the
    // arc. With it, several circles can be collected in one path and filled together.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * Pi);
    cairo_close_path(cr);
}

// Adds a unit circle under a scaled transform. The path survives cairo_restore, while the scale
// does not, so a later stroke keeps an even pen width. Both radii must be non-zero, because a zero
// scale puts the context into an error state.
void Ellipse(cairo_t* cr, double x, double y, double rx, double ry, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Half the shorter side is the largest radius that fits. A 40 by 10 box asked for radius 8
    // gets 5, which turns its short ends into half circles.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -Pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, Pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, Pi / 2, Pi);
    cairo_arc(cr, x + r, y + r, r, Pi, 3 * Pi / 2);
    cairo_close_path(cr);
}

void Polygon(cairo_t* cr, const std::vector<Pt>& pts) {
    if (pts.empty()) return;
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
}

// Runs a curve through the points themselves, with the tangent at a point taken from its two
// neighbours. Fewer than two points add nothing to the path. An open curve continues from an
// existing current point by a line, which lets BelowLine embed it in an outline, while a closed
// one starts its own sub-path.
void Smooth(cairo_t* cr, const std::vector<Pt>& pts, bool closed) {
    const std::size_t n = pts.size();
    if (n < 2) return;
    // Lets the loop ask for neighbours beyond the ends. A closed curve wraps, so index -1 of 9
    // points is 8; an open one repeats its end point.
    auto at = [&](long i) {
        if (closed)
            return pts[static_cast<std::size_t>((i % static_cast<long>(n) + static_cast<long>(n)) %
                                                static_cast<long>(n))];
        return pts[static_cast<std::size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
    };
    if (cairo_has_current_point(cr) && !closed)
        cairo_line_to(cr, pts[0].x, pts[0].y);
    else
        cairo_move_to(cr, pts[0].x, pts[0].y);
    const long segments = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
    for (long i = 0; i < segments; ++i) {
        const Pt p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // The control points sit a sixth of the neighbours' distance from each end. For open
        // points at x = 0, 6 and 12 the first segment has p0 = p1 = 0, so its controls are at 1
        // and 4.
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    if (closed) cairo_close_path(cr);
}

// Alternates outer and inner vertices at equal angles, starting straight up when angle is 0
// because of the -Pi / 2. With 4 points there are 8 vertices, 45 degrees apart.
void StarPath(cairo_t* cr, double x, double y, double outer, double inner, int points, double angle) {
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = angle + Pi * i / points - Pi / 2;
        if (i == 0)
            cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        else
            cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Builds a jagged line by midpoint displacement and returns 2^levels + 1 points with evenly rising
// x. A roughness below 1 makes the finer detail flatter than the coarse shape.
std::vector<Pt> Ridge(Rng& rng, double x0, double x1, double y, double amp, int levels, double roughness) {
    const std::size_t n = (std::size_t{1} << levels) + 1;
    std::vector<double> h(n, 0.0);
    h[0] = rng.Range(-amp, amp) * 0.5;
    h[n - 1] = rng.Range(-amp, amp) * 0.5;
    double a = amp;
    // Coarse to fine order matters, since a midpoint is averaged from two neighbours that earlier
    // passes have set. With levels 3 the passes fill index 4, then 2 and 6, then 1, 3, 5 and 7.
    for (std::size_t step = n - 1; step > 1; step /= 2) {
        for (std::size_t i = step / 2; i < n; i += step) {
            h[i] = (h[i - step / 2] + h[i + step / 2]) / 2 + rng.Range(-a, a);
        }
        a *= roughness;
    }
    std::vector<Pt> pts(n);
    // Heights are subtracted because y grows downwards on the surface, so a positive h stands
    // above the base line.
    for (std::size_t i = 0; i < n; ++i) pts[i] = {x0 + (x1 - x0) * i / (n - 1), y - h[i]};
    return pts;
}

// Sums sine waves, where later ones are generally quicker and have less weight. Three waves can
// add up to amp * (1 + 1/2 + 1/3), so the line may leave y by more than amp. x1 must lie above x0,
// as the sampling step is a fraction of that span.
std::vector<Pt> Hills(Rng& rng, double x0, double x1, double y, double amp, int waves) {
    std::vector<double> freq(waves), phase(waves), weight(waves);
    for (int i = 0; i < waves; ++i) {
        freq[i] = rng.Range(0.6, 1.6) * (i + 1) * 2 * Pi / (x1 - x0);
        phase[i] = rng.Range(0, 2 * Pi);
        weight[i] = amp / (i + 1);
    }
    std::vector<Pt> pts;
    // The slack of 0.1 keeps the last sample when rounding errors have pushed x slightly past x1.
    // A span of 960 is walked in steps of 20 and gives 49 points.
    for (double x = x0; x <= x1 + 0.1; x += (x1 - x0) / 48) {
        double dy = 0;
        for (int i = 0; i < waves; ++i) dy += weight[i] * std::sin(freq[i] * (x - x0) + phase[i]);
        pts.push_back({x, y - dy});
    }
    return pts;
}

// Outlines the area between a line and the level bottom, leaving the path for the caller to fill
// or clip. An empty line adds no path, so a fill after it would paint whatever path was there
// before.
void BelowLine(cairo_t* cr, const std::vector<Pt>& line, double bottom, bool smooth) {
    if (line.empty()) return;
    cairo_move_to(cr, line.front().x, bottom);
    if (smooth) {
        // Smooth finds a current point and carries on this outline instead of opening another. For
        // a line of one point Smooth adds nothing, and this step alone reaches it.
        cairo_line_to(cr, line.front().x, line.front().y);
        Smooth(cr, line, false);
    } else {
        for (const Pt& p : line) cairo_line_to(cr, p.x, p.y);
    }
    cairo_line_to(cr, line.back().x, bottom);
    cairo_close_path(cr);
}

// Interpolates the height of a line at x and holds the end heights outside it. The line must have
// at least one point and be sorted by rising x.
double LineY(const std::vector<Pt>& line, double x) {
    if (x <= line.front().x) return line.front().y;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (x <= line[i].x) {
            // The divisor is positive here, because x was already found to lie right of point i -
            // 1 and is not right of point i.
            const double t = (x - line[i - 1].x) / (line[i].x - line[i - 1].x);
            return line[i - 1].y + (line[i].y - line[i - 1].y) * t;
        }
    }
    return line.back().y;
}

// Raises a bell-shaped bump on an existing ridge: the full height at x and about 13.5 percent of
// it, exp(-2), at halfWidth. Bumps add to the ridge's own relief and to each other.
void AddPeak(std::vector<Pt>& ridge, double x, double height, double halfWidth) {
    for (Pt& p : ridge) {
        const double d = (p.x - x) / halfWidth;
        p.y -= height * std::exp(-d * d * 2.0);
    }
}

// Paints a ridge in layers: gradient body, shaded flanks, short strokes, then snow. The ridge must
// not be empty, and snowLine is a y position, where 0 or less means no snow.
void Mountains(cairo_t* cr, const std::vector<Pt>& ridge, double bottom, Color top, Color base,
               double snowLine, Rng& rng) {
    BelowLine(cr, ridge, bottom, false);
    const double peak = std::min_element(ridge.begin(), ridge.end(), [](Pt a, Pt b) { return a.y < b.y; })->y;
    FillPattern(cr, Linear(0, peak, 0, bottom, {{0, top}, {1, base}}));
    // Each peak throws its right flank into shade, down a jagged spine from the summit.
    const int window = 6;
    const int n = static_cast<int>(ridge.size());
    std::vector<int> peaks;
    for (int i = 1; i < n - 1; ++i) {
        bool highest = true;
        // A point counts as a peak when nothing within 6 points on either side is higher. Equal
        // heights pass this test too, so the distance check below keeps a flat top from being
        // listed twice in close succession.
        for (int k = std::max(0, i - window); k <= std::min(n - 1, i + window); ++k) {
            if (ridge[k].y < ridge[i].y) highest = false;
        }
        if (highest && (peaks.empty() || i - peaks.back() > window)) peaks.push_back(i);
    }
    // The clip holds the flanks and strokes inside the silhouette, since their random offsets
    // could otherwise spill into the sky.
    cairo_save(cr);
    BelowLine(cr, ridge, bottom, false);
    cairo_clip(cr);
    for (std::size_t p = 0; p < peaks.size(); ++p) {
        const int i = peaks[p];
        const int next = p + 1 < peaks.size() ? peaks[p + 1] : n - 1;
        // The shaded flank ends at the lowest ridge point before the next peak, or before the end
        // of the ridge for the last one.
        int valley = i;
        for (int k = i; k <= next; ++k) {
            if (ridge[k].y > ridge[valley].y) valley = k;
        }
        cairo_move_to(cr, ridge[i].x, ridge[i].y);
        for (int k = i + 1; k <= valley; ++k) cairo_line_to(cr, ridge[k].x, ridge[k].y);
        cairo_line_to(cr, ridge[valley].x, bottom);
        const double drop = bottom - ridge[i].y;
        // Walks the spine from the bottom back up to the summit, closing the flank on its left. It
        // leans right by 0.28 of the drop: for a summit 300 above the bottom it starts about 84 to
        // the right, give or take 8.
        for (int step = 6; step >= 1; --step) {
            const double t = step / 6.0;
            cairo_line_to(cr, ridge[i].x + drop * t * 0.28 + rng.Range(-8, 8), ridge[i].y + drop * t);
        }
        cairo_close_path(cr);
        FillColor(cr, Color{0.12, 0.1, 0.3, 0.22});
    }
    // Gullies and ledges give the faces some grain.
    for (int k = 0; k < n * 3; ++k) {
        const Pt& from = ridge[static_cast<std::size_t>(rng.Int(0, n - 1))];
        const double y0 = from.y + rng.Range(10, (bottom - from.y) * 0.8);
        const double x0 = from.x + rng.Range(-30, 30);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x0 + rng.Range(-14, 14), y0 + rng.Range(12, 40));
        SetColor(cr, rng.Chance(0.5) ? Color{1, 1, 1, 0.14} : Color{0.1, 0.1, 0.25, 0.14});
        cairo_set_line_width(cr, rng.Range(1.0, 3.0));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    if (snowLine <= 0) return;
    cairo_move_to(cr, ridge.front().x, ridge.front().y);
    for (const Pt& p : ridge) cairo_line_to(cr, p.x, p.y);
    // Returns under the ridge to close the snow band. With snowLine 300 a ridge point at 200 gets
    // a depth of 60, varied to between 36 and 66. Points below the snow line get depth 0, so there
    // the band shrinks to the ridge itself.
    for (auto it = ridge.rbegin(); it != ridge.rend(); ++it) {
        const double depth = std::clamp((snowLine - it->y) * 0.6, 0.0, 110.0);
        cairo_line_to(cr, it->x, it->y + depth * rng.Range(0.6, 1.1));
    }
    cairo_close_path(cr);
    FillPattern(cr, Linear(0, peak, 0, snowLine, {{0, Rgb(0xffffff)}, {1, Rgb(0xdfe6f5)}}));
}

// Places n points at equal angles around the centre with the radius varied by the fraction wobble.
// The random start angle keeps the corners from lining up between blobs. Rock passes the result to
// Smooth as a closed curve.
std::vector<Pt> Blob(Rng& rng, double x, double y, double r, double wobble, int n) {
    std::vector<Pt> pts(n);
    const double start = rng.Range(0, 2 * Pi);
    for (int i = 0; i < n; ++i) {
        const double a = start + 2 * Pi * i / n;
        const double rr = r * (1.0 + rng.Range(-wobble, wobble));
        pts[i] = {x + rr * std::cos(a), y + rr * std::sin(a)};
    }
    return pts;
}

void Cloud(cairo_t* cr, Rng& rng, double x, double y, double w, Color light, Color shade) {
    const int bumps = rng.Int(3, 5);
    double top = y;
    RoundRect(cr, x - w / 2, y - w * 0.12, w, w * 0.24, w * 0.12);
    for (int i = 0; i < bumps; ++i) {
        const double t = bumps == 1 ? 0.5 : static_cast<double>(i) / (bumps - 1);
        // Bumps shrink towards the sides: the middle one keeps its full random size and the
        // outermost ones get 0.775 of theirs.
        const double r = w * rng.Range(0.13, 0.24) * (1.0 - 0.45 * std::abs(t - 0.5));
        const double cx = x - w * 0.32 + w * 0.64 * t + rng.Range(-w * 0.04, w * 0.04);
        const double cy = y - w * 0.06 - r * rng.Range(0.3, 0.7);
        Circle(cr, cx, cy, r);
        top = std::min(top, cy - r);
    }
    // Base and bumps overlap within one path, and the winding rule fills them as a single shape;
    // even-odd would leave holes in the overlaps. The rule stays set on the context after the
    // return.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    FillPattern(cr, Linear(0, top, 0, y + w * 0.12, {{0.0, light}, {0.55, light}, {1.0, shade}}));
}

// Stands the tree on y and stacks four tiers from the bottom up, so that a higher tier covers the
// tip of the one below. The top tier starts at 0.72 h and ends at 1.08 h, so the tree is slightly
// taller than h.
void PineTree(cairo_t* cr, Rng& rng, double x, double y, double h, Color leaf) {
    const Color trunk = Rgb(0x5a3a22);
    cairo_rectangle(cr, x - h * 0.035, y - h * 0.2, h * 0.07, h * 0.2);
    FillColor(cr, trunk);
    const int tiers = 4;
    for (int i = 0; i < tiers; ++i) {
        const double base = y - h * 0.12 - i * h * 0.2;
        const double half = h * 0.27 * (1.0 - i * 0.19) * rng.Range(0.92, 1.08);
        const double apex = base - h * 0.36;
        cairo_move_to(cr, x - half, base);
        cairo_curve_to(cr, x - half * 0.5, base - h * 0.02, x - half * 0.2, apex + h * 0.1, x, apex);
        cairo_curve_to(cr, x + half * 0.2, apex + h * 0.1, x + half * 0.5, base - h * 0.02, x + half, base);
        cairo_close_path(cr);
        FillPattern(cr, Linear(x - half, 0, x + half, 0,
                               {{0.0, Lighter(leaf, 0.18)}, {0.45, leaf}, {1.0, Darker(leaf, 0.35)}}));
    }
}

void RoundTree(cairo_t* cr, Rng& rng, double x, double y, double h, Color leaf) {
    const Color bark = Rgb(0x6b4426);
    cairo_move_to(cr, x - h * 0.06, y);
    cairo_line_to(cr, x - h * 0.03, y - h * 0.55);
    cairo_line_to(cr, x + h * 0.03, y - h * 0.55);
    cairo_line_to(cr, x + h * 0.06, y);
    cairo_close_path(cr);
    FillPattern(cr,
                Linear(x - h * 0.06, 0, x + h * 0.06, 0, {{0, Lighter(bark, 0.2)}, {1, Darker(bark, 0.3)}}));
    const double cy = y - h * 0.66;
    const int puffs = rng.Int(5, 8);
    std::vector<Pt> centres;
    std::vector<double> radii;
    for (int i = 0; i < puffs; ++i) {
        const double a = 2 * Pi * i / puffs + rng.Range(-0.3, 0.3);
        const double d = h * rng.Range(0.1, 0.2);
        centres.push_back({x + d * std::cos(a) * 1.1, cy + d * std::sin(a) * 0.85});
        radii.push_back(h * rng.Range(0.16, 0.24));
    }
    // The puffs and the central circle that plugs the gap between them are filled as one path, so
    // a single gradient shades the whole crown without seams.
    for (int i = 0; i < puffs; ++i) Circle(cr, centres[i].x, centres[i].y, radii[i]);
    Circle(cr, x, cy, h * 0.22);
    FillPattern(cr, Radial(x - h * 0.12, cy - h * 0.15, h * 0.05, h * 0.5,
                           {{0, Lighter(leaf, 0.2)}, {0.6, leaf}, {1, Darker(leaf, 0.35)}}));
    // Big trees get a dappling of leaves so their crowns are not flat.
    if (h > 140) {
        const int leaves = static_cast<int>(h * 0.5);
        for (int i = 0; i < leaves; ++i) {
            // The square root spreads the leaves evenly over the area; a plain uniform distance
            // would crowd them at the centre.
            const double a = rng.Range(0, 2 * Pi), d = std::sqrt(rng.Uniform()) * h * 0.3;
            Ellipse(cr, x + std::cos(a) * d * 1.1, cy + std::sin(a) * d * 0.9, h * 0.025, h * 0.014,
                    rng.Range(0, Pi));
            FillColor(cr, WithAlpha(rng.Chance(0.5) ? Lighter(leaf, 0.3) : Darker(leaf, 0.3), 0.55));
        }
    }
    for (int i = 0; i < puffs; ++i) {
        // Highlights go on the puffs in the upper half of the crown, which matches the gradient's
        // light from the upper left.
        if (centres[i].y > cy) continue;
        Circle(cr, centres[i].x - radii[i] * 0.25, centres[i].y - radii[i] * 0.25, radii[i] * 0.55);
        FillColor(cr, WithAlpha(Lighter(leaf, 0.25), 0.35));
    }
}

void PalmTree(cairo_t* cr, Rng& rng, double x, double y, double h, double lean, Color leaf) {
    const double topX = x + lean * h;
    const double topY = y - h;
    const Color bark = Rgb(0x8a6238);
    const int rings = 12;
    for (int i = 0; i < rings; ++i) {
        const double t0 = static_cast<double>(i) / rings;
        const double t1 = static_cast<double>(i + 1) / rings;
        // Centre line of the trunk at height t. The sine term bends it but is 0 at both ends, so
        // the foot stays at x and the top meets topX. With lean 0.2 and h 100 the middle is
        // shifted by 10 + 5 = 15.
        auto px = [&](double t) { return x + (topX - x) * t + lean * h * 0.25 * std::sin(Pi * t); };
        const double w0 = h * (0.05 - 0.02 * t0), w1 = h * (0.05 - 0.02 * t1);
        cairo_move_to(cr, px(t0) - w0, y - h * t0);
        // The upper edge is 15 percent wider than the trunk there, so a ring juts out over the
        // foot of the next one.
        cairo_line_to(cr, px(t1) - w1 * 1.15, y - h * t1);
        cairo_line_to(cr, px(t1) + w1 * 1.15, y - h * t1);
        cairo_line_to(cr, px(t0) + w0, y - h * t0);
        cairo_close_path(cr);
        FillColor(cr, i % 2 == 0 ? bark : Darker(bark, 0.15));
    }
    const int fronds = 7;
    for (int i = 0; i < fronds; ++i) {
        // Fans the seven fronds around straight up, from -1.56 to 1.56 radians before the jitter,
        // which is nearly level on both sides.
        const double a = -Pi / 2 + (i - (fronds - 1) / 2.0) * 0.52 + rng.Range(-0.12, 0.12);
        const double len = h * rng.Range(0.45, 0.6);
        const double ex = topX + std::cos(a) * len;
        // Halving the rise and adding 0.35 of the length makes the fronds droop: one pointing
        // straight up ends just 0.15 len above the crown, and a level one ends 0.35 len below it.
        const double ey = topY + std::sin(a) * len * 0.5 + len * 0.35;
        const double mx = topX + std::cos(a) * len * 0.55;
        const double my = topY + std::sin(a) * len * 0.55 - len * 0.08;
        // The vector at right angles to the frond, scaled to 0.07 h, pushes the two edge curves
        // apart around the midrib. Its length cannot be 0, because a frond with no sideways reach
        // still ends above the crown.
        const double nx = -(ey - topY), ny = ex - topX;
        const double nl = std::hypot(nx, ny);
        const double wx = nx / nl * h * 0.07, wy = ny / nl * h * 0.07;
        cairo_move_to(cr, topX, topY);
        cairo_curve_to(cr, mx + wx, my + wy, mx + wx, my + wy, ex, ey);
        cairo_curve_to(cr, mx - wx, my - wy, mx - wx, my - wy, topX, topY);
        cairo_close_path(cr);
        FillColor(cr, Vary(rng, i % 2 ? leaf : Darker(leaf, 0.15), 6, 0.08));
        cairo_move_to(cr, topX, topY);
        cairo_curve_to(cr, mx, my, mx, my, ex, ey);
        SetColor(cr, WithAlpha(Darker(leaf, 0.4), 0.7));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 3; ++i) {
        Circle(cr, topX + (i - 1) * h * 0.035, topY + h * 0.03, h * 0.028);
        FillColor(cr, Rgb(0x5b3b1c));
    }
}

void Flower(cairo_t* cr, double x, double y, double r, int petals, Color petal, Color centre, double angle) {
    for (int i = 0; i < petals; ++i) {
        const double a = angle + 2 * Pi * i / petals;
        Ellipse(cr, x + std::cos(a) * r * 0.55, y + std::sin(a) * r * 0.55, r * 0.5, r * 0.26, a);
        // The gradient is centred on the flower and not on the petal, so the petals lighten
        // towards the middle alike. The disc drawn last covers their inner ends.
        FillPattern(cr, Radial(x, y, r * 0.1, r, {{0, Lighter(petal, 0.35)}, {1, petal}}));
    }
    Circle(cr, x, y, r * 0.28);
    FillPattern(cr, Radial(x - r * 0.08, y - r * 0.08, 0, r * 0.3,
                           {{0, Lighter(centre, 0.3)}, {1, Darker(centre, 0.2)}}));
}

void Tulip(cairo_t* cr, double x, double y, double h, Color petal, Color stem) {
    cairo_move_to(cr, x, y);
    // The stem ends at 0.75 h, just inside the cup, whose lowest point is at 0.74 h. The cup is
    // painted later and hides the joint.
    cairo_curve_to(cr, x + h * 0.05, y - h * 0.4, x - h * 0.04, y - h * 0.6, x, y - h * 0.75);
    SetColor(cr, stem);
    cairo_set_line_width(cr, std::max(1.5, h * 0.04));
    cairo_stroke(cr);
    cairo_move_to(cr, x, y - h * 0.05);
    cairo_curve_to(cr, x - h * 0.25, y - h * 0.25, x - h * 0.18, y - h * 0.45, x - h * 0.02, y - h * 0.5);
    cairo_curve_to(cr, x - h * 0.08, y - h * 0.3, x - h * 0.02, y - h * 0.15, x, y - h * 0.05);
    FillColor(cr, Darker(stem, 0.1));
    const double top = y - h;
    const double cy = y - h * 0.8;
    cairo_move_to(cr, x - h * 0.13, top + h * 0.05);
    cairo_line_to(cr, x - h * 0.06, top + h * 0.12);
    cairo_line_to(cr, x, top);
    cairo_line_to(cr, x + h * 0.06, top + h * 0.12);
    cairo_line_to(cr, x + h * 0.13, top + h * 0.05);
    cairo_curve_to(cr, x + h * 0.15, cy, x + h * 0.08, cy + h * 0.06, x, cy + h * 0.06);
    cairo_curve_to(cr, x - h * 0.08, cy + h * 0.06, x - h * 0.15, cy, x - h * 0.13, top + h * 0.05);
    cairo_close_path(cr);
    FillPattern(
        cr, Linear(x - h * 0.13, 0, x + h * 0.13, 0, {{0, Lighter(petal, 0.25)}, {1, Darker(petal, 0.25)}}));
}

void GrassTuft(cairo_t* cr, Rng& rng, double x, double y, double h, Color c) {
    const int blades = rng.Int(4, 7);
    for (int i = 0; i < blades; ++i) {
        const double bx = x + rng.Range(-h * 0.25, h * 0.25);
        const double bend = rng.Range(-h * 0.4, h * 0.4);
        const double bh = h * rng.Range(0.6, 1.0);
        cairo_move_to(cr, bx - h * 0.05, y);
        // The first curve climbs to the tip and the second starts there and returns to the ground,
        // giving a blade 0.1 h wide at its foot.
        QuadTo(cr, bx, y - bh * 0.5, bx + bend, y - bh);
        QuadTo(cr, bx + h * 0.02, y - bh * 0.5, bx + h * 0.05, y);
        cairo_close_path(cr);
        FillColor(cr, Vary(rng, c, 8, 0.15));
    }
}

void Leaf(cairo_t* cr, double x, double y, double s, double angle, Color c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -s, 0);
    cairo_curve_to(cr, -s * 0.4, -s * 0.6, s * 0.4, -s * 0.5, s, 0);
    cairo_curve_to(cr, s * 0.4, s * 0.5, -s * 0.4, s * 0.6, -s, 0);
    cairo_close_path(cr);
    FillColor(cr, c);
    cairo_move_to(cr, -s * 0.9, 0);
    cairo_line_to(cr, s * 0.9, 0);
    SetColor(cr, Darker(c, 0.35));
    // The lower limit keeps the midrib visible on small leaves: at s = 5 the width would be 0.4
    // and becomes 0.6.
    cairo_set_line_width(cr, std::max(0.6, s * 0.08));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Butterfly(cairo_t* cr, double x, double y, double s, double angle, Color wing, Color spot) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // side is -1 and then 1, and flips both the offsets and the tilts, so the right wings mirror
    // the left. The body comes last and covers the place where they meet.
    for (int side = -1; side <= 1; side += 2) {
        Ellipse(cr, side * s * 0.5, -s * 0.3, s * 0.55, s * 0.4, side * 0.5);
        Ellipse(cr, side * s * 0.38, s * 0.35, s * 0.35, s * 0.28, -side * 0.4);
        FillPattern(cr, Radial(0, 0, s * 0.1, s * 1.0, {{0, Lighter(wing, 0.3)}, {1, Darker(wing, 0.2)}}));
        Circle(cr, side * s * 0.6, -s * 0.35, s * 0.15);
        FillColor(cr, spot);
    }
    Ellipse(cr, 0, 0, s * 0.09, s * 0.55);
    FillColor(cr, Rgb(0x2b2118));
    cairo_restore(cr);
}

void Bird(cairo_t* cr, double x, double y, double s, Color c) {
    cairo_move_to(cr, x - s, y - s * 0.2);
    // Two arcs run along the upper edge from tip to tip and two flatter ones return below, so the
    // wings are thickest near the body and pointed at the ends.
    QuadTo(cr, x - s * 0.5, y - s * 0.6, x, y);
    QuadTo(cr, x + s * 0.5, y - s * 0.6, x + s, y - s * 0.2);
    QuadTo(cr, x + s * 0.5, y - s * 0.35, x, y + s * 0.15);
    QuadTo(cr, x - s * 0.5, y - s * 0.35, x - s, y - s * 0.2);
    cairo_close_path(cr);
    FillColor(cr, c);
}

void Fish(cairo_t* cr, double x, double y, double len, bool facingRight, Color body, Color fin,
          Color stripe) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The fish is laid out facing right, and a negative x scale mirrors it around its centre for
    // the other direction. Boat turns in the same way.
    if (!facingRight) cairo_scale(cr, -1, 1);
    const double rx = len * 0.4, ry = len * 0.2;
    cairo_move_to(cr, -rx * 0.8, 0);
    cairo_line_to(cr, -len * 0.62, -ry * 0.9);
    QuadTo(cr, -len * 0.55, 0, -len * 0.62, ry * 0.9);
    cairo_close_path(cr);
    FillColor(cr, fin);
    cairo_move_to(cr, -rx * 0.3, -ry * 0.8);
    QuadTo(cr, 0, -ry * 1.8, rx * 0.4, -ry * 0.85);
    cairo_close_path(cr);
    FillColor(cr, fin);
    Ellipse(cr, 0, 0, rx, ry);
    cairo_save(cr);
    // Preserving the path lets the body be filled from the same ellipse that forms the clip. The
    // clip then trims the square stripes to the body's outline, and the inner restore lifts it
    // before the eye is drawn.
    cairo_clip_preserve(cr);
    FillPattern(cr, Linear(0, -ry, 0, ry, {{0, Lighter(body, 0.25)}, {0.6, body}, {1, Darker(body, 0.3)}}));
    for (int i = 0; i < 2; ++i) {
        cairo_rectangle(cr, -rx * 0.35 + i * rx * 0.55, -ry, rx * 0.16, ry * 2);
        FillColor(cr, stripe);
    }
    cairo_restore(cr);
    Circle(cr, rx * 0.62, -ry * 0.2, ry * 0.22);
    FillColor(cr, Rgb(0xffffff));
    Circle(cr, rx * 0.66, -ry * 0.2, ry * 0.12);
    FillColor(cr, Rgb(0x101018));
    cairo_restore(cr);
}

void Bubble(cairo_t* cr, double x, double y, double r) {
    Circle(cr, x, y, r);
    // Opacity rises slowly from 0.05 to 0.15 and then quickly to 0.55 over the outer part, which
    // makes the rim stand out around a nearly clear middle.
    FillPattern(cr,
                Radial(x, y, r * 0.3, r,
                       {{0, Color{1, 1, 1, 0.05}}, {0.85, Color{1, 1, 1, 0.15}}, {1, Color{1, 1, 1, 0.55}}}));
    Circle(cr, x - r * 0.35, y - r * 0.35, r * 0.22);
    FillColor(cr, Color{1, 1, 1, 0.7});
}

void House(cairo_t* cr, Rng& rng, double x, double y, double w, double h, Color wall, Color roof, bool lit) {
    const double left = x - w / 2;
    const double top = y - h;
    // The chimney is painted before the roof, which hides its lower end. It rises to 0.55 h above
    // the wall, just short of the roof ridge at 0.6 h.
    if (rng.Chance(0.6)) {
        cairo_rectangle(cr, left + w * 0.65, top - h * 0.55, w * 0.12, h * 0.4);
        FillColor(cr, Darker(roof, 0.3));
    }
    cairo_rectangle(cr, left, top, w, h);
    FillPattern(cr, Linear(left, 0, left + w, 0, {{0, Lighter(wall, 0.12)}, {1, Darker(wall, 0.18)}}));
    // The roof starts one unit below the top of the wall, so no gap shows between them, and
    // overhangs by 0.08 w on both sides.
    cairo_move_to(cr, left - w * 0.08, top + 1);
    cairo_line_to(cr, x, top - h * 0.6);
    cairo_line_to(cr, left + w * 1.08, top + 1);
    cairo_close_path(cr);
    FillPattern(
        cr, Linear(left, top - h * 0.6, left + w, top, {{0, Lighter(roof, 0.15)}, {1, Darker(roof, 0.25)}}));
    const Color glass = lit ? Rgb(0xffd86b) : Rgb(0xa9d6f0);
    const Color frame = Lighter(wall, 0.55);
    const double ww = w * 0.2, wh = h * 0.26;
    for (int i = 0; i < 2; ++i) {
        const double wx = left + w * (i == 0 ? 0.12 : 0.68);
        cairo_rectangle(cr, wx - 2, top + h * 0.2 - 2, ww + 4, wh + 4);
        FillColor(cr, frame);
        cairo_rectangle(cr, wx, top + h * 0.2, ww, wh);
        FillColor(cr, glass);
        cairo_move_to(cr, wx + ww / 2, top + h * 0.2);
        cairo_line_to(cr, wx + ww / 2, top + h * 0.2 + wh);
        cairo_move_to(cr, wx, top + h * 0.2 + wh / 2);
        cairo_line_to(cr, wx + ww, top + h * 0.2 + wh / 2);
        SetColor(cr, frame);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // Drawn after the window bars, so the light also falls on them and on the wall around, out
        // to 0.26 w from the centre of the window.
        if (lit) Glow(cr, wx + ww / 2, top + h * 0.2 + wh / 2, ww * 1.3, Color{1, 0.85, 0.4, 0.35});
    }
    RoundRect(cr, x - w * 0.1, y - h * 0.45, w * 0.2, h * 0.45, w * 0.05);
    FillColor(cr, Darker(roof, 0.35));
    Circle(cr, x + w * 0.05, y - h * 0.22, std::max(1.0, w * 0.015));
    FillColor(cr, Rgb(0xf0d060));
}

void Boat(cairo_t* cr, double x, double y, double w, Color hull, Color sail, bool facingRight) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (!facingRight) cairo_scale(cr, -1, 1);
    // y is the water line: the hull reaches 0.05 w below it and the deck lies 0.12 w above, where
    // the mast begins.
    cairo_move_to(cr, -w * 0.5, -w * 0.12);
    cairo_line_to(cr, w * 0.55, -w * 0.12);
    cairo_line_to(cr, w * 0.38, w * 0.05);
    cairo_line_to(cr, -w * 0.4, w * 0.05);
    cairo_close_path(cr);
    FillPattern(cr, Linear(0, -w * 0.12, 0, w * 0.05, {{0, Lighter(hull, 0.15)}, {1, Darker(hull, 0.3)}}));
    cairo_rectangle(cr, -w * 0.02, -w * 0.95, w * 0.03, w * 0.83);
    FillColor(cr, Rgb(0x5a4030));
    cairo_move_to(cr, w * 0.03, -w * 0.9);
    QuadTo(cr, w * 0.35, -w * 0.5, w * 0.42, -w * 0.18);
    cairo_line_to(cr, w * 0.03, -w * 0.18);
    cairo_close_path(cr);
    FillPattern(cr,
                Linear(0, -w * 0.9, w * 0.4, -w * 0.2, {{0, Lighter(sail, 0.2)}, {1, Darker(sail, 0.12)}}));
    cairo_move_to(cr, -w * 0.04, -w * 0.75);
    cairo_line_to(cr, -w * 0.04, -w * 0.18);
    cairo_line_to(cr, -w * 0.38, -w * 0.18);
    cairo_close_path(cr);
    FillColor(cr, Darker(sail, 0.08));
    cairo_restore(cr);
}

void Balloon(cairo_t* cr, double x, double y, double r, const std::vector<Color>& stripes) {
    const double neckY = y + r * 1.25;
    // The outline is needed twice, and cairo_clip clears the path, so it is kept as a lambda and
    // built again for the shading.
    auto envelope = [&] {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, Pi * 0.85, Pi * 2.15);
        cairo_curve_to(cr, x + r * 0.95, y + r * 0.6, x + r * 0.35, neckY - r * 0.2, x + r * 0.25, neckY);
        cairo_line_to(cr, x - r * 0.25, neckY);
        cairo_curve_to(cr, x - r * 0.35, neckY - r * 0.2, x - r * 0.95, y + r * 0.6, x - r * 0.9,
                       y + r * 0.3);
        cairo_close_path(cr);
    };
    cairo_move_to(cr, x - r * 0.25, neckY);
    cairo_line_to(cr, x - r * 0.18, neckY + r * 0.4);
    cairo_move_to(cr, x + r * 0.25, neckY);
    cairo_line_to(cr, x + r * 0.18, neckY + r * 0.4);
    SetColor(cr, Rgb(0x4a3a2a));
    cairo_set_line_width(cr, std::max(0.8, r * 0.03));
    cairo_stroke(cr);
    RoundRect(cr, x - r * 0.2, neckY + r * 0.38, r * 0.4, r * 0.3, r * 0.05);
    FillColor(cr, Rgb(0x9a6a3a));
    cairo_save(cr);
    envelope();
    cairo_clip(cr);
    const int gores = 7;
    // Ellipses of falling width are painted over one another, and the rim left showing of each
    // forms a stripe on both sides. Widths run from 1.05 r down to 0.15 r. The stripes list must
    // not be empty, since its size is the divisor for picking a colour.
    for (int k = 0; k < gores; ++k) {
        Ellipse(cr, x, y + r * 0.1, r * 1.05 * (1.0 - static_cast<double>(k) / gores), r * 1.5);
        FillColor(cr, stripes[static_cast<std::size_t>(k) % stripes.size()]);
    }
    envelope();
    FillPattern(cr,
                Radial(x - r * 0.4, y - r * 0.5, r * 0.1, r * 1.9,
                       {{0, Color{1, 1, 1, 0.35}}, {0.5, Color{1, 1, 1, 0}}, {1, Color{0, 0, 0.1, 0.35}}}));
    cairo_restore(cr);
}

void Rock(cairo_t* cr, Rng& rng, double x, double y, double r, Color c) {
    auto pts = Blob(rng, x, y - r * 0.45, r, 0.22, 9);
    // Points below the ground line are moved up onto it, which gives the rock a flat foot. The
    // blob's centre is 0.45 r above y, so its lowest points would otherwise reach well below.
    for (auto& p : pts) p.y = std::min(p.y, y);
    Smooth(cr, pts, true);
    FillPattern(cr, Radial(x - r * 0.4, y - r, r * 0.1, r * 1.6,
                           {{0, Lighter(c, 0.3)}, {0.6, c}, {1, Darker(c, 0.4)}}));
}

void Glow(cairo_t* cr, double x, double y, double r, Color c) {
    Circle(cr, x, y, r);
    // The outer stop keeps the colour and drops just the alpha, so the glow fades out without
    // turning grey or leaving an edge.
    FillPattern(cr, Radial(x, y, 0, r, {{0, c}, {1, WithAlpha(c, 0)}}));
}

void Sparkle(cairo_t* cr, double x, double y, double r, Color c) {
    StarPath(cr, x, y, r, r * 0.22, 4, 0);
    FillColor(cr, c);
    Glow(cr, x, y, r * 0.8, WithAlpha(c, 0.4));
}

// Mirrors the band of height depth above waterY into the band below it. It works on what is
// already painted, so the scenery above the water has to be drawn first. Coordinates are those of
// the surface, so cr should carry no transform of its own.
void Reflect(cairo_t* cr, double waterY, double depth, double alpha, double wobble) {
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    const int h = static_cast<int>(depth);
    // A copy is taken because the strips are painted onto the same surface that they read from.
    // The offset in the copy puts row waterY - depth at its top.
    cairo_surface_t* snapshot = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, h);
    cairo_t* copy = cairo_create(snapshot);
    cairo_set_source_surface(copy, target, 0, -(waterY - depth));
    cairo_paint(copy);
    cairo_destroy(copy);
    const int strip = 2;
    for (int y = 0; y < h; y += strip) {
        const double t = static_cast<double>(y) / h;
        cairo_save(cr);
        cairo_rectangle(cr, 0, waterY + y, Width, strip);
        cairo_clip(cr);
        // Together with the flip this maps copy row s to waterY + depth - s. With waterY 400 and
        // depth 100, scene row 390 is copy row 90 and lands on 410. The sideways sway grows from
        // 0.3 to nearly 1.3 times wobble, and the opacity falls towards 0.3 of alpha.
        cairo_translate(cr, std::sin(y * 0.09) * wobble * (0.3 + t), waterY + depth);
        cairo_scale(cr, 1, -1);
        cairo_set_source_surface(cr, snapshot, 0, 0);
        cairo_paint_with_alpha(cr, alpha * (1.0 - 0.7 * t));
        cairo_restore(cr);
    }
    cairo_surface_destroy(snapshot);
}

std::vector<Pt> Scatter(Rng& rng, double x, double y, double w, double h, int count) {
    // Chooses a grid with roughly square cells and puts one random point in each used cell, which
    // avoids both clumps and a visible pattern. For 12 points in 300 by 100 that is 6 columns and
    // 2 rows. Rows round up, so there is room for count points and the last row may be partly
    // empty.
    const int cols = std::max(1, static_cast<int>(std::lround(std::sqrt(count * w / h))));
    const int rows = std::max(1, (count + cols - 1) / cols);
    std::vector<Pt> pts;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols && static_cast<int>(pts.size()) < count; ++c) {
            pts.push_back(
                {x + (c + rng.Range(0.1, 0.9)) * w / cols, y + (r + rng.Range(0.1, 0.9)) * h / rows});
        }
    }
    return pts;
}

// Adds soft blotches, a diagonal light and darker corners to the finished picture. The surface
// must be an image of Width by Height with 32-bit pixels. Flushing before the pixel access and
// marking it dirty afterwards keeps cairo's view in step with the changes.
void Finish(cairo_surface_t* surface, Rng& rng, double mottle) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);

    struct Octave {
        int cell;
        double weight;
        int cols, rows;
        std::vector<double> values;
    };
    std::vector<Octave> octaves = {{72, 0.65, 0, 0, {}}, {23, 0.35, 0, 0, {}}};
    for (Octave& o : octaves) {
        // A pixel reads the grid corner to its right and below too. The last cell index is at most
        // Width / cell, so two extra entries keep cx + 1 inside the grid.
        o.cols = Width / o.cell + 2;
        o.rows = Height / o.cell + 2;
        o.values.resize(static_cast<std::size_t>(o.cols * o.rows));
        for (double& v : o.values) v = rng.Range(-1.0, 1.0);
    }
    // The curve is flat at 0 and 1, so neighbouring grid cells join without visible creases.
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };

    for (int y = 0; y < Height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < Width; ++x) {
            double n = 0.0;
            for (const Octave& o : octaves) {
                const int cx = x / o.cell, cy = y / o.cell;
                const double fx = smooth(static_cast<double>(x % o.cell) / o.cell);
                const double fy = smooth(static_cast<double>(y % o.cell) / o.cell);
                const auto v = [&](int i, int j) {
                    return o.values[static_cast<std::size_t>(j * o.cols + i)];
                };
                const double top = v(cx, cy) + (v(cx + 1, cy) - v(cx, cy)) * fx;
                const double bottom = v(cx, cy + 1) + (v(cx + 1, cy + 1) - v(cx, cy + 1)) * fx;
                // The weights add up to 1, so n stays within -1..1 and mottle is the largest
                // relative change in brightness.
                n += o.weight * (top + (bottom - top) * fy);
            }
            // u runs from 0 at the top left towards 1 at the bottom right. The light factor thus
            // falls from 1.035 to about 0.965, while the corner term takes off up to 13 percent.
            const double u = (static_cast<double>(x) / Width + static_cast<double>(y) / Height) * 0.5;
            const double dx = 2.0 * x / Width - 1.0, dy = 2.0 * y / Height - 1.0;
            const double shade =
                (1.0 + mottle * n) * (1.0 + 0.07 * (0.5 - u)) * (1.0 - 0.13 * (dx * dx + dy * dy) * 0.5);
            // Adds up to 3.5 levels of red and removes as many of blue at the top left, and does
            // the reverse at the bottom right.
            const double warm = 7.0 * (0.5 - u);
            const std::uint32_t p = row[x];
            const double r = ((p >> 16) & 0xFF) * shade + warm;
            const double g = ((p >> 8) & 0xFF) * shade;
            const double b = (p & 0xFF) * shade - warm;
            // Rounding and clamping come before packing, because a value above 255 or below 0
            // would spill into the neighbouring channels.
            auto clampByte = [](double c) {
                return static_cast<std::uint32_t>(std::clamp(std::lround(c), 0L, 255L));
            };
            row[x] = 0xFF000000u | clampByte(r) << 16 | clampByte(g) << 8 | clampByte(b);
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace picturegen
