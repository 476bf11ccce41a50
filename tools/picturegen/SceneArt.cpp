// tools/picturegen/SceneArt.cpp: the patterned pictures: a tile mosaic, a geometric quilt and a rose window.
// The mosaic and the glass are computed pixel by pixel straight into the surface.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <tuple>

#include "Paint.h"
#include "Scenes.h"

namespace picturegen {

namespace {

// Paints three patterned pictures, each filling the whole canvas. The mosaic and the rose window
// work out a colour for each pixel: Lock exposes the surface memory, Pixels::Set writes to it and
// Unlock hands it back, and no cairo drawing may happen in between. The quilt is drawn with
// ordinary cairo paths, block by block. Random draws are made in a fixed order and finish before a
// pixel loop starts; inside the loops, stored seeds or Hash supply the variation, so neighbouring
// pixels of one stone or pane agree.
constexpr double Pi = std::numbers::pi;

struct Pixels {
    std::uint32_t* data;
    int stride;  // in pixels

    // Components may stray outside 0 to 1 after shading: 1.1 becomes 281 and is clamped to 255.
    // Alpha is forced to opaque, so no premultiplying is needed. The coordinates are not checked
    // and must lie inside the surface.
    void Set(int x, int y, Color c) {
        auto byte = [](double v) {
            return static_cast<std::uint32_t>(std::clamp(std::lround(v * 255), 0L, 255L));
        };
        data[static_cast<std::ptrdiff_t>(y) * stride + x] =
            0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
    }
};

// Needs a context whose target is an image surface with 32-bit pixels. The flush makes cairo
// finish pending drawing before the memory is touched; the stride comes in bytes and is divided by
// 4 to count pixels.
Pixels Lock(cairo_t* cr) {
    cairo_surface_t* s = cairo_get_target(cr);
    cairo_surface_flush(s);
    return {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s)),
            cairo_image_surface_get_stride(s) / 4};
}

// Cairo must be told that the pixels changed behind its back before it draws on the surface again.
void Unlock(cairo_t* cr) {
    cairo_surface_mark_dirty(cairo_get_target(cr));
}

// A cheap integer hash, to give each glass pane or mosaic stone its own fixed shade.
double Hash(int a, int b, std::uint64_t salt) {
    // Going through uint32_t gives negative indices a plain 32-bit pattern; the lancet panes do
    // pass negative ones. The low 24 bits of the mixed value, divided by 2^24, give a result in
    // [0, 1).
    std::uint64_t h = salt ^
                      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) * 0x9E3779B97F4A7C15ULL) ^
                      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(b)) * 0xC2B2AE3D27D4EB4FULL);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return static_cast<double>(h & 0xFFFFFF) / 16777216.0;
}

// The picture the mosaic stones are laid after: a sun over hills and a sea with a big fish.
Color MosaicMotif(double x, double y) {
    // Figures first, then the bands of sky, hills, meadow and sea behind them.
    const double sunD = std::hypot(x - 260, y - 240);
    // The first match wins throughout, so the three discs must be tested from the smallest radius
    // outwards; with 150 first, the inner colours would never show.
    if (sunD < 70) return Rgb(0xffe050);
    if (sunD < 115) return Rgb(0xffa830);
    if (sunD < 150) return Rgb(0xf87a3a);
    for (const auto& [cxo, cyo, rx] :
         {std::tuple{620.0, 150.0, 110.0}, std::tuple{850.0, 330.0, 90.0}, std::tuple{140.0, 440.0, 80.0}}) {
        const double ex = (x - cxo) / rx, ey = (y - cyo) / (rx * 0.38);
        if (ex * ex + ey * ey < 1) return Rgb(0xf8f8f4);
    }
    if (std::abs(y - 120 - 0.25 * std::abs(x - 420)) < 7 && std::abs(x - 420) < 45) return Rgb(0x2a2a48);
    if (std::abs(y - 260 - 0.25 * std::abs(x - 800)) < 6 && std::abs(x - 800) < 35) return Rgb(0x2a2a48);
    // A house with a red roof and a tree beside it, on the hill.
    if (x > 710 && x < 830 && y > 520 && y < 630)
        return (x > 758 && x < 784 && y > 575) ? Rgb(0x6a3a20) : Rgb(0xf4e4c0);
    // The roof is a triangle with its tip at (770, 430). It widens by 0.9 on each side per pixel,
    // so at y = 520 it reaches 81 out, past the wall's 60, and forms eaves.
    if (y <= 520 && y > 430 && std::abs(x - 770) < (y - 430) * 0.9) return Rgb(0xe04030);
    if (std::hypot(x - 590, y - 540) < 62) return Rgb(0x2a7a2a);
    if (std::abs(x - 590) < 12 && y > 590 && y < 660) return Rgb(0x6a4020);
    // A sailing boat and two fish in the sea.
    if (y > 900 && y < 960 && std::abs(x - 255) < 85 - (y - 900) * 0.6) return Rgb(0x8a5030);
    if (y > 760 && y < 900 && x > 262 && x < 262 + (y - 760) * 0.6) return Rgb(0xfff8ee);
    if (y > 760 && y < 900 && x > 252 && x < 262) return Rgb(0x6a4020);
    const double sx = (x - 830) / 70, sy = (y - 1210) / 34;
    if (sx * sx + sy * sy < 1) return Rgb(0xf8d830);
    const double fx = (x - 600) / 210, fy = (y - 1060) / 95;
    if (fx * fx + fy * fy < 1) return std::fmod(x, 70) < 22 ? Rgb(0xfff4e0) : Rgb(0xff7a20);
    // The tail narrows from a half-height of 94 at x = 350 to 10 at x = 410. The body ellipse
    // starts at x = 390 and was tested earlier, so it covers the joint.
    if (x > 350 && x < 410 && std::abs(y - 1060) < (410 - x) * 1.4 + 10) return Rgb(0xff9a40);

    // The waves keep the bands in order: hill1 stays within 500 to 620, hill2 within 650 to 750
    // and sea within 868 to 892, so no band can cross the next.
    const double hill1 = 560 + 60 * std::sin(x / 150 + 1.0);
    const double hill2 = 700 + 50 * std::sin(x / 110 + 2.5);
    const double sea = 880 + 12 * std::sin(x / 70);
    if (y < hill1) {
        // Sky with rays of the sun fanned around it.
        const double a = std::atan2(y - 240, x - 260);
        // Adding 4 pi makes the angle positive, since fmod keeps the sign of its input, and leaves
        // the phase alone because it is a whole number of pi / 6 steps. The result is 12 rays,
        // each filling 3/8 of its step.
        const bool ray = std::fmod(a + 4 * Pi, Pi / 6) < Pi / 16;
        const Color sky = Mix(Rgb(0x2a6ad0), Rgb(0x9ad8f0), y / hill1);
        return ray ? Mix(sky, Rgb(0xfff0a0), 0.45) : Mix(sky, Rgb(0xc870c8), x / Width * 0.35);
    }
    if (y < hill2) return Mix(Rgb(0x8ad050), Rgb(0x4a9a3a), (y - hill1) / 140 + x / Width * 0.3);
    if (y < sea) {
        const bool flower = std::fmod(x + y * 0.5, 120) < 22 && std::fmod(y, 60) < 24;
        return flower ? Rgb(0xf870b0) : Mix(Rgb(0x3a8a3a), Rgb(0x6ab040), x / Width);
    }
    // The sum stays within -1.5 to 1.5, so the mix factor 0.5 + wave * 0.3 stays within 0.05 to
    // 0.95.
    const double wave = std::sin(x / 55 + y / 26) + std::sin(x / 23 - y / 40) * 0.5;
    return Mix(Mix(Rgb(0x1a4ab0), Rgb(0x30c0d0), 0.5 + wave * 0.3), Rgb(0x0a2a70), (y - sea) / 600);
}

}  // namespace

// A Voronoi diagram: each pixel takes the colour of its nearest seed, and grout appears where two
// seeds are almost equally near.
void DrawMosaic(cairo_t* cr, Rng& rng) {
    const double cell = 32;
    // 975 / 32 gives 30 whole cells; the two extra hold the part cell at the right and a spare one
    // before the left edge. Rows work the same way, 40 + 2.
    const int cols = static_cast<int>(Width / cell) + 2, rows = static_cast<int>(Height / cell) + 2;
    std::vector<Pt> seeds(static_cast<std::size_t>(cols * rows));
    std::vector<Color> colors(seeds.size());
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            // The jitter leaves a margin of 0.15 in each cell, so seeds in neighbouring columns
            // are at least 9.6 pixels apart. The final - cell shifts the grid so that index 0 lies
            // just outside the picture.
            const Pt p{(i + rng.Range(0.15, 0.85)) * cell - cell, (j + rng.Range(0.15, 0.85)) * cell - cell};
            seeds[static_cast<std::size_t>(j * cols + i)] = p;
            colors[static_cast<std::size_t>(j * cols + i)] = Vary(rng, MosaicMotif(p.x, p.y), 9, 0.12);
        }
    }
    const Color grout = Rgb(0xe8dcc4);
    Pixels px = Lock(cr);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            // Undoes that shift: x = 100 gives 132 / 32, so column 4, whose seed lies between 96
            // and 128.
            const int ci = static_cast<int>((x + cell) / cell), cj = static_cast<int>((y + cell) / cell);
            double best = 1e18, second = 1e18;
            int bestIndex = 0;
            // Two cells each way are enough. The seed of the pixel's own cell is at most 38.5
            // pixels away, while one three cells off is at least 68.8 away.
            for (int dj = -2; dj <= 2; ++dj) {
                for (int di = -2; di <= 2; ++di) {
                    const int i = ci + di, j = cj + dj;
                    if (i < 0 || j < 0 || i >= cols || j >= rows) continue;
                    const Pt& s = seeds[static_cast<std::size_t>(j * cols + i)];
                    const double d = (s.x - x) * (s.x - x) + (s.y - y) * (s.y - y);
                    // Tracks the two smallest squared distances in one pass; the old best has to
                    // move to second before it is overwritten. A tie lands in second and gives a
                    // gap of 0, which is grout.
                    if (d < best) {
                        second = best;
                        best = d;
                        bestIndex = j * cols + i;
                    } else if (d < second) {
                        second = d;
                    }
                }
            }
            // The gap between two stones is where the distances to the two nearest seeds almost agree.
            const double gap = (std::sqrt(second) - std::sqrt(best));
            if (gap < 2.6) {
                px.Set(x, y, Mix(grout, Rgb(0x8a7a60), 0.25 * (1 - gap / 2.6)));
                continue;
            }
            const Pt& s = seeds[static_cast<std::size_t>(bestIndex)];
            // Pixels above and to the left of the seed come out brighter: 16 pixels off in both
            // directions gives a factor of 1.1.
            const double shade = 1.0 + 0.1 * ((s.x - x) + (s.y - y)) / cell;
            Color c = colors[static_cast<std::size_t>(bestIndex)];
            c = {c.r * shade, c.g * shade, c.b * shade, 1};
            // Darkens the rim of the stone: the blend is 0 at a gap of 5 and rises to 0.24 where
            // the grout begins.
            if (gap < 5) c = Mix(c, Darker(c, 0.3), (5 - gap) / 5 * 0.5);
            px.Set(x, y, c);
        }
    }
    Unlock(cr);
}

// Each block is finished before the next starts: background, clipped motif, confetti, then border.
void DrawShapes(cairo_t* cr, Rng& rng) {
    const int cols = 5, rows = 7;
    const double bw = static_cast<double>(Width) / cols, bh = static_cast<double>(Height) / rows;
    const double hueStart = rng.Range(0, 360);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const double x = i * bw, y = j * bh, cx = x + bw / 2, cy = y + bh / 2;
            // Hue steps by 47 per column and 31 per row, so it can pass 700 by the last block; Hsv
            // is relied on to wrap it.
            const double hue = hueStart + i * 47 + j * 31 + rng.Range(-10, 10);
            const Color back = Hsv(hue, 0.55, 0.92);
            const Color fore = Hsv(hue + 150 + rng.Range(-30, 30), 0.7, 0.85);
            const Color accent = Hsv(hue + 60, 0.45, 1.0);
            // One pixel too large on purpose: blocks are 185.71 high, and the overlap hides seams
            // at fractional edges. Later blocks paint over the excess.
            cairo_rectangle(cr, x, y, bw + 1, bh + 1);
            FillPattern(cr,
                        Linear(x, y, x + bw, y + bh, {{0, Lighter(back, 0.12)}, {1, Darker(back, 0.12)}}));
            cairo_save(cr);
            cairo_rectangle(cr, x, y, bw, bh);
            cairo_clip(cr);
            // Blocks that share an edge never get the same motif: a step right changes the number
            // by 2 to 4 and a step down by 1 to 3, even after the random 0 or 1.
            const int motif = (i * 3 + j * 2 + rng.Int(0, 1)) % 8;
            switch (motif) {
                case 0:  // concentric rings
                    // Largest first, since each disc is painted over the one before.
                    for (int k = 5; k >= 1; --k) {
                        Circle(cr, cx, cy, k * bh * 0.085);
                        FillColor(cr, k % 2 ? fore : accent);
                    }
                    break;
                case 1:  // quarter circles in the corners
                    for (int k = 0; k < 4; ++k) {
                        // The bits of k choose the corner: k = 1 is top right, k = 2 bottom left.
                        // Whole circles are drawn and the clip leaves a quarter of each.
                        const double qx = x + (k % 2) * bw, qy = y + (k / 2) * bh;
                        cairo_move_to(cr, qx, qy);
                        cairo_arc(cr, qx, qy, bw * 0.45, 0, 2 * Pi);
                        FillColor(cr, k % 2 == k / 2 ? fore : accent);
                    }
                    break;
                case 2:  // a triangle mountain range
                    for (int k = 0; k < 4; ++k) {
                        // The peaks stand at 0, 1/3, 2/3 and 1 of the width, so the clip halves
                        // the first and the last.
                        cairo_move_to(cr, x + k * bw / 3 - bw / 3, y + bh);
                        cairo_line_to(cr, x + k * bw / 3, y + bh * (0.2 + 0.15 * (k % 2)));
                        cairo_line_to(cr, x + k * bw / 3 + bw / 3, y + bh);
                        cairo_close_path(cr);
                        FillColor(cr, k % 2 ? fore : Mix(fore, accent, 0.5));
                    }
                    Circle(cr, x + bw * 0.8, y + bh * 0.2, bh * 0.1);
                    FillColor(cr, accent);
                    break;
                case 3:  // diagonal stripes
                    // All the stripes go into one path and are filled once. Each leans left by a
                    // block height on its way down, so the range runs past the right edge to fill
                    // the lower right corner.
                    for (double k = -bh; k < bw + bh; k += 26) {
                        cairo_move_to(cr, x + k, y);
                        cairo_line_to(cr, x + k + 13, y);
                        cairo_line_to(cr, x + k + 13 - bh, y + bh);
                        cairo_line_to(cr, x + k - bh, y + bh);
                        cairo_close_path(cr);
                    }
                    FillColor(cr, WithAlpha(fore, 0.85));
                    Circle(cr, cx, cy, bh * 0.22);
                    FillColor(cr, accent);
                    break;
                case 4:  // a grid of dots growing across the block
                    for (int a = 0; a < 5; ++a) {
                        for (int b = 0; b < 5; ++b) {
                            Circle(cr, x + (a + 0.5) * bw / 5, y + (b + 0.5) * bh / 5, 3 + (a + b) * 1.6);
                            FillColor(cr, (a + b) % 2 ? fore : accent);
                        }
                    }
                    break;
                case 5:  // zigzag bands
                    for (int band = 0; band < 4; ++band) {
                        const double by = y + bh * (0.15 + band * 0.22);
                        cairo_move_to(cr, x, by);
                        for (int k = 0; k <= 6; ++k)
                            cairo_line_to(cr, x + k * bw / 6, by + (k % 2 ? -18 : 18));
                        SetColor(cr, band % 2 ? fore : accent);
                        cairo_set_line_width(cr, 11);
                        cairo_stroke(cr);
                    }
                    break;
                case 6:  // nested diamonds
                    for (int k = 4; k >= 1; --k) {
                        // The largest diamond reaches 0.84 of the block height from the centre, so
                        // the clip cuts off its points.
                        const double r = k * 0.11;
                        Polygon(cr, {{cx, cy - bh * r * 1.9},
                                     {cx + bw * r * 1.7, cy},
                                     {cx, cy + bh * r * 1.9},
                                     {cx - bw * r * 1.7, cy}});
                        FillColor(cr, k % 2 ? fore : accent);
                    }
                    break;
                default:  // a half sun rising from the bottom edge
                    for (int k = 0; k < 12; ++k) {
                        // With y pointing down, angles from pi to 2 pi lie above the bottom edge.
                        // Each ray takes 7.5 of every 15 degrees.
                        const double a0 = Pi + k * Pi / 12, a1 = a0 + Pi / 24;
                        cairo_move_to(cr, cx, y + bh);
                        cairo_line_to(cr, cx + std::cos(a0) * bw, y + bh + std::sin(a0) * bw);
                        cairo_line_to(cr, cx + std::cos(a1) * bw, y + bh + std::sin(a1) * bw);
                        cairo_close_path(cr);
                    }
                    FillColor(cr, WithAlpha(accent, 0.8));
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, cx, y + bh, bw * 0.3, Pi, 2 * Pi);
                    FillColor(cr, fore);
                    break;
            }
            // Scattered confetti so that even plain parts of a block carry detail.
            for (int k = 0; k < 6; ++k) {
                const double px = rng.Range(x, x + bw), py = rng.Range(y, y + bh);
                if (rng.Chance(0.5)) {
                    StarPath(cr, px, py, 7, 3, 5, rng.Range(0, Pi));
                } else {
                    Circle(cr, px, py, 4);
                }
                FillColor(cr, Hsv(hue + rng.Range(90, 270), 0.6, 1.0));
            }
            // The clip must go before the border is stroked, or the outer half of the line would
            // be lost.
            cairo_restore(cr);
            cairo_rectangle(cr, x, y, bw, bh);
            SetColor(cr, Rgb(0xfff8ec));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
    }
}

void DrawRoseWindow(cairo_t* cr, Rng& rng) {
    // Stone wall.
    cairo_rectangle(cr, 0, 0, Width, Height);
    FillPattern(cr, Linear(0, 0, Width, Height, {{0, Rgb(0xc8b898)}, {1, Rgb(0x8a7a62)}}));
    for (int row = 0; row * 46 < Height; ++row) {
        // Odd rows shift right by 45, so k starts at -1 to fill the gap at the left. Stones of 86
        // by 42 on a 90 by 46 grid leave 4 pixels of wall showing as mortar.
        for (int k = -1; k * 90 < Width; ++k) {
            const double x = k * 90 + (row % 2) * 45, y = row * 46;
            RoundRect(cr, x + 2, y + 2, 86, 42, 4);
            FillColor(cr, Vary(rng, Rgb(0xbcae90), 6, 0.1));
        }
    }
    const double cx = Width / 2.0, cy = 540, outer = 420;
    const double lancetTop = 1000, lancetBottom = 1270;
    const std::vector<double> lancets = {190, 487, 785};
    // Carved surrounds.
    Circle(cr, cx, cy, outer + 34);
    FillPattern(cr, Radial(cx, cy, outer, outer + 34, {{0, Rgb(0x6a5a48)}, {1, Rgb(0xd8c8a8)}}));
    for (double lx : lancets) {
        cairo_move_to(cr, lx - 100, lancetBottom + 20);
        cairo_line_to(cr, lx - 100, lancetTop);
        cairo_curve_to(cr, lx - 100, lancetTop - 80, lx - 20, lancetTop - 120, lx, lancetTop - 150);
        cairo_curve_to(cr, lx + 20, lancetTop - 120, lx + 100, lancetTop - 80, lx + 100, lancetTop);
        cairo_line_to(cr, lx + 100, lancetBottom + 20);
        cairo_close_path(cr);
        FillColor(cr, Rgb(0x6a5a48));
    }

    const double hueStart = rng.Range(0, 360);
    const std::uint64_t salt = rng.Next();
    // Six edges bound five rings, and segments holds one count per ring; the two lists must change
    // together.
    const std::vector<double> ringEdges = {0, 70, 150, 250, 340, outer};
    const std::vector<int> segments = {1, 8, 16, 24, 32};
    const Color lead = Rgb(0x2a2420);
    Pixels px = Lock(cr);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const double dx = x - cx, dy = y - cy;
            const double r = std::hypot(dx, dy);
            if (r < outer) {
                const double a = std::atan2(dy, dx) + Pi;  // 0 .. 2 pi
                // For r = 200 this passes the edges 70 and 150 and stops at ring 2, which runs
                // from 150 to 250.
                int ring = 0;
                while (ring + 1 < static_cast<int>(ringEdges.size()) - 1 && r >= ringEdges[ring + 1]) ++ring;
                const double r0 = ringEdges[ring], r1 = ringEdges[ring + 1];
                const int n = segments[ring];
                const double seg = a / (2 * Pi) * n;
                // An angle of exactly 2 pi occurs straight left of the centre and gives seg equal
                // to n; the remainder brings it back to pane 0.
                const int s = static_cast<int>(seg) % n;
                const double inSeg = seg - std::floor(seg);
                const double t = (r - r0) / (r1 - r0);
                // Lobed petals: each segment ends in a rounded point, so the boundary is a curve, not a ring.
                const double lobe = r0 + (r1 - r0) * (0.82 + 0.18 * std::sin(inSeg * Pi));
                // Turns the fraction of a pane into pixels along the arc, so the spokes keep the
                // same width at every radius.
                const double edgeA = std::min(inSeg, 1 - inSeg) * (ring == 0 ? 1e9 : (2 * Pi * r / n));
                const double edgeR = std::min(r - r0, std::abs(lobe - r));
                if (ring > 0 && (edgeA < 2.6 || edgeR < 2.6)) {
                    px.Set(x, y, lead);
                    continue;
                }
                const double h = Hash(ring, s, salt);
                const double hue = hueStart + a * 180 / Pi + ring * 40 + (h - 0.5) * 40;
                // Adding 10 to the ring asks Hash for a second value that cannot reuse a ring key,
                // as rings stop at 4.
                Color c = Hsv(hue, 0.75 + 0.2 * h, 0.55 + 0.4 * Hash(ring + 10, s, salt));
                if (r > lobe) c = Hsv(hue + 180, 0.5, 0.95);  // the small panes between the lobes
                // Has to come after the lobe test, whose colour it replaces in the centre disc.
                if (ring == 0) c = Mix(Rgb(0xfff4b0), Hsv(hueStart, 0.8, 0.9), r / r1);
                // Brightest at the inner edge of a ring near a point 150 up and left of the
                // centre, up to 1.25, and about 0.7 at the far lower right rim.
                const double light = 1.0 + 0.25 * (1 - t) - 0.2 * std::hypot(dx + 150, dy + 150) / outer;
                px.Set(x, y, {c.r * light, c.g * light, c.b * light, 1});
                continue;
            }
            // Only pixels outside the rose get here, so the rose hides the arch tips that reach
            // into it. The windows do not overlap, so at most one matches.
            for (std::size_t k = 0; k < lancets.size(); ++k) {
                const double lx = x - lancets[k];
                if (std::abs(lx) > 80 || y > lancetBottom) continue;
                // The pointed arch: two circles meeting above the centre line.
                const double archY =
                    lancetTop -
                    std::sqrt(std::max(0.0, 160.0 * 160.0 - (std::abs(lx) + 80) * (std::abs(lx) + 80)));
                // The arch peaks at y = 861 on the centre line and comes down to 1000 at the
                // sides, 80 away.
                if (y < archY) continue;
                // Diamond quarries.
                const double u = (lx + (y - lancetTop) * 0.6) / 34, v = (lx - (y - lancetTop) * 0.6) / 34;
                // u and v go negative, so floor is used instead of a plain cast, which would merge
                // the panes on both sides of zero.
                const double fu = u - std::floor(u), fv = v - std::floor(v);
                if (fu < 0.08 || fv < 0.08) {
                    px.Set(x, y, lead);
                    continue;
                }
                const int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
                // The offset of 100 per window keeps pane numbers apart, since iu stays within
                // single digits.
                const double h = Hash(iu + static_cast<int>(k) * 100, iv, salt);
                const double hue =
                    hueStart + 120 * static_cast<double>(k) + (y - lancetTop) * 0.3 + (h - 0.5) * 60;
                const Color c = Hsv(hue, 0.7, 0.6 + 0.35 * h);
                px.Set(x, y, c);
            }
        }
    }
    Unlock(cr);
    // Two small round windows high in the corners.
    for (const Pt& c : {Pt{85, 95}, Pt{890, 95}}) {
        Circle(cr, c.x, c.y, 70);
        FillColor(cr, Rgb(0x6a5a48));
        for (int k = 0; k < 8; ++k) {
            cairo_move_to(cr, c.x, c.y);
            cairo_arc(cr, c.x, c.y, 58, k * Pi / 4, (k + 1) * Pi / 4);
            cairo_close_path(cr);
            FillColor(cr, Hsv(hueStart + k * 45 + c.x * 0.2, 0.75, 0.85));
            cairo_move_to(cr, c.x, c.y);
            cairo_line_to(cr, c.x + 58 * std::cos(k * Pi / 4), c.y + 58 * std::sin(k * Pi / 4));
            SetColor(cr, lead);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
        Circle(cr, c.x, c.y, 18);
        FillColor(cr, Rgb(0xfff0a0));
        // Filling cleared the path, so the hub circle is added again for its outline.
        Circle(cr, c.x, c.y, 18);
        Circle(cr, c.x, c.y, 58);
        SetColor(cr, lead);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    // Tracery bars over the lancets and a candle stand in front.
    for (double lx : lancets) {
        cairo_rectangle(cr, lx - 82, 1120, 164, 8);
        FillColor(cr, lead);
    }
    // The glass was written in whole pixels; this smooth ring covers its jagged rim.
    Circle(cr, cx, cy, outer);
    SetColor(cr, lead);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // The sill starts where the lancet glass ends and hides the last 20 pixels of the surrounds.
    cairo_rectangle(cr, 0, 1270, Width, 30);
    FillPattern(cr, Linear(0, 1270, 0, Height, {{0, Rgb(0x8a6a48)}, {1, Rgb(0x5a4430)}}));
    for (int i = 0; i < 9; ++i) {
        const double x = 60 + i * 107;
        const double h = 30 + (i % 3) * 18;
        cairo_rectangle(cr, x - 8, 1270 - h, 16, h);
        FillColor(cr, Rgb(0xf8f0dc));
        Glow(cr, x, 1270 - h - 10, 26, Color{1, 0.8, 0.4, 0.6});
        Ellipse(cr, x, 1270 - h - 8, 4, 8);
        FillColor(cr, Rgb(0xffd060));
    }
}

}  // namespace picturegen
