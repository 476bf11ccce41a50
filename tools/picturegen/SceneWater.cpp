// tools/picturegen/SceneWater.cpp: the scenes made of water: reef, beach, harbour and pond.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Paint.h"
#include "Scenes.h"

namespace picturegen {

namespace {

// Paints four water scenes with cairo by stacking shapes from back to front, so whatever is drawn
// later covers what came before and the order of the blocks decides what looks near. Small helpers
// for coral, weed, animals and umbrellas come first, and the four Draw functions place them among
// shapes they draw inline. The usual rhythm is to build a path and then fill or stroke it, with
// save and restore around a moved origin or a clip. One random generator is passed by reference
// throughout, so an added, removed or reordered draw changes the numbers later shapes receive.
constexpr double Pi = std::numbers::pi;

// Recursion draws a stem, then two or three shorter stems from its end. The reef starts at depth 4
// with width 14, so widths run about 14, 10.1, 7.3, 5.2 and 3.8, and one coral has between 31 and
// 121 stems. The depth must start at zero or above, because the recursion stops at exactly zero.
void BranchCoral(cairo_t* cr, Rng& rng, double x, double y, double len, double angle, double width, Color c,
                 int depth) {
    // Cairo's y axis points down, so an angle of -Pi / 2 grows straight up. The end point is kept
    // because it is also the root of the child stems and the centre of the tip.
    const double ex = x + std::cos(angle) * len, ey = y + std::sin(angle) * len;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, ex, ey);
    // The mix factor follows the depth: 1 - 4 / 5 = 0.2 at the trunk and 1.0 at the tips. A
    // starting depth above 5 would push it below zero.
    SetColor(cr, Mix(c, Lighter(c, 0.4), 1.0 - depth / 5.0));
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // A tip gets a round bud 0.7 times the line width in radius, slightly wider than the stem,
    // whose half width is 0.5.
    if (depth == 0) {
        Circle(cr, ex, ey, width * 0.7);
        FillColor(cr, Lighter(c, 0.5));
        return;
    }
    const int branches = rng.Int(2, 3);
    for (int i = 0; i < branches; ++i) {
        // The children are drawn after their parent has been stroked, so they lie over its end.
        // Since lengths shrink by at least a fifth per level, a 70 unit trunk reaches at most
        // about 235 units in total.
        BranchCoral(cr, rng, ex, ey, len * rng.Range(0.6, 0.8), angle + rng.Range(-0.6, 0.6), width * 0.72, c,
                    depth - 1);
    }
}

// A translucent sector forms the web, and ribs and rings are then stroked over it as one path. The
// angles 1.1 Pi to 1.9 Pi lie in the upper half because y grows downward, so the fan opens upward
// from its root at x, y.
void FanCoral(cairo_t* cr, Rng& rng, double x, double y, double r, Color c) {
    cairo_move_to(cr, x, y);
    cairo_arc(cr, x, y, r, Pi * 1.1, Pi * 1.9);
    cairo_close_path(cr);
    FillColor(cr, WithAlpha(c, 0.45));
    for (int i = 0; i < 26; ++i) {
        // Dividing by 25 with 26 ribs puts the first and last rib exactly on the sector's edges: i
        // = 25 gives 1.1 Pi + 0.8 Pi = 1.9 Pi.
        const double a = Pi * 1.1 + Pi * 0.8 * i / 25;
        cairo_move_to(cr, x, y);
        // The x and y reach are shortened by separate random factors, which bends a rib slightly
        // off its angle. Neither factor exceeds 1, so a rib does not leave the sector's radius.
        cairo_line_to(cr, x + std::cos(a) * r * rng.Range(0.85, 1.0),
                      y + std::sin(a) * r * rng.Range(0.85, 1.0));
    }
    for (double k = 0.3; k < 1.0; k += 0.2) {
        // Starting a new subpath stops cairo from joining the previous end point to the start of
        // the arc with a straight line. The rings fall at about 0.3, 0.5, 0.7 and 0.9 of the
        // radius.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r * k, Pi * 1.1, Pi * 1.9);
    }
    SetColor(cr, Lighter(c, 0.3));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

// A shaded half disc, flat side down at y, is overlaid with wavy grooves. The same outline is
// built twice, first to be filled and then to serve as the clip that trims the grooves to the
// dome.
void BrainCoral(cairo_t* cr, Rng& rng, double x, double y, double r, Color c) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, Pi, 2 * Pi);
    cairo_close_path(cr);
    FillPattern(
        cr, Radial(x - r * 0.3, y - r * 0.6, r * 0.1, r * 1.3, {{0, Lighter(c, 0.3)}, {1, Darker(c, 0.3)}}));
    // The clip belongs to the saved state, so the matching restore must follow the stroke;
    // otherwise all later drawing would stay confined to this dome.
    cairo_save(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, Pi, 2 * Pi);
    cairo_close_path(cr);
    cairo_clip(cr);
    // The rows run the full width of the dome and rely on the clip for their rounded ends. They
    // are 0.18 r apart while the jitter is at most 0.08 r either way, so neighbouring grooves keep
    // at least 0.02 r between them and do not cross.
    for (double yy = y - r; yy < y; yy += r * 0.18) {
        cairo_move_to(cr, x - r, yy);
        for (double xx = x - r; xx <= x + r; xx += r * 0.2) {
            cairo_line_to(cr, xx, yy + rng.Range(-r * 0.08, r * 0.08));
        }
    }
    SetColor(cr, Darker(c, 0.35));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The blade is a closed ribbon: 15 pairs of edge points are computed around a swaying centre line,
// then joined up the left side and back down the right.
void Seaweed(cairo_t* cr, Rng& rng, double x, double y, double h, Color c) {
    const double sway = rng.Range(10, 30);
    const double phase = rng.Range(0, 2 * Pi);
    std::vector<Pt> left, right;
    const int steps = 14;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        // Multiplying the sway by t pins the root at x and lets the movement grow toward the tip.
        // The random phase keeps blades from bending in step.
        const double cx = x + std::sin(t * 5 + phase) * sway * t;
        // This is half the blade's width. For h = 400 it falls from 18 at the root to 18 * 0.2 =
        // 3.6 at the tip, so the blade ends blunt and does not cross itself.
        const double w = h * 0.045 * (1 - t * 0.8);
        left.push_back({cx - w, y - h * t});
        right.push_back({cx + w, y - h * t});
    }
    cairo_move_to(cr, left[0].x, left[0].y);
    for (const Pt& p : left) cairo_line_to(cr, p.x, p.y);
    // The right edge is walked backwards so the outline goes round the blade; in forward order it
    // would jump from tip to root and cross itself.
    for (auto it = right.rbegin(); it != right.rend(); ++it) cairo_line_to(cr, it->x, it->y);
    cairo_close_path(cr);
    FillPattern(cr, Linear(x - sway, 0, x + sway, 0, {{0, Lighter(c, 0.2)}, {1, Darker(c, 0.2)}}));
}

// A five-armed star gets rows of pale dots along its arms. All dots are gathered in one path and
// filled together after both loops.
void Starfish(cairo_t* cr, double x, double y, double r, double angle, Color c) {
    StarPath(cr, x, y, r, r * 0.45, 5, angle);
    FillPattern(cr, Radial(x, y, 0, r, {{0, Lighter(c, 0.3)}, {1, Darker(c, 0.15)}}));
    for (int i = 0; i < 5; ++i) {
        // Subtracting Pi / 2 makes the first row point up when the angle is zero, and the rows
        // follow at steps of 72 degrees. This has to agree with the direction StarPath gives its
        // first arm.
        const double a = angle + 2 * Pi * i / 5 - Pi / 2;
        // The dots sit at 0.3, 0.5, 0.7 and about 0.9 of the radius. The last one appears because
        // 0.7 + 0.2 in double arithmetic lands just under 0.9.
        for (double k = 0.3; k < 0.9; k += 0.2) {
            Circle(cr, x + std::cos(a) * r * k, y + std::sin(a) * r * k, r * 0.05);
        }
    }
    FillColor(cr, Lighter(c, 0.5));
}

// The shell is drawn around its own origin and then moved and rotated, so its shape is written
// once, in multiples of r. Two mirrored curves form the outline, narrow at the hinge below and
// wide above.
void Shell(cairo_t* cr, double x, double y, double r, double angle, Color c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -r * 0.2, r * 0.3);
    cairo_curve_to(cr, -r * 1.2, -r * 0.2, -r * 0.6, -r * 1.1, 0, -r);
    cairo_curve_to(cr, r * 0.6, -r * 1.1, r * 1.2, -r * 0.2, r * 0.2, r * 0.3);
    cairo_close_path(cr);
    FillPattern(cr, Linear(0, -r, 0, r * 0.3, {{0, Lighter(c, 0.35)}, {1, Darker(c, 0.1)}}));
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, 0, r * 0.25);
        // The five ribs fan out from the hinge, and the outer ones stop lower to follow the
        // rounded rim: the middle rib ends at -0.85 r and the outermost at -0.85 r + 0.3 r = -0.55
        // r.
        cairo_line_to(cr, i * r * 0.32, -r * 0.85 + std::abs(i) * r * 0.15);
    }
    SetColor(cr, Darker(c, 0.3));
    // The floor of 0.8 keeps the ribs visible on small shells. At r = 10 the scaled width would be
    // 0.6, so 0.8 is used, while r = 18 gives 1.08.
    cairo_set_line_width(cr, std::max(0.8, r * 0.06));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The tentacles are stroked before the bell is filled, so the bell's lower edge covers their
// roots. Six of them are spread from x - 0.7 r to x + 0.7 r.
void Jellyfish(cairo_t* cr, Rng& rng, double x, double y, double r, Color c) {
    for (int i = 0; i < 6; ++i) {
        const double tx = x - r * 0.7 + i * r * 0.28;
        cairo_move_to(cr, tx, y);
        for (double t = 0; t <= 1.0; t += 0.1) {
            // Adding i to the sine's argument gives the tentacles different waves. The length
            // factor is drawn anew at each point, so the spacing is uneven and a line may even
            // double back; the end hangs 1.8 r to 2.4 r below the bell.
            cairo_line_to(cr, tx + std::sin(t * 7 + i) * r * 0.15, y + t * r * rng.Range(1.8, 2.4));
        }
        SetColor(cr, WithAlpha(Lighter(c, 0.3), 0.6));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, Pi, 2 * Pi);
    // The arc ends at the right rim, and this curve returns to the left one with a shallow sag.
    // Its control points are 0.25 r down, so the sag itself is about 0.19 r deep.
    cairo_curve_to(cr, x + r * 0.6, y + r * 0.25, x - r * 0.6, y + r * 0.25, x - r, y);
    cairo_close_path(cr);
    FillPattern(cr, Radial(x, y - r * 0.4, r * 0.1, r * 1.1,
                           {{0, WithAlpha(Lighter(c, 0.6), 0.9)}, {1, WithAlpha(c, 0.6)}}));
}

// The turtle is laid out facing the positive x axis and then rotated as a whole, so the angle is
// its heading and a negative value tips the head upward. The flippers and head are filled before
// the shell, which hides where they join.
void Turtle(cairo_t* cr, double x, double y, double s, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    const Color skin = Rgb(0x8ab858);
    // The side value takes -1 and 1, mirroring the front and back flippers across the body's axis.
    // These ellipses and the head share a single fill.
    for (int side = -1; side <= 1; side += 2) {
        Ellipse(cr, s * 0.35, side * s * 0.55, s * 0.45, s * 0.14, side * 0.6);
        Ellipse(cr, -s * 0.45, side * s * 0.4, s * 0.22, s * 0.1, -side * 0.5);
    }
    Ellipse(cr, s * 0.85, 0, s * 0.22, s * 0.16);
    FillColor(cr, skin);
    Circle(cr, s * 0.95, -s * 0.06, s * 0.03);
    FillColor(cr, Rgb(0x1a1a1a));
    Ellipse(cr, 0, 0, s * 0.65, s * 0.48);
    FillPattern(cr, Radial(-s * 0.1, -s * 0.15, s * 0.05, s * 0.7, {{0, Rgb(0xb89a50)}, {1, Rgb(0x5a4a28)}}));
    // Three columns by two rows give six triangular plates, collected in one path and stroked with
    // a single translucent line.
    for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; j += 2) {
            StarPath(cr, i * s * 0.3, j * s * 0.14, s * 0.14, s * 0.12, 3, 0);
        }
    }
    SetColor(cr, Rgb(0x3a2e18, 0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The pole is stroked first and leans right by a tenth of the radius, and the canopy then covers
// its top. Eight wedges, alternating between the two colours, fan out across the upper half of a
// flattened circle.
void Umbrella(cairo_t* cr, double x, double y, double r, Color a, Color b) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + r * 0.1, y - r * 1.4);
    SetColor(cr, Rgb(0xf4f0e8));
    cairo_set_line_width(cr, r * 0.05);
    cairo_stroke(cr);
    const double cx = x + r * 0.1, cy = y - r * 1.4;
    const int panels = 8;
    for (int i = 0; i < panels; ++i) {
        // A wedge's end angle is computed just as the next one's start angle, so neighbours share
        // an edge point and leave no gap. For i = 0 the wedge runs from Pi to 1.125 Pi.
        const double a0 = Pi + Pi * i / panels, a1 = Pi + Pi * (i + 1) / panels;
        cairo_move_to(cr, cx, cy - r * 0.05);
        cairo_line_to(cr, cx + std::cos(a0) * r, cy + std::sin(a0) * r * 0.45 + r * 0.1);
        // Both control points are the same point near the middle angle, which pulls the rim into
        // one rounded scallop per panel.
        cairo_curve_to(
            cr, cx + std::cos((a0 + a1) / 2) * r * 0.95, cy + std::sin((a0 + a1) / 2) * r * 0.45 + r * 0.02,
            cx + std::cos((a0 + a1) / 2) * r * 0.95, cy + std::sin((a0 + a1) / 2) * r * 0.45 + r * 0.02,
            cx + std::cos(a1) * r, cy + std::sin(a1) * r * 0.45 + r * 0.1);
        cairo_close_path(cr);
        FillColor(cr, i % 2 == 0 ? a : b);
    }
}

// A koi seen from above, drawn along its heading with a gentle bend.
void Koi(cairo_t* cr, Rng& rng, double x, double y, double len, double angle, Color base, Color patch) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // The bend shifts the rear of the fish sideways while the nose stays on the axis. With len =
    // 160 and the largest bend of 0.25, the tail moves 0.25 * 160 * 0.3 = 12 units.
    const double bend = rng.Range(-0.25, 0.25);
    // The outline is a lambda because it is needed twice with the same bend: once to fill the body
    // and once to clip the patches.
    auto body = [&] {
        cairo_move_to(cr, len * 0.5, 0);
        cairo_curve_to(cr, len * 0.45, -len * 0.13, len * 0.1, -len * 0.14, -len * 0.2,
                       -len * 0.08 + bend * len * 0.2);
        cairo_curve_to(cr, -len * 0.35, -len * 0.04 + bend * len * 0.3, -len * 0.35,
                       len * 0.04 + bend * len * 0.3, -len * 0.2, len * 0.08 + bend * len * 0.2);
        cairo_curve_to(cr, len * 0.1, len * 0.14, len * 0.45, len * 0.13, len * 0.5, 0);
        cairo_close_path(cr);
    };
    // The tail uses the same offset as the body's rearmost control points, so it stays attached
    // when the fish bends. Its root at -0.3 len lies just inside the body, which reaches about
    // -0.31 len.
    const double tailY = bend * len * 0.3;
    cairo_move_to(cr, -len * 0.3, tailY);
    cairo_curve_to(cr, -len * 0.45, tailY - len * 0.16, -len * 0.55, tailY - len * 0.12, -len * 0.52, tailY);
    cairo_curve_to(cr, -len * 0.55, tailY + len * 0.12, -len * 0.45, tailY + len * 0.16, -len * 0.3, tailY);
    FillColor(cr, WithAlpha(Lighter(base, 0.3), 0.8));
    // The side fins, like the tail, are painted before the body so that it covers their roots.
    for (int side = -1; side <= 1; side += 2) {
        Ellipse(cr, len * 0.18, side * len * 0.15, len * 0.1, len * 0.04, side * 0.6);
        FillColor(cr, WithAlpha(Lighter(base, 0.35), 0.75));
    }
    body();
    FillColor(cr, base);
    // This inner save exists for the clip. The patches are placed at random and may stick out past
    // the body, and the clip trims them to its outline. The first restore lifts the clip and the
    // second undoes the move and rotation.
    cairo_save(cr);
    body();
    cairo_clip(cr);
    for (int i = 0; i < 3; ++i) {
        Smooth(cr,
               Blob(rng, rng.Range(-len * 0.2, len * 0.35), rng.Range(-len * 0.06, len * 0.06), len * 0.1,
                    0.4, 7),
               true);
        FillColor(cr, patch);
    }
    cairo_restore(cr);
    cairo_restore(cr);
}

}  // namespace

// The order goes from water and light through far reef and swimming animals to the sand, and then
// to what stands on it. The sand hides the lower parts of anything behind it, so bottom dwellers
// have to be drawn after the sea floor.
void DrawCoralReef(cairo_t* cr, Rng& rng) {
    cairo_rectangle(cr, 0, 0, Width, Height);
    FillPattern(
        cr, Linear(0, 0, Width * 0.25, Height,
                   {{0, Rgb(0x6fe0ee)}, {0.35, Rgb(0x23a0cc)}, {0.75, Rgb(0x0f6aa8)}, {1, Rgb(0x0a4a80)}}));
    // Surface shimmer and light shafts.
    for (int i = 0; i < 40; ++i) {
        Ellipse(cr, rng.Range(0, Width), rng.Range(5, 70), rng.Range(30, 90), rng.Range(3, 7));
        FillColor(cr, Color{1, 1, 1, rng.Range(0.2, 0.45)});
    }
    for (int i = 0; i < 9; ++i) {
        // The shafts start about 110 apart, 50 wide at the surface. Their lower corners are
        // shifted right, so they lean and widen to between 80 and 160 at y = 1050, where the
        // gradient has faded to fully transparent and no hard edge shows.
        const double x = 60 + i * 110 + rng.Range(-30, 30);
        cairo_move_to(cr, x - 25, 0);
        cairo_line_to(cr, x + 25, 0);
        cairo_line_to(cr, x + 180 + rng.Range(-40, 40), 1050);
        cairo_line_to(cr, x + 60, 1050);
        cairo_close_path(cr);
        FillPattern(cr, Linear(0, 0, 0, 1050, {{0, Color{1, 1, 0.9, 0.22}}, {1, Color{1, 1, 1, 0}}}));
    }
    // Far reef silhouettes.
    for (int i = 0; i < 7; ++i) {
        Smooth(cr,
               Blob(rng, i * 160 + rng.Range(-30, 30), 1000 + rng.Range(-40, 20), rng.Range(90, 150), 0.3, 9),
               true);
        FillColor(cr, Rgb(0x1a5e90, 0.7));
    }

    Turtle(cr, 240, 260, 120, -0.35);
    Fish(cr, 90, 200, 60, true, Rgb(0xf8d020), Darker(Rgb(0xf8d020), 0.2), Rgb(0x2040a0));
    Fish(cr, 250, 90, 55, false, Rgb(0xe84a8a), Darker(Rgb(0xe84a8a), 0.2), Rgb(0xfff0f8));
    Jellyfish(cr, rng, 780, 200, 46, Rgb(0xf6a0d8));
    Jellyfish(cr, rng, 880, 420, 30, Rgb(0xc8a0f8));
    Jellyfish(cr, rng, 600, 120, 24, Rgb(0xf8b8c8));

    // A manta ray gliding over the reef.
    cairo_save(cr);
    // The ray is drawn about its own centre. The left wing repeats the right wing's coordinates
    // with x negated, so a change to one side needs the same change on the other.
    cairo_translate(cr, 690, 740);
    cairo_rotate(cr, -0.15);
    cairo_move_to(cr, 0, -60);
    cairo_curve_to(cr, 60, -60, 120, -20, 190, 10);
    cairo_curve_to(cr, 110, 20, 60, 40, 0, 70);
    cairo_curve_to(cr, -60, 40, -110, 20, -190, 10);
    cairo_curve_to(cr, -120, -20, -60, -60, 0, -60);
    cairo_close_path(cr);
    FillPattern(cr, Linear(0, -60, 0, 70, {{0, Rgb(0x2a4a6a)}, {1, Rgb(0x1a3048)}}));
    // The tail starts at y = 60, inside the body that ends at 70, so no gap opens between them.
    cairo_move_to(cr, 0, 60);
    cairo_curve_to(cr, 5, 120, -10, 170, 10, 220);
    SetColor(cr, Rgb(0x1a3048));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        Ellipse(cr, side * 60, -10, 28, 10, side * 0.2);
        FillColor(cr, Rgb(0xd8e8f0, 0.5));
    }
    cairo_restore(cr);
    // A school of small fish sweeping across the middle.
    for (int i = 0; i < 50; ++i) {
        // The position t runs from 0 to 0.98 across the picture, and the sine lifts the school
        // into an arch: y is 600 at the start and 600 - 140 = 460 for i = 25, before the jitter of
        // up to 60.
        const double t = i / 50.0;
        Fish(cr, 40 + t * 880 + rng.Range(-30, 30), 600 - std::sin(t * Pi) * 140 + rng.Range(-60, 60), 34,
             true, Rgb(0xd8e8f8), Rgb(0x9ab8d8), Rgb(0xf8d040));
    }
    // A seahorse by the weed.
    cairo_save(cr);
    cairo_translate(cr, 110, 820);
    cairo_move_to(cr, 0, -60);
    cairo_curve_to(cr, 30, -70, 40, -40, 20, -25);
    cairo_curve_to(cr, 40, 0, 40, 40, 10, 50);
    cairo_curve_to(cr, -10, 60, -20, 40, -5, 35);
    cairo_curve_to(cr, 10, 30, 10, 0, -5, -20);
    cairo_curve_to(cr, -20, -40, -15, -55, 0, -60);
    cairo_close_path(cr);
    FillPattern(cr, Linear(-20, 0, 40, 0, {{0, Rgb(0xffd060)}, {1, Rgb(0xf08020)}}));
    Circle(cr, 12, -52, 3);
    FillColor(cr, Rgb(0x202020));
    cairo_restore(cr);
    // The pairs hold body colour first and stripe colour second. The fin colour is not stored but
    // derived by darkening the body.
    const std::vector<std::pair<Color, Color>> fishColors = {
        {Rgb(0xff8a20), Rgb(0xffffff)}, {Rgb(0xf8d020), Rgb(0x2040a0)}, {Rgb(0x40a0f0), Rgb(0xf8e040)},
        {Rgb(0xe84a8a), Rgb(0xfff0f8)}, {Rgb(0x70d060), Rgb(0x205030)}, {Rgb(0xa060e0), Rgb(0xf8c040)},
        {Rgb(0xff5040), Rgb(0xfff0e0)},
    };
    for (const Pt& p : Scatter(rng, 30, 120, Width - 60, 860, 26)) {
        const auto& [body, stripe] = rng.Pick(fishColors);
        Fish(cr, p.x, p.y, rng.Range(45, 90), rng.Chance(0.5), body, Darker(body, 0.2), stripe);
    }

    // Sea floor.
    auto floor = Hills(rng, -20, Width + 20, 1060, 25, 3);
    BelowLine(cr, floor, Height, true);
    FillPattern(cr, Linear(0, 1030, 0, Height, {{0, Rgb(0xe8d8a8)}, {1, Rgb(0xc8a870)}}));
    for (int i = 0; i < 40; ++i) {
        const double y = rng.Range(1080, Height);
        const double x = rng.Range(0, Width);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 20, y - 6, x + 40, y + 6, x + 60, y);
        SetColor(cr, Rgb(0xa88a58, 0.6));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    const std::vector<Color> weed = {Rgb(0x3aa050), Rgb(0x5ac060), Rgb(0x2a8060)};
    for (int i = 0; i < 14; ++i) {
        // The blades are spaced 72 apart with up to 40 of jitter, so they cover the width without
        // lining up. Rooted between y = 1120 and 1180, the tallest reach up to about y = 640, in
        // front of the fish.
        const double x = i * 72 + rng.Range(0, 40);
        Seaweed(cr, rng, x, 1120 + rng.Range(0, 60), rng.Range(200, 480), rng.Pick(weed));
    }
    const std::vector<Color> coral = {Rgb(0xff6f7a), Rgb(0xff9a40), Rgb(0xc05ad0), Rgb(0xf8d040),
                                      Rgb(0xff80c0)};
    for (int i = 0; i < 6; ++i) {
        // There are six corals but five colours, so the remainder wraps the last one (i = 5) back
        // to the first colour. The final argument is the starting depth of the recursion.
        BranchCoral(cr, rng, 60 + i * 170 + rng.Range(-20, 20), 1180 + rng.Range(-20, 40), rng.Range(50, 70),
                    -Pi / 2 + rng.Range(-0.2, 0.2), 14, coral[static_cast<std::size_t>(i) % coral.size()], 4);
    }
    FanCoral(cr, rng, 880, 1120, 140, Rgb(0xb050c0));
    FanCoral(cr, rng, 140, 1110, 110, Rgb(0xff7050));
    BrainCoral(cr, rng, 430, 1240, 90, Rgb(0xd8b050));
    BrainCoral(cr, rng, 760, 1270, 70, Rgb(0x80c070));
    // A sunken chest spilling coins.
    RoundRect(cr, 540, 1150, 130, 80, 8);
    FillPattern(cr, Linear(540, 0, 670, 0, {{0, Rgb(0x9a6a38)}, {1, Rgb(0x5a3a1a)}}));
    // The lid is 5 units wider than the box on both sides and its base lies 2 units below the
    // box's top, which hides the seam. The lock plate from y = 1140 to 1166 then spans the join.
    cairo_move_to(cr, 535, 1152);
    cairo_curve_to(cr, 540, 1090, 670, 1090, 675, 1152);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0x7a5028));
    cairo_rectangle(cr, 595, 1140, 20, 26);
    FillColor(cr, Rgb(0xf0c040));
    for (int i = 0; i < 14; ++i) {
        Ellipse(cr, 520 + rng.Range(0, 200), 1240 + rng.Range(0, 30), 9, 4);
        FillColor(cr, Rgb(0xffd040));
    }
    for (int i = 0; i < 8; ++i) {
        Starfish(cr, rng.Range(20, Width - 20), rng.Range(1150, 1290), rng.Range(16, 30), rng.Range(0, Pi),
                 rng.Pick(coral));
    }
    for (int i = 0; i < 10; ++i) {
        Shell(cr, rng.Range(20, Width - 20), rng.Range(1180, 1295), rng.Range(10, 18), rng.Range(-0.5, 0.5),
              Rgb(0xf8e0d0));
    }
    // The bubbles come last so that they float in front of everything, coral and sand included.
    for (int i = 0; i < 70; ++i) Bubble(cr, rng.Range(0, Width), rng.Range(80, 1150), rng.Range(3, 13));
}

void DrawTropicalBeach(cairo_t* cr, Rng& rng) {
    // Sky, sea, island, ship and waves are all measured from this value, while the sailing boats,
    // the shore and the things on the sand use fixed coordinates. Moving the horizon therefore
    // means adjusting those too.
    const double horizon = 520;
    cairo_rectangle(cr, 0, 0, Width, horizon);
    FillPattern(cr, Linear(0, 0, 0, horizon, {{0, Rgb(0x2a8ee0)}, {0.6, Rgb(0x8ad0f4)}, {1, Rgb(0xe0f6f8)}}));
    // The glow goes down before the sun's disc, so the disc stays crisp on top of it.
    Glow(cr, 170, 140, 260, Color{1, 0.97, 0.8, 0.7});
    Circle(cr, 170, 140, 55);
    FillPattern(cr, Radial(160, 130, 5, 55, {{0, Rgb(0xfffff0)}, {1, Rgb(0xfff08a)}}));
    for (const Pt& p : Scatter(rng, 30, 50, Width - 60, 380, 9)) {
        Cloud(cr, rng, p.x, p.y, rng.Range(90, 190), Rgb(0xffffff), Rgb(0xcce4f4));
    }
    for (int i = 0; i < 10; ++i)
        Bird(cr, rng.Range(300, 950), rng.Range(100, 460), rng.Range(8, 14), Rgb(0x404a58));

    // A kite with a ribbon tail.
    cairo_move_to(cr, 840, 230);
    cairo_line_to(cr, 890, 290);
    cairo_line_to(cr, 840, 380);
    cairo_line_to(cr, 790, 290);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0xff5a8a));
    cairo_move_to(cr, 840, 230);
    cairo_line_to(cr, 890, 290);
    cairo_line_to(cr, 840, 290);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0xf8d040));
    cairo_move_to(cr, 790, 290);
    cairo_line_to(cr, 840, 380);
    cairo_line_to(cr, 840, 290);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0x3a9af0));
    cairo_move_to(cr, 840, 380);
    cairo_curve_to(cr, 820, 420, 870, 450, 840, 500);
    SetColor(cr, Rgb(0x404040));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        Ellipse(cr, 836 + (i % 2) * 12, 400 + i * 25, 8, 4, 0.5);
        FillColor(cr, i % 2 ? Rgb(0xf8d040) : Rgb(0xff5a8a));
    }
    for (int i = 0; i < 6; ++i)
        Bird(cr, rng.Range(40, 300), rng.Range(300, 470), rng.Range(8, 12), Rgb(0x404a58));
    Cloud(cr, rng, 70, 420, 120, Rgb(0xffffff), Rgb(0xcce4f4));
    // Sea, deep at the horizon and clear toward the shore.
    cairo_rectangle(cr, 0, horizon, Width, 500);
    FillPattern(cr,
                Linear(0, horizon, 0, 940, {{0, Rgb(0x1a5eb0)}, {0.5, Rgb(0x1a9ad0)}, {1, Rgb(0x40d8d0)}}));
    // An island on the horizon and a ship.
    cairo_move_to(cr, 560, horizon + 2);
    // With these control points the island peaks about 41 above the horizon near x = 692, which is
    // why the taller palm is planted at x = 700 and 40 above it.
    cairo_curve_to(cr, 620, horizon - 50, 760, horizon - 60, 840, horizon + 2);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0x3a7a5a));
    PalmTree(cr, rng, 700, horizon - 40, 70, 0.1, Rgb(0x2a6a40));
    PalmTree(cr, rng, 650, horizon - 30, 55, -0.15, Rgb(0x2a6a40));
    cairo_move_to(cr, 120, horizon - 4);
    cairo_line_to(cr, 240, horizon - 4);
    cairo_line_to(cr, 225, horizon + 6);
    cairo_line_to(cr, 135, horizon + 6);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0xf4f4f4));
    // The cabin's bottom edge meets the hull's top at horizon - 4, and the funnel's bottom meets
    // the cabin's top at horizon - 22.
    cairo_rectangle(cr, 160, horizon - 22, 50, 18);
    FillColor(cr, Rgb(0xe8e8e8));
    cairo_rectangle(cr, 180, horizon - 36, 12, 14);
    FillColor(cr, Rgb(0xd84a3a));
    for (int i = 0; i < 200; ++i) {
        const double y = rng.Range(horizon + 5, 920);
        const double t = (y - horizon) / 400;
        const double x = rng.Range(0, Width);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 8 + 20 * t, y - 3 - 3 * t, x + 16 + 40 * t, y - 3 - 3 * t, x + 24 + 60 * t, y);
        SetColor(cr, Color{1, 1, 1, rng.Range(0.2, 0.5)});
        cairo_set_line_width(cr, 1 + 2 * t);
        cairo_stroke(cr);
    }
    // The boats grow with their y to suggest distance, from 45 at y = 590 to 110 at y = 700.
    Boat(cr, 300, 640, 80, Rgb(0xf4f0e8), Rgb(0xff6a4a), true);
    Boat(cr, 840, 700, 110, Rgb(0x2a5aa0), Rgb(0xfff8e8), false);
    Boat(cr, 520, 590, 45, Rgb(0xe8b040), Rgb(0xffffff), true);
    Boat(cr, 80, 610, 60, Rgb(0x8a3ab0), Rgb(0xfff0c0), false);
    // Swimmers' ring and a buoy.
    Circle(cr, 640, 820, 22);
    Circle(cr, 640, 820, 11);
    // Both circles are in one path, and under the even-odd rule the inner one becomes a hole
    // through which the sea shows. The fill rule stays set on the context, so it is put back to
    // winding for the shapes that follow.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillColor(cr, Rgb(0xff5a6a));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    Circle(cr, 120, 780, 14);
    FillColor(cr, Rgb(0xf8c020));

    // Surf, wet sand, dry sand.
    auto shore = Hills(rng, -20, Width + 20, 930, 18, 3);
    BelowLine(cr, shore, Height, true);
    FillPattern(cr,
                Linear(0, 910, 0, Height, {{0, Rgb(0xe8d4a0)}, {0.3, Rgb(0xf4e4b8)}, {1, Rgb(0xe8c888)}}));
    for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, -20, shore.front().y - 4 + k * 10);
        std::vector<Pt> foam;
        // The three foam lines lie 4 above the shore and 8 and 20 below it, with a small sine
        // ripple shifted by k. They fade and thin toward the beach, with opacity 0.85, 0.6 and
        // 0.35 and width 6, 4.5 and 3. They must follow the sand fill, which would otherwise cover
        // them.
        for (const Pt& p : shore) foam.push_back({p.x, p.y - 4 + k * 12 + std::sin(p.x / 40 + k) * 4});
        Smooth(cr, foam, false);
        SetColor(cr, Color{1, 1, 1, 0.85 - k * 0.25});
        cairo_set_line_width(cr, 6 - k * 1.5);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 900; ++i) {
        const double y = rng.Range(950, Height);
        Circle(cr, rng.Range(0, Width), y, rng.Range(0.8, 2.2));
        FillColor(cr, rng.Chance(0.5) ? Rgb(0xb89860, 0.6) : Rgb(0xfff8e0, 0.7));
    }
    for (int i = 0; i < 30; ++i) {
        const double x = rng.Range(0, Width), y = rng.Range(980, Height);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 15, y - 4, x + 30, y + 4, x + 45, y);
        SetColor(cr, Rgb(0xc8a870, 0.5));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // A surfboard stuck in the sand and a deck chair.
    cairo_save(cr);
    // The origin is near the foot of the board, so the tilt turns it about the place where it
    // stands in the sand.
    cairo_translate(cr, 400, 1060);
    cairo_rotate(cr, 0.15);
    Ellipse(cr, 0, -60, 26, 95);
    FillColor(cr, Rgb(0xf89a30));
    cairo_rectangle(cr, -26, -80, 52, 10);
    FillColor(cr, Rgb(0xffffff));
    cairo_restore(cr);
    cairo_move_to(cr, 560, 1110);
    cairo_line_to(cr, 600, 1030);
    cairo_line_to(cr, 690, 1030);
    cairo_line_to(cr, 650, 1110);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0x3ab870));
    for (int i = 0; i < 3; ++i) {
        // The stripes shift 10 right for 20 up, the same slope as the chair's sides, which move 40
        // across over a height of 80. This keeps their ends on the edges.
        cairo_move_to(cr, 572 + i * 10, 1085 - i * 20);
        cairo_line_to(cr, 662 + i * 10, 1085 - i * 20);
    }
    SetColor(cr, Rgb(0xffffff));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Footprints along the beach.
    for (int i = 0; i < 14; ++i) {
        // As t grows the prints climb from y = 1290 to about 1011 and shrink from 8 by 13 to about
        // 5 by 9, so the trail recedes. The parity of i moves alternate prints 14 sideways for
        // left and right feet.
        const double t = i / 14.0;
        Ellipse(cr, 380 + t * 260 + (i % 2) * 14, 1290 - t * 300, 5 + 3 * (1 - t), 9 + 4 * (1 - t), 0.4);
        FillColor(cr, Rgb(0xc8a868, 0.7));
    }
    Umbrella(cr, 250, 1110, 120, Rgb(0xff5a5a), Rgb(0xfff8f0));
    Umbrella(cr, 760, 1050, 90, Rgb(0x2a8ad8), Rgb(0xf8e040));
    RoundRect(cr, 150, 1150, 180, 70, 6);
    FillColor(cr, Rgb(0x40b8a0));
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, 150 + i * 45 + 10, 1150, 18, 70);
        FillColor(cr, Rgb(0xf8f0d8));
    }
    RoundRect(cr, 690, 1090, 150, 60, 6);
    FillColor(cr, Rgb(0xf870a0));
    // Sandcastle.
    for (int i = 0; i < 3; ++i) {
        const double x = 520 + i * 50;
        // All three towers stand on y = 1180, the middle one 70 high and the others 45.
        cairo_rectangle(cr, x, 1180 - (i == 1 ? 70 : 45), 40, i == 1 ? 70 : 45);
        FillPattern(cr, Linear(x, 0, x + 40, 0, {{0, Rgb(0xf0d498)}, {1, Rgb(0xc8a060)}}));
        for (int k = 0; k < 3; ++k) {
            // The battlements are 12 high, so their offsets 82 and 57 are the tower heights plus
            // 12. Three blocks 10 wide at steps of 15 end exactly at the tower's width of 40.
            cairo_rectangle(cr, x + k * 15, 1180 - (i == 1 ? 82 : 57), 10, 12);
        }
        FillColor(cr, Rgb(0xe0c080));
    }
    cairo_rectangle(cr, 593, 1072, 3, 30);
    FillColor(cr, Rgb(0x6a4a2a));
    // The flag's path is left open, since filling joins its last point to the first.
    cairo_move_to(cr, 596, 1072);
    cairo_line_to(cr, 620, 1080);
    cairo_line_to(cr, 596, 1088);
    FillColor(cr, Rgb(0xff4040));
    // A ball, a bucket, shells, starfish and a crab.
    Circle(cr, 420, 1240, 34);
    FillColor(cr, Rgb(0xffffff));
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 420, 1240);
        // Each wedge spans 60 degrees and starts 120 degrees after the previous one, so the white
        // ball shows through between the three colours.
        cairo_arc(cr, 420, 1240, 34, i * 2 * Pi / 3, i * 2 * Pi / 3 + Pi / 3);
        cairo_close_path(cr);
        FillColor(cr, i == 0 ? Rgb(0xff4a4a) : i == 1 ? Rgb(0x3a8af0) : Rgb(0xf8d020));
    }
    cairo_move_to(cr, 860, 1200);
    cairo_line_to(cr, 920, 1200);
    cairo_line_to(cr, 910, 1260);
    cairo_line_to(cr, 870, 1260);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0x3ac0e0));
    for (int i = 0; i < 12; ++i) {
        Shell(cr, rng.Range(20, Width - 20), rng.Range(980, 1290), rng.Range(8, 16), rng.Range(-0.6, 0.6),
              Hsv(rng.Range(0, 40), 0.3, 1));
    }
    Starfish(cr, 90, 1020, 24, 0.3, Rgb(0xff7a40));
    Starfish(cr, 640, 1270, 28, 0.8, Rgb(0xf05a70));
    Ellipse(cr, 520, 1000, 22, 14);
    FillColor(cr, Rgb(0xe84a2a));
    for (int side = -1; side <= 1; side += 2) {
        Circle(cr, 520 + side * 30, 988, 8);
        FillColor(cr, Rgb(0xe84a2a));
    }
    // The two large palms are drawn last to frame the view in front of sea and sand.
    PalmTree(cr, rng, 40, 1300, 520, 0.25, Rgb(0x2a8a40));
    PalmTree(cr, rng, 940, 1200, 430, -0.25, Rgb(0x3a9a40));
}

// The town is built downward from the sky: hillside, rows of houses, promenade, quay, then water
// with pier and boats. The lower bands overlap the feet of those above, so moving a block changes
// what is hidden.
void DrawHarbourTown(cairo_t* cr, Rng& rng) {
    cairo_rectangle(cr, 0, 0, Width, 700);
    FillPattern(cr, Linear(0, 0, 0, 700, {{0, Rgb(0x5aa0e0)}, {0.5, Rgb(0xa8d4f0)}, {1, Rgb(0xf8e4c8)}}));
    for (const Pt& p : Scatter(rng, 30, 30, Width - 60, 200, 6)) {
        Cloud(cr, rng, p.x, p.y, rng.Range(90, 170), Rgb(0xffffff), Rgb(0xd0dcec));
    }
    // The hillside, rows of houses stepping up it.
    auto hill = Hills(rng, -20, Width + 20, 230, 40, 2);
    BelowLine(cr, hill, 900, true);
    FillPattern(cr, Linear(0, 200, 0, 900, {{0, Rgb(0x7ab85a)}, {1, Rgb(0x5a9048)}}));
    const std::vector<Color> walls = {Rgb(0xf8d060), Rgb(0xf08a6a), Rgb(0x6ac0c8),
                                      Rgb(0xf4a0b8), Rgb(0x8ab0e8), Rgb(0xf8f0e0),
                                      Rgb(0xc8e090), Rgb(0xf8b050), Rgb(0xb898d8)};
    // The index starts at a random colour and advances when a house is drawn, not for a tree.
    // Neighbouring houses in a row therefore get different colours, even with a tree between them
    // or when the list wraps.
    std::size_t k = rng.Next() % walls.size();
    for (int row = 0; row < 7; ++row) {
        // Rows are drawn from the top of the hill down, so nearer houses overlap those behind.
        // From the first to the last row the base goes from 300 to 780 and the wall height from 50
        // to 98.
        const double base = 300 + row * 80;
        const double h = 50 + row * 8;
        // Starting up to 40 left of the picture leaves no gap at the border and keeps the rows
        // from lining up in columns.
        double x = -rng.Range(0, 40);
        while (x < Width) {
            const double w = rng.Range(55, 85) + row * 6;
            if (rng.Chance(0.15)) {
                RoundTree(cr, rng, x + w / 2, base, h * 1.6, Vary(rng, Rgb(0x3f8a3a), 10, 0.15));
            } else {
                House(cr, rng, x + w / 2, base, w, h, walls[k++ % walls.size()],
                      rng.Chance(0.7) ? Rgb(0xc05a3a) : Rgb(0x6a5a8a), false);
            }
            // The step is at least 55 + 4 = 59, so the loop is sure to reach the right edge. The
            // house or tree was centred on x + w / 2 and thus stays within its plot.
            x += w + rng.Range(4, 14);
        }
    }
    // Bell tower on the hilltop.
    cairo_rectangle(cr, 440, 120, 60, 200);
    FillPattern(cr, Linear(440, 0, 500, 0, {{0, Rgb(0xf8f0e0)}, {1, Rgb(0xc8b8a0)}}));
    cairo_move_to(cr, 432, 122);
    cairo_line_to(cr, 470, 40);
    cairo_line_to(cr, 508, 122);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0xb04a30));
    RoundRect(cr, 456, 140, 28, 40, 14);
    FillColor(cr, Rgb(0x4a3a30));
    Circle(cr, 470, 215, 18);
    FillColor(cr, Rgb(0xffffff));
    cairo_move_to(cr, 470, 215);
    cairo_line_to(cr, 470, 203);
    cairo_move_to(cr, 470, 215);
    cairo_line_to(cr, 479, 219);
    SetColor(cr, Rgb(0x222222));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The promenade along the quay: lamps, flower tubs and market stalls.
    cairo_rectangle(cr, 0, 820, Width, 45);
    FillPattern(cr, Linear(0, 820, 0, 865, {{0, Rgb(0xe8dcc4)}, {1, Rgb(0xc8b89c)}}));
    for (int i = 0; i < 4; ++i) {
        const double x = 240 + i * 150;
        const Color stripe = walls[static_cast<std::size_t>(i * 2) % walls.size()];
        cairo_rectangle(cr, x, 790, 100, 50);
        FillColor(cr, Rgb(0xf8f0e0));
        for (int k = 0; k < 5; ++k) {
            // Five panels 22 wide cover x - 6 to x + 104, so the awning overhangs the 100 wide
            // stall on both sides. Starting and ending with the coloured stripe gives three
            // coloured and two white panels.
            cairo_move_to(cr, x - 6 + k * 22, 780);
            cairo_line_to(cr, x + 16 + k * 22, 780);
            cairo_line_to(cr, x + 16 + k * 22, 800);
            cairo_line_to(cr, x - 6 + k * 22, 800);
            cairo_close_path(cr);
            FillColor(cr, k % 2 ? Rgb(0xffffff) : stripe);
        }
        for (int k = 0; k < 6; ++k) {
            Circle(cr, x + 12 + k * 15, 832, 7);
            FillColor(cr, Hsv(rng.Range(0, 120), 0.8, 0.95));
        }
    }
    for (double x = 30; x < Width; x += 150) {
        cairo_rectangle(cr, x, 740, 5, 110);
        FillColor(cr, Rgb(0x2a2a3a));
        Circle(cr, x + 2.5, 740, 10);
        FillColor(cr, Rgb(0xfff0b0));
        RoundRect(cr, x + 40, 830, 36, 26, 4);
        FillColor(cr, Rgb(0x9a5a3a));
        for (int k = 0; k < 4; ++k) {
            // Four flowers of radius 6, centred 8 apart, span x + 40 to x + 76, exactly the width
            // of the tub. They are drawn after it and vary slightly in height.
            Circle(cr, x + 46 + k * 8, 826 - rng.Range(0, 8), 6);
            // The hue range crosses 360 to run from magenta into orange, so this relies on Hsv
            // accepting hues past a full turn.
            FillColor(cr, Hsv(rng.Range(300, 400), 0.7, 1));
        }
    }
    // The quay wall, the lighthouse on its rock, the water.
    cairo_rectangle(cr, 0, 860, Width, 40);
    FillPattern(cr, Linear(0, 860, 0, 900, {{0, Rgb(0xd8c8a8)}, {1, Rgb(0x9a8a70)}}));
    for (double x = 0; x < Width; x += 40) {
        cairo_rectangle(cr, x + (static_cast<int>(x / 40) % 2) * 20, 872, 38, 14);
    }
    SetColor(cr, Rgb(0x8a7a60, 0.6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The water starts at the foot of the quay wall. It must come before the rock, pier, ripples
    // and boats, which all lie on top of it.
    cairo_rectangle(cr, 0, 900, Width, Height - 900);
    FillPattern(cr, Linear(0, 900, 0, Height, {{0, Rgb(0x3a9ac8)}, {1, Rgb(0x1a5a90)}}));
    Rock(cr, rng, 860, 960, 110, Rgb(0x8a8078));
    cairo_move_to(cr, 830, 920);
    cairo_line_to(cr, 843, 700);
    cairo_line_to(cr, 883, 700);
    cairo_line_to(cr, 896, 920);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0xf8f8f8));
    for (int i = 0; i < 3; ++i) {
        const double y0 = 720 + i * 70;
        // The bands are 70 apart and widen by 4 on both sides per step. That follows the tower's
        // taper, 13 per side over a height of 220, or about 4.1 per 70.
        cairo_move_to(cr, 843 - i * 4, y0 + 25);
        cairo_line_to(cr, 883 + i * 4, y0 + 25);
        cairo_line_to(cr, 885 + i * 4, y0 + 50);
        cairo_line_to(cr, 841 - i * 4, y0 + 50);
        cairo_close_path(cr);
        FillColor(cr, Rgb(0xd83a30));
    }
    cairo_rectangle(cr, 840, 660, 46, 40);
    FillColor(cr, Rgb(0xfff0a0));
    cairo_move_to(cr, 834, 662);
    cairo_line_to(cr, 863, 630);
    cairo_line_to(cr, 892, 662);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0x2a2a3a));
    // Wooden pier.
    cairo_rectangle(cr, 120, 900, 70, 340);
    FillPattern(cr, Linear(120, 0, 190, 0, {{0, Rgb(0xb88a58)}, {1, Rgb(0x7a5a38)}}));
    for (double y = 905; y < 1240; y += 16) {
        cairo_move_to(cr, 120, y);
        cairo_line_to(cr, 190, y);
    }
    SetColor(cr, Rgb(0x5a3a22, 0.7));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Four pairs of posts are added, at y = 940, 1020, 1100 and 1180. They overlap the deck's
    // edges by 2 so that no water shows between post and planks.
    for (double y = 940; y < 1260; y += 80) {
        cairo_rectangle(cr, 112, y, 10, 50);
        cairo_rectangle(cr, 188, y, 10, 50);
    }
    FillColor(cr, Rgb(0x5a3a22));
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, 130 + (i % 2) * 24, 1000 + i * 30, 28, 24);
        FillColor(cr, Rgb(0xc89a58));
    }
    // Ripples, boats and their reflections.
    for (int i = 0; i < 180; ++i) {
        const double y = rng.Range(905, Height);
        const double x = rng.Range(0, Width);
        cairo_move_to(cr, x, y);
        // Ripples lengthen toward the viewer: about 10 units beside the quay and 34 at y = 1200.
        cairo_line_to(cr, x + 10 + (y - 900) * 0.08, y);
        SetColor(cr, Color{1, 1, 1, rng.Range(0.15, 0.4)});
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // One record feeds both the reflection and the boat itself, so the two cannot differ in place,
    // size or colour.
    struct Moored {
        double x, y, w;
        Color hull, sail;
    };
    const std::vector<Moored> boats = {{330, 1000, 110, Rgb(0xd8402e), Rgb(0xfff8e8)},
                                       {560, 960, 80, Rgb(0x2a6ab8), Rgb(0xf8e070)},
                                       {720, 1100, 130, Rgb(0xf8f4ea), Rgb(0x3ab0a0)},
                                       {420, 1200, 150, Rgb(0x3a9a5a), Rgb(0xfff0f0)},
                                       {840, 1250, 90, Rgb(0xf8b030), Rgb(0xe85a8a)}};
    for (const Moored& b : boats) {
        cairo_save(cr);
        // Together with the flip below, this maps y to 2 * b.y + 0.1 * b.w - y, a mirror line
        // slightly under the boat's y. For the first boat that is 2011 - y, so a point at 950 is
        // reflected to 1061. The translation must come before the scale.
        cairo_translate(cr, 0, 2 * b.y + b.w * 0.1);
        cairo_scale(cr, 1, -1);
        // The mirrored boat is painted opaque into a group, which is then laid down at a quarter
        // strength. Fading the parts one by one would let them show through where they overlap.
        cairo_push_group(cr);
        Boat(cr, b.x, b.y, b.w, b.hull, b.sail, b.x < 500);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.25);
        cairo_restore(cr);
        // The upright boat is drawn after the restore, in normal coordinates, and covers the part
        // of its reflection that lies under the hull.
        Boat(cr, b.x, b.y, b.w, b.hull, b.sail, b.x < 500);
    }
    for (int i = 0; i < 8; ++i)
        Bird(cr, rng.Range(50, 900), rng.Range(80, 880), rng.Range(8, 13), Rgb(0xffffff));
    for (int i = 0; i < 4; ++i) {
        Circle(cr, 250 + i * 170 + rng.Range(-30, 30), 1120 + rng.Range(-100, 120), 9);
        FillColor(cr, i % 2 ? Rgb(0xff5a3a) : Rgb(0xf8f0e0));
    }
    // A motor boat at the right, lobster pots on the pier.
    RoundRect(cr, 830, 1040, 120, 34, 14);
    FillColor(cr, Rgb(0xf8f0e4));
    cairo_rectangle(cr, 860, 1012, 50, 30);
    FillColor(cr, Rgb(0x2a5a90));
    cairo_rectangle(cr, 868, 1018, 34, 14);
    FillColor(cr, Rgb(0xc8e8f8));
    cairo_rectangle(cr, 830, 1060, 120, 8);
    FillColor(cr, Rgb(0xd83a30));
    for (int i = 0; i < 4; ++i) {
        RoundRect(cr, 200 + i * 30, 1180 + (i % 2) * 20, 26, 22, 5);
        FillColor(cr, i % 2 ? Rgb(0x3a7ab0) : Rgb(0xe8a040));
    }
    // A rowing boat and a family of ducks in the open water.
    Ellipse(cr, 620, 1260, 70, 18);
    FillColor(cr, Rgb(0x8a5a30));
    // A smaller, lighter ellipse set 5 higher than the hull forms the inside of the boat and
    // leaves a darker rim, thicker at the front.
    Ellipse(cr, 620, 1255, 58, 11);
    FillColor(cr, Rgb(0xc8905a));
    cairo_move_to(cr, 560, 1240);
    cairo_line_to(cr, 520, 1290);
    cairo_move_to(cr, 680, 1240);
    cairo_line_to(cr, 720, 1290);
    SetColor(cr, Rgb(0x6a4a2a));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        const double x = 250 + i * 32, y = 1110 + i * 6;
        // The first duck is 1.4 times the size of the others and has its own colours; body, head
        // and their offset all scale with it.
        const double s = i == 0 ? 1.4 : 1.0;
        Ellipse(cr, x, y, 12 * s, 6 * s);
        FillColor(cr, i == 0 ? Rgb(0x8a6a48) : Rgb(0xf8e890));
        Circle(cr, x + 9 * s, y - 7 * s, 5 * s);
        FillColor(cr, i == 0 ? Rgb(0x2a7a4a) : Rgb(0xf8e890));
    }
}

// The pond is seen from above, so the layers are depths: floor, fish, surface rings, then lily
// pads and petals. The bank, bridge and plants are painted over the water last.
void DrawKoiPond(cairo_t* cr, Rng& rng) {
    cairo_rectangle(cr, 0, 0, Width, Height);
    FillPattern(cr,
                Linear(0, 0, Width, Height, {{0, Rgb(0x5ac0b0)}, {0.5, Rgb(0x2a8a98)}, {1, Rgb(0x1a5a78)}}));
    // Pebbles on the pond floor, seen through the water.
    for (int i = 0; i < 600; ++i) {
        Ellipse(cr, rng.Range(0, Width), rng.Range(0, Height), rng.Range(6, 18), rng.Range(4, 12),
                rng.Range(0, Pi));
        // About 70 percent of the pebbles are dark and the rest light. All are translucent, so the
        // water's gradient tints them.
        FillColor(cr, rng.Chance(0.7) ? Color{0.1, 0.25, 0.3, rng.Range(0.15, 0.35)}
                                      : Color{0.8, 0.9, 0.8, rng.Range(0.1, 0.25)});
    }
    for (int i = 0; i < 110; ++i) {
        const double x = rng.Range(0, Width), y = rng.Range(0, Height);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 15, y - 8, x + 30, y + 8, x + 45, y);
        SetColor(cr, Color{1, 1, 1, 0.25});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // Koi beneath the pads.
    const std::vector<std::pair<Color, Color>> koiColors = {
        {Rgb(0xff7a2a), Rgb(0xffffff)}, {Rgb(0xfff8f0), Rgb(0xe83a20)}, {Rgb(0xf8c030), Rgb(0x2a2a2a)},
        {Rgb(0xfff8f0), Rgb(0x1a1a1a)}, {Rgb(0xe84a20), Rgb(0x2a2020)}, {Rgb(0xf8e8c8), Rgb(0xf89a30)},
    };
    for (const Pt& p : Scatter(rng, 40, 300, Width - 80, 950, 16)) {
        const auto& [base, patch] = rng.Pick(koiColors);
        // Headings cover the full circle because the fish are seen from above. They are drawn
        // before the pads, which can therefore hide parts of them.
        Koi(cr, rng, p.x, p.y, rng.Range(130, 200), rng.Range(0, 2 * Pi), base, patch);
    }
    // Ripple rings.
    for (int i = 0; i < 10; ++i) {
        // The margin of 60 at the sides and bottom leaves room for the largest ring, whose radii
        // are 54 and 36.
        const double x = rng.Range(60, Width - 60), y = rng.Range(300, Height - 60);
        for (int r = 1; r <= 3; ++r) {
            Ellipse(cr, x, y, r * 18.0, r * 12.0);
            // The outer rings are fainter, with opacity 0.27, 0.19 and 0.11.
            SetColor(cr, Color{1, 1, 1, 0.35 - r * 0.08});
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    }
    // Lily pads with a few lotus flowers.
    for (const Pt& p : Scatter(rng, 0, 280, Width, 1000, 36)) {
        // Dropping about 15 percent of the scattered points leaves patches of open water between
        // the pads.
        if (rng.Chance(0.15)) continue;
        const double r = rng.Range(32, 62);
        const double notch = rng.Range(0, 2 * Pi);
        cairo_move_to(cr, p.x, p.y);
        // The arc stops 0.4 radians short of a full circle, about 23 degrees. Because the path
        // starts at the centre and closes back to it, the missing part becomes the pad's notch.
        cairo_arc(cr, p.x, p.y, r, notch + 0.35, notch + 2 * Pi - 0.05);
        cairo_close_path(cr);
        const Color pad = Vary(rng, Rgb(0x4aa040), 18, 0.15);
        FillPattern(cr, Radial(p.x - r * 0.3, p.y - r * 0.3, r * 0.1, r * 1.2,
                               {{0, Lighter(pad, 0.25)}, {1, Darker(pad, 0.2)}}));
        for (int v = 0; v < 7; ++v) {
            // The seven veins run from 0.5 to 5.3 radians past the notch angle, while the pad
            // covers 0.35 to about 6.23, so none of them falls into the notch.
            const double a = notch + 0.5 + v * 0.8;
            cairo_move_to(cr, p.x, p.y);
            cairo_line_to(cr, p.x + std::cos(a) * r * 0.9, p.y + std::sin(a) * r * 0.9);
        }
        SetColor(cr, WithAlpha(Darker(pad, 0.3), 0.5));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        if (rng.Chance(0.35)) {
            const Color petal = rng.Chance(0.6) ? Rgb(0xf890b8) : Rgb(0xfff4f8);
            // A blossom is two flowers at one centre, with the smaller and lighter one drawn
            // second so that it sits inside the larger. Their separate random turns keep the
            // petals from lining up.
            Flower(cr, p.x + r * 0.2, p.y - r * 0.1, r * 0.55, 8, petal, Rgb(0xf8d040), rng.Range(0, Pi));
            Flower(cr, p.x + r * 0.2, p.y - r * 0.1, r * 0.35, 6, Lighter(petal, 0.3), Rgb(0xf8d040),
                   rng.Range(0, Pi));
        }
    }
    // Petals drifting on the surface.
    for (int i = 0; i < 60; ++i) {
        Ellipse(cr, rng.Range(0, Width), rng.Range(280, Height), 5, 3, rng.Range(0, Pi));
        FillColor(cr, Rgb(0xffc8d8, 0.9));
    }
    // A red wooden bridge across the top, with the bank behind it.
    cairo_rectangle(cr, 0, 0, Width, 90);
    FillPattern(cr, Linear(0, 0, 0, 90, {{0, Rgb(0x6aa850)}, {1, Rgb(0x4a8a40)}}));
    for (int i = 0; i < 24; ++i) {
        Rock(cr, rng, i * 42 + rng.Range(-10, 10), 100 + rng.Range(-6, 10), rng.Range(18, 30),
             Vary(rng, Rgb(0x9a9088), 10, 0.15));
    }
    for (int i = 0; i < 12; ++i) {
        Circle(cr, rng.Range(0, Width), rng.Range(0, 60), rng.Range(20, 40));
        FillColor(cr, Vary(rng, Rgb(0xf8b8c8), 10, 0.08));
    }
    cairo_rectangle(cr, 0, 150, Width, 90);
    FillPattern(cr, Linear(0, 150, 0, 240, {{0, Rgb(0xc84030)}, {1, Rgb(0x902818)}}));
    for (double x = 10; x < Width; x += 28) {
        // Planks 24 wide at steps of 28 leave gaps of 4 through which the red deck shows. The mix
        // factor x / Width shifts their colour gradually from left to right, and Vary adds small
        // differences.
        cairo_rectangle(cr, x, 160, 24, 70);
        FillColor(cr, Vary(rng, Mix(Rgb(0xc8803a), Rgb(0x8a5a30), x / Width), 6, 0.12));
    }
    for (int i = 0; i < 30; ++i) {
        Ellipse(cr, rng.Range(0, Width), rng.Range(165, 225), 5, 3, rng.Range(0, Pi));
        FillColor(cr, Rgb(0xffc8d8));
    }
    // A cat watching the fish from the bridge.
    Ellipse(cr, 700, 200, 30, 22);
    FillColor(cr, Rgb(0x4a4a52));
    Circle(cr, 700, 236, 18);
    FillColor(cr, Rgb(0x4a4a52));
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 700 + side * 16, 230);
        cairo_line_to(cr, 700 + side * 14, 250);
        cairo_line_to(cr, 700 + side * 4, 242);
        FillColor(cr, Rgb(0x4a4a52));
    }
    cairo_move_to(cr, 675, 190);
    cairo_curve_to(cr, 640, 180, 640, 150, 660, 140);
    SetColor(cr, Rgb(0x4a4a52));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    for (int rail = 0; rail < 2; ++rail) {
        cairo_rectangle(cr, 0, rail == 0 ? 146 : 232, Width, 12);
        FillColor(cr, Rgb(0xd8402e));
        for (double x = 20; x < Width; x += 120) {
            cairo_rectangle(cr, x, rail == 0 ? 138 : 226, 16, 26);
            FillColor(cr, Rgb(0x802010));
        }
    }
    // A translucent dark strip below the deck casts the bridge's shadow on the water.
    cairo_rectangle(cr, 0, 240, Width, 16);
    FillColor(cr, Color{0, 0, 0, 0.2});
    // Stones and grass in the corners.
    for (int i = 0; i < 6; ++i) {
        Rock(cr, rng, rng.Range(0, 160), Height - rng.Range(0, 160), rng.Range(30, 60),
             Vary(rng, Rgb(0x8a8a80), 10, 0.2));
        Rock(cr, rng, Width - rng.Range(0, 160), Height - rng.Range(0, 120), rng.Range(30, 55),
             Vary(rng, Rgb(0xa09888), 10, 0.2));
    }
    for (int i = 0; i < 20; ++i) {
        GrassTuft(cr, rng, rng.Range(0, 200), Height - rng.Range(0, 60), rng.Range(30, 50), Rgb(0x4a9a3a));
        GrassTuft(cr, rng, Width - rng.Range(0, 200), Height - rng.Range(0, 40), rng.Range(30, 50),
                  Rgb(0x5aa040));
    }
    // Reeds and irises along the banks.
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 9; ++i) {
            // The first pass keeps the plants within 70 units of the left edge and the second
            // mirrors that on the right.
            const double x = side == 0 ? rng.Range(0, 70) : Width - rng.Range(0, 70);
            const double y = 420 + i * 70 + rng.Range(-20, 20);
            const double h = rng.Range(90, 160);
            for (int blade = 0; blade < 3; ++blade) {
                cairo_move_to(cr, x + blade * 6 - 6, y);
                // The blades of a clump share their bending points but start 6 apart and end at
                // random tips, at 0.7 to 1.0 of the clump's height.
                cairo_curve_to(cr, x + 5, y - h * 0.5, x - 5, y - h * 0.8, x + rng.Range(-20, 20),
                               y - h * rng.Range(0.7, 1.0));
                SetColor(cr, Vary(rng, Rgb(0x3a8a30), 8, 0.15));
                cairo_set_line_width(cr, 5);
                cairo_stroke(cr);
            }
            // Even positions get a brown seed head and odd ones a three-petalled flower, so the
            // two kinds alternate down the bank.
            if (i % 2 == 0) {
                RoundRect(cr, x - 5, y - h * 0.75, 10, 30, 5);
                FillColor(cr, Rgb(0x7a4a2a));
            } else {
                Flower(cr, x, y - h, 16, 3, Rgb(0x7a5ad8), Rgb(0xf8d040), rng.Range(0, Pi));
            }
        }
    }
    for (const Pt& p : {Pt{905, 430}, Pt{890, 600}, Pt{70, 880}}) {
        cairo_move_to(cr, p.x, p.y);
        cairo_arc(cr, p.x, p.y, 48, 0.4, 2 * Pi - 0.1);
        cairo_close_path(cr);
        FillPattern(cr, Radial(p.x - 15, p.y - 15, 4, 60, {{0, Rgb(0x8ad070)}, {1, Rgb(0x3a8a38)}}));
    }
    // This flower uses the centre of the second pad above, so the two positions have to be changed
    // together.
    Flower(cr, 890, 600, 24, 8, Rgb(0xfff4f8), Rgb(0xf8d040), 0.3);
    // Stepping stones across the near end of the pond.
    for (int i = 0; i < 9; ++i) {
        const double x = 160 + i * 80 + rng.Range(-10, 10);
        const double y = 1245 + std::sin(i * 0.9) * 25;
        // The shadow is 6 lower and slightly larger than the stone, so a dark edge shows beneath
        // it. The sine sets the row on a gentle curve, up to 25 above or below y = 1245.
        Ellipse(cr, x, y + 6, 36, 20);
        FillColor(cr, Color{0, 0, 0, 0.25});
        Ellipse(cr, x, y, 34, 19, rng.Range(-0.2, 0.2));
        FillPattern(cr, Radial(x - 10, y - 8, 2, 40, {{0, Rgb(0xd8d4c8)}, {1, Rgb(0x8a8478)}}));
    }
    Butterfly(cr, 500, 1150, 14, 0.4, Rgb(0xf8d040), Rgb(0x3a2a10));
    Butterfly(cr, 800, 420, 12, -0.3, Rgb(0x6ab0ff), Rgb(0x1a2a60));
}

}  // namespace picturegen
