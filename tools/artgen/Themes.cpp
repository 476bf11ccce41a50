// The skins and their screens: board backgrounds with thumbnails, nine-sliced photo frames with thumbnails,
// tile-fix effect particles with thumbnails and their effect templates, the reward popup's confetti,
// firework, light rays, ribbon and hint icon, and the theme screen's tabs and cells.
//
// Skin 0 of boards and frames is the game screen's own art (set GameScreen, which runs first); only its
// thumbnail is drawn here, from that sprite. The effect templates go to the views folder beside the sprites,
// each with its motion next to its sprite.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ArtKit.h"

using namespace artgen;

namespace {

// A small fixed generator: the art is the same on every run.
struct Lcg {
    // Each Next() call advances this one value, so the picture depends on the number and order of
    // draws: adding or removing one shifts the values that follow it. Seed it afresh for each
    // picture.
    unsigned state;
    double Next() {
        // The arithmetic is meant to wrap at 32 bits; unsigned overflow is well defined, so it
        // needs no masking.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24 bits, at most 16777215. Divided by 16777216 that gives
        // a value from 0 up to but not including 1, so Range() can return a but stays below b when
        // b is the larger.
        return (state >> 8) / 16777216.0;
    }
    double Range(double a, double b) { return a + (b - a) * Next(); }
};

// Straight interpolation per channel, alpha included: t = 0 gives a and t = 1 gives b. Nothing
// clamps t, so keep it between 0 and 1. A channel of 0.4 mixed 0.45 of the way to white becomes
// 0.4 + 0.6 * 0.45 = 0.67.
Rgba Mix(Rgba a, Rgba b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The disc has the same radius as the gradient, so an outer colour with alpha 0 fades out with no
// visible edge. Call it with no path under way: cairo_arc joins a current point to the arc with a
// line, and the fill would take in whatever path was there. It also replaces the context's source.
void Radial(cairo_t* cr, double x, double y, double r, Rgba inner, Rgba outer) {
    auto* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    Stop(p, 0, inner);
    Stop(p, 1, outer);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * Pi);
    cairo_fill(cr);
    // The context holds its own reference to the pattern from cairo_set_source, so this just gives
    // up the local one.
    cairo_pattern_destroy(p);
}

// ---- shapes shared by boards, effects and popups, drawn around (0, 0) at unit size 1

void StarPath(cairo_t* cr, double r, int points = 5, double inner = 0.45) {
    // Two vertices per point, outer ones at even i and inner ones at odd i, where inner is a
    // fraction of r. With 5 points the step is 36 degrees. Starting at -Pi / 2 puts the first tip
    // straight up, as y grows downwards. Like the other path helpers it only adds to the current
    // path; the caller fills or strokes it.
    for (int i = 0; i < points * 2; ++i) {
        double a = -Pi / 2 + i * Pi / points;
        double rr = i % 2 ? r * inner : r;
        if (i == 0)
            cairo_move_to(cr, rr * std::cos(a), rr * std::sin(a));
        else
            cairo_line_to(cr, rr * std::cos(a), rr * std::sin(a));
    }
    cairo_close_path(cr);
}

// Two mirrored curves run from the bottom tip at 0.9 r to the notch at -0.45 r and back. The
// control points lie as far out as 1.3 r, but the outline itself reaches only about 0.78 r to each
// side.
void HeartPath(cairo_t* cr, double r) {
    cairo_move_to(cr, 0, r * 0.9);
    cairo_curve_to(cr, -r * 1.3, r * 0.05, -r * 0.75, -r * 1.05, 0, -r * 0.45);
    cairo_curve_to(cr, r * 0.75, -r * 1.05, r * 1.3, r * 0.05, 0, r * 0.9);
    cairo_close_path(cr);
}

// Four tips at distance r. Both control points of a side sit at the same spot, 0.12 r from each
// axis, which pulls the side in towards the centre and makes the tips thin.
void SparklePath(cairo_t* cr, double r) {
    cairo_move_to(cr, 0, -r);
    cairo_curve_to(cr, r * 0.12, -r * 0.12, r * 0.12, -r * 0.12, r, 0);
    cairo_curve_to(cr, r * 0.12, r * 0.12, r * 0.12, r * 0.12, 0, r);
    cairo_curve_to(cr, -r * 0.12, r * 0.12, -r * 0.12, r * 0.12, -r, 0);
    cairo_curve_to(cr, -r * 0.12, -r * 0.12, -r * 0.12, -r * 0.12, 0, -r);
    cairo_close_path(cr);
}

// The tip is at -r. The first curve ends at (0.75 r, 0.3 r), exactly where the half circle below
// begins, and the last curve mirrors the first. The round end reaches 0.3 r + 0.75 r = 1.05 r, a
// little past r, so leave some margin.
void DropPath(cairo_t* cr, double r) {
    cairo_move_to(cr, 0, -r);
    cairo_curve_to(cr, r * 0.35, -r * 0.45, r * 0.75, 0, r * 0.75, r * 0.3);
    cairo_arc(cr, 0, r * 0.3, r * 0.75, 0, Pi);
    cairo_curve_to(cr, -r * 0.75, 0, -r * 0.35, -r * 0.45, 0, -r);
    cairo_close_path(cr);
}

// Symmetric about both axes: tips at -r and r, and 0.6 r to each side at the widest point. Callers
// that want a slimmer shape scale the context around this call.
void LeafPath(cairo_t* cr, double r) {
    cairo_move_to(cr, 0, -r);
    cairo_curve_to(cr, r * 0.8, -r * 0.5, r * 0.8, r * 0.5, 0, r);
    cairo_curve_to(cr, -r * 0.8, r * 0.5, -r * 0.8, -r * 0.5, 0, -r);
    cairo_close_path(cr);
}

// Fills the current path with a top-lit gradient of `c` and a light rim.
void Glossy(cairo_t* cr, Rgba c, double r) {
    // The gradient runs from -r to r in the coordinates in force now, while a path already built
    // keeps its place when the transform changes. Callers therefore restore any squeeze or turn
    // used for the path before calling this, so that the light still comes from above and the rim
    // keeps an even width.
    auto* p = cairo_pattern_create_linear(0, -r, 0, r);
    Stop(p, 0, Mix(c, Hex(0xFFFFFF), 0.45));
    Stop(p, 0.55, c);
    Stop(p, 1, Mix(c, Hex(0x000000), 0.2));
    cairo_set_source(cr, p);
    // The path is kept for the rim; the stroke below then uses it up, so the caller is left with
    // an empty path.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    Set(cr, Hex(0xFFFFFF, 0.55));
    // The width follows r, so a sprite and its larger or smaller copies look alike: r = 28 gives a
    // rim of about 2 pixels.
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
}

// ---- boards

struct BoardLook {
    // Gradient stops at the top edge, the half height and the bottom edge, as 0xRRGGBB.
    unsigned top, middle, bottom;
    // Picks the case in PaintBoard(). A value with no case there leaves the plain gradient.
    int decor;  // 0 soft light, 1 stars, 2 waves, 3 dots, 4 hills, 5 bubbles, 6 petals, 7 rays
    unsigned accent;
};

// Table order: the board skins' ids. Dark boards (ids 3, 7, 8, 14, 17, 20, 23) carry white text.
const BoardLook Boards[] = {
    {0xC9D6FF, 0xE2D4F5, 0xFFE3D3, 0, 0xFFFFFF},  // 0 classic (drawn by the game screen's set)
    {0x8FD3FF, 0xBFE6FF, 0xEAF7FF, 0, 0xFFFFFF},  // 1 sky
    {0xB8F0D8, 0xD6F7E8, 0xF2FFF8, 3, 0x7FD8B0},  // 2 mint
    {0x151A3D, 0x232A5C, 0x3A2F6B, 1, 0xFFF2B0},  // 3 night
    {0xFFD3C2, 0xFFE2D6, 0xFFF2EA, 5, 0xFFFFFF},  // 4 peach
    {0xD9C8F5, 0xE6DAFA, 0xF5EEFF, 6, 0xC7A8F0},  // 5 lavender
    {0xF5E3C0, 0xF8EDD5, 0xFFF8EA, 2, 0xE8CFA0},  // 6 sand
    {0x16352A, 0x1F4A36, 0x2C5E40, 6, 0x6FBF73},  // 7 forest
    {0x0D2E52, 0x124170, 0x1C5C8F, 2, 0x5EC8F2},  // 8 ocean
    {0xFFB38A, 0xFFC9A0, 0xFFE6B8, 7, 0xFFF3D0},  // 9 sunset
    {0xFFD6E7, 0xFFE4EF, 0xFFF3F8, 6, 0xFF9CC2},  // 10 blossom
    {0xF7C98B, 0xF9D9A8, 0xFCEBD0, 6, 0xE08A3C},  // 11 autumn
    {0xE3F1FF, 0xF0F7FF, 0xFFFFFF, 5, 0xFFFFFF},  // 12 snow
    {0xF2C98F, 0xF5D7A8, 0xFAE8C8, 4, 0xE0A860},  // 13 desert
    {0x0B1F3A, 0x123E4F, 0x1B5E58, 7, 0x6FF2C0},  // 14 aurora
    {0xFFC2CF, 0xFFD6DF, 0xFFEBF0, 3, 0xFF8FA8},  // 15 rose
    {0xFFF2A8, 0xFFF6C6, 0xFFFBE6, 3, 0xF5D442},  // 16 lemon
    {0x0E0B2E, 0x1C1550, 0x2E1F6E, 1, 0xFFFFFF},  // 17 starry night
    {0xC8EFA8, 0xDDF5C6, 0xF2FCE6, 4, 0x8CCF5A},  // 18 meadow
    {0xFFB8A8, 0xFFCFC2, 0xFFE6DE, 5, 0xFF8C73},  // 19 coral
    {0x080C1E, 0x11183A, 0x1E2452, 1, 0xB8C4FF},  // 20 midnight
    {0xDCE8F7, 0xEAF1FA, 0xF8FBFF, 0, 0xFFFFFF},  // 21 cloud
    {0xA8E6CF, 0xC6EFDF, 0xE6F9F1, 2, 0x5CC49A},  // 22 jade
    {0x031726, 0x06283F, 0x0B3D5C, 5, 0x4FB3E8},  // 23 deep sea
};

// Works in 540 x 960 coordinates whatever the target; the thumbnail scales the context beforehand.
// The id indexes Boards directly with no range check. Distances and line widths below are in board
// pixels.
void PaintBoard(cairo_t* cr, int id) {
    const double w = 540, h = 960;
    const BoardLook& b = Boards[id];
    VerticalGradient(cr, 0, h, {{0, Hex(b.top)}, {0.5, Hex(b.middle)}, {1, Hex(b.bottom)}});
    cairo_paint(cr);
    // The seed depends on the id alone, so a board and its thumbnail scatter the same decoration,
    // and boards sharing a decor still differ. Board 3 starts from 3 * 7919 + 17 = 23774.
    Lcg rnd{static_cast<unsigned>(id * 7919 + 17)};
    Rgba accent = Hex(b.accent);
    switch (b.decor) {
        case 0:
            // Centres may fall near the edges, so some glows run off the board. Where several
            // overlap, their light adds up.
            for (int i = 0; i < 7; ++i)
                Radial(cr, rnd.Range(0, w), rnd.Range(0, h), rnd.Range(120, 260), Hex(b.accent, 0.32),
                       Hex(b.accent, 0));
            break;
        case 1:
            Radial(cr, w * 0.75, h * 0.18, 120, Hex(b.accent, 0.25), Hex(b.accent, 0));
            for (int i = 0; i < 70; ++i) {
                // The sparkle is drawn around the origin, so each one moves the origin to its
                // spot. Without the save and restore the moves would add up and the later sparkles
                // would drift off the board.
                cairo_save(cr);
                cairo_translate(cr, rnd.Range(0, w), rnd.Range(0, h));
                // s * 2 is the reach of a tip, so sparkles measure 4 to 14 pixels from centre to
                // tip.
                double s = rnd.Range(2, 7);
                SparklePath(cr, s * 2);
                Set(cr, Hex(b.accent, rnd.Range(0.45, 0.95)));
                cairo_fill(cr);
                cairo_restore(cr);
            }
            break;
        case 2:
            for (int i = 0; i < 9; ++i) {
                // Base lines at 120, 220 and so on to 920. Along x / 60 one wave is about 377
                // pixels long, so a line shows roughly one and a half waves, and i * 1.3 shifts
                // the phase so that neighbours don't run parallel.
                double y = 120 + i * 100;
                cairo_move_to(cr, 0, y);
                // Short straight pieces stand in for the curve. 540 is a multiple of the step, so
                // the last point lies exactly on the right edge; another width or step could stop
                // short of it.
                for (double x = 0; x <= w; x += 10)
                    cairo_line_to(cr, x, y + 18 * std::sin(x / 60 + i * 1.3));
                Set(cr, Hex(b.accent, 0.22));
                cairo_set_line_width(cr, 10);
                cairo_stroke(cr);
            }
            break;
        case 3:
            for (int row = 0; row < 20; ++row)
                for (int col = 0; col < 10; ++col) {
                    // Odd rows move by 30, half the column pitch, which gives a staggered grid.
                    // The dots furthest right and the bottom row lie beyond the board, for example
                    // x = 9 * 60 + 30 + 15 = 585, and are cut off at its edge.
                    double x = col * 60 + (row % 2) * 30 + 15, y = row * 52 + 20;
                    cairo_arc(cr, x, y, 7, 0, 2 * Pi);
                    Set(cr, Hex(b.accent, 0.35));
                    cairo_fill(cr);
                }
            break;
        case 4:
            // Drawn from the far hills to the near ones: base lines at about 595, 720 and 845,
            // with alpha 0.25, 0.40 and 0.55. Each layer is filled down to the bottom edge, so the
            // later ones lie over the earlier ones and the colour deepens downwards.
            for (int layer = 0; layer < 3; ++layer) {
                double base = h * (0.62 + layer * 0.13);
                cairo_move_to(cr, 0, h);
                cairo_line_to(cr, 0, base);
                // The wave gets longer and its phase shifts from layer to layer, which keeps the
                // three ridges from lining up.
                for (double x = 0; x <= w; x += 10)
                    cairo_line_to(cr, x, base - 40 * std::sin(x / (110 + layer * 30) + layer * 2.1));
                cairo_line_to(cr, w, h);
                cairo_close_path(cr);
                Set(cr, Hex(b.accent, 0.25 + layer * 0.15));
                cairo_fill(cr);
            }
            break;
        case 5:
            for (int i = 0; i < 26; ++i) {
                double x = rnd.Range(0, w), y = rnd.Range(0, h), r = rnd.Range(10, 46);
                cairo_arc(cr, x, y, r, 0, 2 * Pi);
                Set(cr, Hex(b.accent, 0.16));
                // The fill keeps the circle so that the next stroke outlines the same path. The
                // stroke clears it, and the highlight then starts a new one.
                cairo_fill_preserve(cr);
                Set(cr, Hex(b.accent, 0.4));
                cairo_set_line_width(cr, 2.5);
                cairo_stroke(cr);
                cairo_arc(cr, x - r * 0.35, y - r * 0.35, r * 0.2, 0, 2 * Pi);
                Set(cr, Hex(0xFFFFFF, 0.5));
                cairo_fill(cr);
            }
            break;
        case 6:
            // Position, turn, size and alpha come from the generator in turn for each leaf, so
            // inserting another random value here would rearrange the whole board.
            for (int i = 0; i < 34; ++i) {
                cairo_save(cr);
                cairo_translate(cr, rnd.Range(0, w), rnd.Range(0, h));
                cairo_rotate(cr, rnd.Range(0, 2 * Pi));
                LeafPath(cr, rnd.Range(10, 24));
                Set(cr, Hex(b.accent, rnd.Range(0.3, 0.6)));
                cairo_fill(cr);
                cairo_restore(cr);
            }
            break;
        case 7:
            cairo_save(cr);
            cairo_translate(cr, w / 2, h * 0.28);
            // One ray every 20 degrees, each Pi / 36 or 5 degrees wide, leaving gaps of 15
            // degrees. The radius of 1200 is well past the farthest corner, about 742 pixels from
            // the centre, so no arc end shows on the board.
            for (int i = 0; i < 18; ++i) {
                cairo_move_to(cr, 0, 0);
                cairo_arc(cr, 0, 0, 1200, i * 2 * Pi / 18, i * 2 * Pi / 18 + Pi / 36);
                cairo_close_path(cr);
                Set(cr, Hex(b.accent, 0.12));
                cairo_fill(cr);
            }
            cairo_restore(cr);
            // This glow uses board coordinates, so it comes after the restore that undoes the
            // shift to the rays' centre.
            Radial(cr, w / 2, h * 0.28, 200, Hex(b.accent, 0.5), Hex(b.accent, 0));
            break;
    }
    (void)accent;
}

void BoardsSet() {
    // A third of the board in both directions, so the scaled picture isn't distorted. Keep the
    // same ratio if either size changes.
    const int tw = 180, th = 320;
    // The position in the table is the id used in the file names, so inserting a row in the middle
    // renumbers the boards after it.
    for (int id = 0; id < static_cast<int>(std::size(Boards)); ++id) {
        if (id != 0) Draw(540, 960, "img_bg_" + std::to_string(id), [&](cairo_t* cr) { PaintBoard(cr, id); });
        Draw(tw, th, "img_bg_thumbnail_" + std::to_string(id), [&](cairo_t* cr) {
            RoundRect(cr, 3, 3, tw - 6, th - 6, 22);
            cairo_save(cr);
            cairo_clip_preserve(cr);
            cairo_scale(cr, tw / 540.0, th / 960.0);
            if (id == 0) {
                // The image goes in at its own pixel size under the one-third scale, so it fills
                // the thumbnail only if it is 540 x 960. For an unreadable file cairo returns an
                // error surface rather than null; using that as a source puts the context in an
                // error state, and later drawing on it has no effect.
                auto* shipped = cairo_image_surface_create_from_png((OutDir() + "/img_bg_0.png").c_str());
                cairo_set_source_surface(cr, shipped, 0, 0);
                cairo_paint(cr);
                cairo_surface_destroy(shipped);
            } else {
                PaintBoard(cr, id);
            }
            cairo_restore(cr);
            Set(cr, Hex(0xFFFFFF, 0.9));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        });
    }
}

// ---- photo frames: 128 x 128, the outer 40 pixels nine-sliced, the middle empty

struct FrameLook {
    // Stored in the row because the ids have a gap: they run from 1 to 20, then 22 and 23. The
    // position in the table is therefore not the id.
    int id;
    // The body shades from light at the top left to dark at the bottom right. The line colour
    // draws the outline of the opening and the patterns, except grain and veins, which use dark.
    unsigned light, dark, line;
    int pattern;  // 0 plain, 1 grain, 2 stripes, 3 dots, 4 stars, 5 hearts, 6 veins, 7 scallops, 8 leaves
};

const FrameLook Frames[] = {
    {1, 0xD9A066, 0x8A5A2B, 0xF3D2A2, 1},  {2, 0x9B6A43, 0x5A3A22, 0xD7B48A, 1},
    {3, 0xFFE27A, 0xC8921E, 0xFFF6C8, 0},  {4, 0xF2F4F8, 0xA8B0BF, 0xFFFFFF, 0},
    {5, 0xF7F4EF, 0xC9C2B8, 0xFFFFFF, 6},  {6, 0xC9E39A, 0x7FA548, 0xEFF7D8, 2},
    {7, 0xFFFFFF, 0xE9DDEB, 0xD4B8DA, 7},  {8, 0x7DC46E, 0x3D7E37, 0xCBEBC0, 8},
    {9, 0xFFE3D6, 0xE8A999, 0xFFF4EE, 7},  {10, 0xE6F6FF, 0x9FD2EE, 0xFFFFFF, 4},
    {11, 0xE9C46A, 0x9C6B1F, 0xFFF0C0, 7}, {12, 0xFFFBF4, 0xE2D6C6, 0xFFFFFF, 3},
    {13, 0xD89A5E, 0x8C5426, 0xF6CFA2, 0}, {14, 0xFF9EC4, 0xE0528B, 0xFFE0EC, 2},
    {15, 0xFFF0F5, 0xF2B8CB, 0xFF7FA8, 8}, {16, 0xFFB3D9, 0x8FD3FF, 0xFFFFFF, 2},
    {17, 0xB9B4AC, 0x77726B, 0xDDD8D0, 3}, {18, 0xE8F8FF, 0xA7DDF2, 0xFFFFFF, 6},
    {19, 0xE59866, 0x9E5A33, 0xF9C9A6, 0}, {20, 0xD8C3A0, 0x8F7550, 0xF2E4C8, 7},
    {22, 0x5B4BB5, 0x2E2470, 0xFFE48A, 4}, {23, 0xFF8FAB, 0xD9486C, 0xFFE0E8, 5},
};

// The order matters: shadow, body, pattern clipped to the body, gloss, outline, and last the
// opening. Patterns may run across the middle freely, as clearing the opening wipes them out
// there.
void PaintFrame(cairo_t* cr, const FrameLook& f) {
    const int n = 128, edge = 40;
    SoftShadow(
        cr, n, n, [&](cairo_t* c) { RoundRect(c, 4, 5, n - 8, n - 8, 28); }, Hex(0x000000, 0.25), 2, 1);
    RoundRect(cr, 3, 3, n - 6, n - 6, 28);
    // The gradient goes corner to corner. Its middle stop is 0.45 of the way from light to dark,
    // slightly lighter than an even blend.
    auto* g = cairo_pattern_create_linear(0, 0, n, n);
    Stop(g, 0, Hex(f.light));
    Stop(g, 0.5, Mix(Hex(f.light), Hex(f.dark), 0.45));
    Stop(g, 1, Hex(f.dark));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_save(cr);
    // The fill above used up the body's path, so it is built again as the clip. The clip keeps
    // patterns off the shadow and the rounded corners, and ends with the restore after the switch.
    RoundRect(cr, 3, 3, n - 6, n - 6, 28);
    cairo_clip(cr);
    Rgba line = Hex(f.line, 0.6);
    Lcg rnd{static_cast<unsigned>(f.id * 31 + 5)};
    switch (f.pattern) {
        case 1:
            for (int i = 0; i < 14; ++i) {
                // Lines are 9 apart and move down by less than 4, so their starting points stay
                // more than 5 apart and in order. The curve's control points then bend each one by
                // up to 4 either way.
                double y = i * 9 + rnd.Range(0, 4);
                cairo_move_to(cr, 0, y);
                cairo_curve_to(cr, 40, y + rnd.Range(-4, 4), 90, y + rnd.Range(-4, 4), n, y);
                Set(cr, Hex(f.dark, 0.35));
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            }
            break;
        case 2:
            // The lines slope down to the right, so the lower left needs lines that start left of
            // the frame: the one from i = -58 enters at the left edge at y = 58. A pitch of 14
            // along x is about 10 across the line, so stripes of width 5 cover about half the
            // surface.
            for (int i = -n; i < n * 2; i += 14) {
                cairo_move_to(cr, i, 0);
                cairo_line_to(cr, i + n, n);
                Set(cr, line);
                cairo_set_line_width(cr, 5);
                cairo_stroke(cr);
            }
            break;
        case 3:
            for (int y = 8; y < n; y += 14)
                for (int x = 8; x < n; x += 14) {
                    cairo_arc(cr, x, y, 2.6, 0, 2 * Pi);
                    Set(cr, line);
                    cairo_fill(cr);
                }
            break;
        case 4:
        case 5:
            for (int k = 0; k < 4; ++k)
                for (double t = 20; t < n - 10; t += 22) {
                    double x = k == 0 ? t : k == 1 ? t : k == 2 ? 18 : n - 18;
                    double y = k == 0 ? 18 : k == 1 ? n - 18 : t;
                    cairo_save(cr);
                    cairo_translate(cr, x, y);
                    if (f.pattern == 4)
                        StarPath(cr, 7);
                    else
                        HeartPath(cr, 6.5);
                    Set(cr, Hex(f.line, 0.9));
                    cairo_fill(cr);
                    cairo_restore(cr);
                }
            break;
        case 6:
            for (int i = 0; i < 6; ++i) {
                // The curves may wander up to 80 pixels from their start and leave the frame; the
                // clip cuts them at the body's edge.
                double x = rnd.Range(0, n), y = rnd.Range(0, n);
                cairo_move_to(cr, x, y);
                cairo_curve_to(cr, x + rnd.Range(-40, 40), y + rnd.Range(-40, 40), x + rnd.Range(-60, 60),
                               y + rnd.Range(-60, 60), x + rnd.Range(-80, 80), y + rnd.Range(-80, 80));
                Set(cr, Hex(f.dark, 0.35));
                cairo_set_line_width(cr, 1.2);
                cairo_stroke(cr);
            }
            break;
        case 7:
            // Circles of radius 5 every 12 pixels leave gaps of 2. Their centres are 6 from the
            // surface's edge and the body begins at 3, so the clip trims the outer side of each
            // circle.
            for (double t = 6; t < n; t += 12) {
                for (auto [x, y] : {std::pair{t, 6.0}, {t, n - 6.0}, {6.0, t}, {n - 6.0, t}}) {
                    cairo_arc(cr, x, y, 5, 0, 2 * Pi);
                    Set(cr, Hex(f.line, 0.85));
                    cairo_fill(cr);
                }
            }
            break;
        case 8:
            // Six leaves per side, from t = 14 to 104. The third value of each entry is the turn
            // in radians, with opposite signs on opposite sides so that the pairs mirror each
            // other.
            for (double t = 14; t < n - 6; t += 18)
                for (auto [x, y, a] : {std::tuple{t, 14.0, 0.6}, {t, n - 14.0, -0.6}, {14.0, t, 2.2}, {n - 14.0, t, -2.2}}) {
                    cairo_save(cr);
                    cairo_translate(cr, x, y);
                    cairo_rotate(cr, a);
                    LeafPath(cr, 7);
                    Set(cr, Hex(f.line, 0.85));
                    cairo_fill(cr);
                    cairo_restore(cr);
                }
            break;
        default:
            break;
    }
    cairo_restore(cr);
    // A gloss along the top edge and a fine line round the opening.
    RoundRect(cr, 8, 6, n - 16, 14, 7);
    Set(cr, Hex(0xFFFFFF, 0.25));
    cairo_fill(cr);
    // The outline runs at 34 with a width of 3, so it covers 32.5 to 35.5, and the opening starts
    // at 37. Both lie within the 40-pixel border, so the middle slice, 40 to 88, is fully empty
    // and stretching it can't thicken the line.
    RoundRect(cr, edge - 6, edge - 6, n - 2 * (edge - 6), n - 2 * (edge - 6), 6);
    Set(cr, Hex(f.line));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The CLEAR operator sets pixels to transparent. With the normal operator, painting a
    // transparent colour would leave the frame's pixels as they were.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, edge - 3, edge - 3, n - 2 * (edge - 3), n - 2 * (edge - 3));
    cairo_fill(cr);
    // The operator is context state, so it is put back for any later drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// A small picture inside a frame surface drawn at 200 x 200.
void FrameThumbnail(int id, cairo_surface_t* frame) {
    const int t = 200;
    Draw(t, t, "img_frame_thumbnail_" + std::to_string(id), [&](cairo_t* cr) {
        // The picture fills 50 to 150. The frame's opening, 37 to 91, becomes about 58 to 142
        // after scaling, so the picture's edges are tucked some 8 pixels under the frame and no
        // gap shows.
        cairo_rectangle(cr, 50, 50, t - 100, t - 100);
        VerticalGradient(cr, 50, t - 50, {{0, Hex(0x9FD8FF)}, {0.6, Hex(0xDDF2FF)}, {1, Hex(0xFFF1D6)}});
        cairo_fill(cr);
        cairo_move_to(cr, 50, t - 50);
        cairo_curve_to(cr, 80, 110, 110, 120, 150, 112);
        cairo_line_to(cr, 150, t - 50);
        cairo_close_path(cr);
        Set(cr, Hex(0x8CCF7A));
        cairo_fill(cr);
        cairo_arc(cr, 122, 82, 12, 0, 2 * Pi);
        Set(cr, Hex(0xFFD25A));
        cairo_fill(cr);
        // Only the frame is scaled, by 200 / 128 = 1.5625, so a frame surface must be 128 x 128 to
        // fit. It is painted last, over the picture. The surface stays the caller's to destroy.
        cairo_scale(cr, t / 128.0, t / 128.0);
        cairo_set_source_surface(cr, frame, 0, 0);
        cairo_paint(cr);
    });
}

void FramesSet() {
    // Frame 0 is read back from the output folder and just gets a thumbnail; the loop below draws
    // and saves the others.
    auto* shipped = cairo_image_surface_create_from_png((OutDir() + "/img_frame_0.png").c_str());
    FrameThumbnail(0, shipped);
    cairo_surface_destroy(shipped);
    for (const auto& f : Frames) {
        // The surface is made by hand because it serves twice: saved as the sprite, then used as
        // the source of the thumbnail. It must stay alive until FrameThumbnail() returns.
        auto* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 128, 128);
        auto* cr = cairo_create(s);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
        PaintFrame(cr, f);
        cairo_destroy(cr);
        // The border equals edge in PaintFrame(); change the two together, or the outline of the
        // opening would fall into a stretched slice.
        Save(s, "img_frame_" + std::to_string(f.id), Border(40, 40, 40, 40));
        FrameThumbnail(f.id, s);
        cairo_surface_destroy(s);
    }
}

// ---- tile-fix effects: a particle sprite, a thumbnail and a template per effect

enum class Shape {
    // The enumerators are used only to pick a case in PaintShape(). An effect's id is its row in
    // Efxs, so reordering these doesn't change any file name.
    Sparkle, Star, Heart, Bubble, Petal, Confetti, Snowflake, Leaf, Burst, Glitter, Rainbow, Flame,
    Drop, Butterfly, Feather, Note, Gem, Coin, Clover, Bolt, Puff, Moon, Ray, Magic
};

struct EfxLook {
    Shape shape;
    // Confetti, Rainbow and Puff paint with fixed colours of their own; for them this value still
    // sets the badge of the thumbnail and the tint of the glow.
    unsigned color;  // the sprite's main colour
    // Motion: particles in the burst, speed and lifetime ranges, size range, gravity (y, up positive),
    // the range of start angles, the spread angle and the colour it fades to.
    int count;
    // Each pair is a low and a high end, written to the template as a two-number array. The sign
    // of gravity sets the character: -900 makes drops fall fast, while 420 makes flames rise.
    double speed0, speed1, life0, life1, size0, size1, gravity, spin0, spin1, angle;
    // Written as #RRGGBBAA. The rows in the table end in 00, so the particles fade to transparent
    // as well as to another colour.
    const char* fade;
};

// Table order: the effect skins' ids.
const EfxLook Efxs[] = {
    {Shape::Sparkle, 0xFFF4C8, 28, 220, 520, 0.45, 0.8, 22, 44, -300, 0, 360, 180, "#FFC04000"},
    {Shape::Star, 0xFFD54A, 18, 260, 480, 0.6, 0.9, 34, 56, -500, -180, 180, 180, "#FFB02000"},
    {Shape::Heart, 0xFF5C8A, 14, 140, 300, 0.8, 1.2, 36, 60, 160, -30, 30, 120, "#FF90B000"},
    {Shape::Bubble, 0x7FD4FF, 16, 80, 220, 0.9, 1.4, 30, 70, 220, 0, 0, 180, "#C8F0FF00"},
    {Shape::Petal, 0xFF9EC4, 20, 160, 340, 0.9, 1.4, 26, 44, -160, -240, 240, 180, "#FFC8DC00"},
    {Shape::Confetti, 0x6A8BFF, 30, 300, 620, 0.7, 1.1, 18, 34, -700, -540, 540, 150, "#FFFFFF00"},
    {Shape::Snowflake, 0xE8F6FF, 16, 90, 240, 1.0, 1.5, 30, 54, -90, -90, 90, 180, "#FFFFFF00"},
    {Shape::Leaf, 0x6FBF4A, 16, 150, 320, 0.9, 1.3, 30, 50, -220, -300, 300, 160, "#D8E86000"},
    {Shape::Burst, 0xFF7A3C, 36, 360, 700, 0.4, 0.7, 14, 28, -200, 0, 0, 180, "#FFE08A00"},
    {Shape::Glitter, 0xF2E6FF, 40, 120, 420, 0.5, 0.9, 12, 26, -120, 0, 360, 180, "#D8B8FF00"},
    {Shape::Rainbow, 0xFF6B6B, 10, 180, 320, 0.7, 1.0, 50, 80, -250, -60, 60, 120, "#FFFFFF00"},
    {Shape::Flame, 0xFF8A1F, 22, 120, 300, 0.5, 0.8, 30, 52, 420, -20, 20, 60, "#FF300000"},
    {Shape::Drop, 0x4FA8F2, 20, 200, 380, 0.5, 0.8, 20, 34, -900, 0, 0, 140, "#A8D8FF00"},
    {Shape::Butterfly, 0xB36BFF, 8, 120, 240, 1.0, 1.5, 50, 70, 140, -40, 40, 180, "#FFB8F000"},
    {Shape::Feather, 0xFFFFFF, 12, 100, 220, 1.1, 1.6, 40, 64, -80, -120, 120, 180, "#E8E0FF00"},
    {Shape::Note, 0x5B43B5, 12, 160, 300, 0.8, 1.2, 38, 56, 120, -40, 40, 120, "#B8A8FF00"},
    {Shape::Gem, 0x2FD3C8, 16, 260, 480, 0.6, 0.9, 28, 46, -600, -200, 200, 180, "#C8FFF800"},
    {Shape::Coin, 0xFFC83A, 16, 280, 520, 0.6, 0.9, 30, 46, -800, -360, 360, 150, "#FFE8A000"},
    {Shape::Clover, 0x3DBE5A, 14, 160, 320, 0.8, 1.2, 32, 50, -200, -180, 180, 180, "#C8F0A000"},
    {Shape::Bolt, 0xFFE14A, 10, 380, 620, 0.35, 0.55, 40, 64, 0, -20, 20, 180, "#FFFFFF00"},
    {Shape::Puff, 0xD8D8E0, 12, 60, 160, 0.9, 1.4, 60, 110, 120, -40, 40, 180, "#FFFFFF00"},
    {Shape::Moon, 0xFFE9A8, 10, 140, 260, 0.9, 1.3, 40, 60, -100, -60, 60, 180, "#B8C4FF00"},
    {Shape::Ray, 0xFFD36A, 16, 420, 640, 0.3, 0.5, 40, 70, 0, 0, 0, 180, "#FFF8E000"},
    {Shape::Magic, 0xC77DFF, 30, 200, 460, 0.6, 1.0, 20, 40, -60, -360, 360, 180, "#80E8FF00"},
};

// The particle sprite, filling about `r` around (0, 0).
void PaintShape(cairo_t* cr, Shape shape, Rgba c, double r) {
    // Round caps and joins matter to the stroked shapes, such as the snowflake's arms. They stay
    // set on the context afterwards, so a caller that draws something else next should wrap the
    // call in a save and restore.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // There is no default case: a new enumerator without a case would give an empty sprite.
    switch (shape) {
        case Shape::Sparkle:
            Radial(cr, 0, 0, r, Hex(0xFFFFFF, 0.7), Hex(0xFFFFFF, 0));
            SparklePath(cr, r * 0.95);
            Set(cr, c);
            cairo_fill(cr);
            break;
        case Shape::Star:
            StarPath(cr, r);
            Glossy(cr, c, r);
            break;
        case Shape::Heart:
            HeartPath(cr, r * 0.95);
            Glossy(cr, c, r);
            break;
        case Shape::Bubble:
            cairo_arc(cr, 0, 0, r * 0.9, 0, 2 * Pi);
            Set(cr, Hex(0xFFFFFF, 0.15));
            cairo_fill_preserve(cr);
            Set(cr, c);
            cairo_set_line_width(cr, r * 0.12);
            cairo_stroke(cr);
            cairo_arc(cr, -r * 0.35, -r * 0.35, r * 0.2, 0, 2 * Pi);
            Set(cr, Hex(0xFFFFFF, 0.9));
            cairo_fill(cr);
            break;
        case Shape::Petal:
            // The squeeze applies only while the path is built. It is undone before Glossy(), or
            // the rim would be thinner at the sides than at the tips.
            cairo_save(cr);
            cairo_scale(cr, 0.7, 1);
            LeafPath(cr, r);
            cairo_restore(cr);
            Glossy(cr, c, r);
            break;
        case Shape::Confetti: {
            const unsigned colors[] = {0x6A8BFF, 0xFF5C8A, 0xFFD54A, 0x3DBE5A};
            // Four strips from 0.15 r to 0.95 r out from the centre, a quarter turn apart. The
            // extra 0.4 radians, about 23 degrees, tilts the group so that it doesn't look like a
            // plain cross.
            for (int i = 0; i < 4; ++i) {
                cairo_save(cr);
                cairo_rotate(cr, i * Pi / 2 + 0.4);
                cairo_rectangle(cr, r * 0.15, -r * 0.18, r * 0.8, r * 0.36);
                Set(cr, Hex(colors[i]));
                cairo_fill(cr);
                cairo_restore(cr);
            }
            break;
        }
        case Shape::Snowflake:
            Set(cr, c);
            cairo_set_line_width(cr, r * 0.14);
            // Draws one arm pointing up and repeats it every 60 degrees. The two twigs branch off
            // at 0.55 r and end at 0.8 r.
            for (int i = 0; i < 6; ++i) {
                cairo_save(cr);
                cairo_rotate(cr, i * Pi / 3);
                cairo_move_to(cr, 0, 0);
                cairo_line_to(cr, 0, -r);
                cairo_move_to(cr, 0, -r * 0.55);
                cairo_line_to(cr, r * 0.25, -r * 0.8);
                cairo_move_to(cr, 0, -r * 0.55);
                cairo_line_to(cr, -r * 0.25, -r * 0.8);
                cairo_stroke(cr);
                cairo_restore(cr);
            }
            cairo_set_source_rgba(cr, 0.55, 0.75, 0.95, 0.8);
            cairo_arc(cr, 0, 0, r * 0.14, 0, 2 * Pi);
            cairo_fill(cr);
            break;
        case Shape::Leaf:
            LeafPath(cr, r);
            Glossy(cr, c, r);
            cairo_move_to(cr, 0, -r * 0.8);
            cairo_line_to(cr, 0, r);
            Set(cr, Hex(0x2E6B22, 0.8));
            cairo_set_line_width(cr, r * 0.08);
            cairo_stroke(cr);
            break;
        case Shape::Burst:
            Radial(cr, 0, 0, r, c, Hex(0xFFE08A, 0));
            cairo_arc(cr, 0, 0, r * 0.3, 0, 2 * Pi);
            Set(cr, Hex(0xFFFFFF));
            cairo_fill(cr);
            break;
        case Shape::Glitter:
            // The large sparkle in the effect's colour comes first, then a white one at 0.6 of the
            // size, turned 45 degrees, on top.
            for (int i = 0; i < 2; ++i) {
                cairo_save(cr);
                cairo_rotate(cr, i * Pi / 4);
                SparklePath(cr, r * (i ? 0.6 : 1));
                Set(cr, i ? Hex(0xFFFFFF) : c);
                cairo_fill(cr);
                cairo_restore(cr);
            }
            break;
        case Shape::Rainbow: {
            const unsigned bands[] = {0xFF6B6B, 0xFFB84A, 0xFFE14A, 0x6BD46B, 0x5CA8FF, 0xA07BFF};
            cairo_set_line_width(cr, r * 0.13);
            for (int i = 0; i < 6; ++i) {
                // Radii go from 0.95 r down to 0.35 r in steps of 0.12 r. The line is 0.13 r wide,
                // slightly more than a step, so the bands touch without gaps. Pi to 2 Pi is the
                // upper half, and the centre sits below the middle to balance the arch in the
                // sprite.
                cairo_arc(cr, 0, r * 0.35, r * (0.95 - i * 0.12), Pi, 2 * Pi);
                Set(cr, Hex(bands[i]));
                cairo_stroke(cr);
            }
            break;
        }
        case Shape::Flame:
            cairo_save(cr);
            cairo_scale(cr, 1, -1);
            DropPath(cr, r);
            cairo_restore(cr);
            Glossy(cr, c, r);
            cairo_save(cr);
            cairo_translate(cr, 0, r * 0.25);
            cairo_scale(cr, 0.5, -0.5);
            DropPath(cr, r);
            cairo_restore(cr);
            Set(cr, Hex(0xFFE14A));
            cairo_fill(cr);
            break;
        case Shape::Drop:
            DropPath(cr, r);
            Glossy(cr, c, r);
            break;
        case Shape::Butterfly:
            // Both wings go into one path, the left one mirrored by the scale of -1. Glossy() then
            // shades and outlines them together.
            for (int side : {-1, 1}) {
                cairo_save(cr);
                cairo_scale(cr, side, 1);
                cairo_move_to(cr, 0, 0);
                cairo_curve_to(cr, r * 0.9, -r * 1.1, r * 1.1, -r * 0.1, r * 0.2, 0);
                cairo_curve_to(cr, r * 0.9, r * 0.2, r * 0.7, r * 0.9, 0, r * 0.2);
                cairo_close_path(cr);
                cairo_restore(cr);
            }
            Glossy(cr, c, r);
            cairo_move_to(cr, 0, -r * 0.4);
            cairo_line_to(cr, 0, r * 0.5);
            Set(cr, Hex(0x3B2C5E));
            cairo_set_line_width(cr, r * 0.12);
            cairo_stroke(cr);
            break;
        case Shape::Feather:
            cairo_save(cr);
            // Turned first and squeezed second, so the squeeze acts across the leaf's own axis. In
            // the other order the shape would be skewed.
            cairo_rotate(cr, 0.6);
            cairo_scale(cr, 0.45, 1);
            LeafPath(cr, r);
            cairo_restore(cr);
            Set(cr, c);
            cairo_fill_preserve(cr);
            Set(cr, Hex(0xB8A8E0, 0.9));
            cairo_set_line_width(cr, r * 0.05);
            cairo_stroke(cr);
            break;
        case Shape::Note:
            Set(cr, c);
            cairo_arc(cr, -r * 0.35, r * 0.55, r * 0.3, 0, 2 * Pi);
            cairo_fill(cr);
            // The stem ends at 0.55 r, the height of the head's centre, and overlaps the head
            // slightly at its right side so the parts look joined. The flag below starts at -0.02
            // r, the middle of the stem.
            cairo_rectangle(cr, -r * 0.1, -r * 0.85, r * 0.16, r * 1.4);
            cairo_fill(cr);
            cairo_move_to(cr, -r * 0.02, -r * 0.85);
            cairo_curve_to(cr, r * 0.5, -r * 0.7, r * 0.7, -r * 0.3, r * 0.45, -r * 0.05);
            cairo_set_line_width(cr, r * 0.16);
            cairo_stroke(cr);
            break;
        case Shape::Gem:
            cairo_move_to(cr, -r * 0.9, -r * 0.25);
            cairo_line_to(cr, -r * 0.45, -r * 0.8);
            cairo_line_to(cr, r * 0.45, -r * 0.8);
            cairo_line_to(cr, r * 0.9, -r * 0.25);
            cairo_line_to(cr, 0, r * 0.95);
            cairo_close_path(cr);
            Glossy(cr, c, r);
            cairo_move_to(cr, -r * 0.9, -r * 0.25);
            cairo_line_to(cr, r * 0.9, -r * 0.25);
            Set(cr, Hex(0xFFFFFF, 0.6));
            cairo_set_line_width(cr, r * 0.06);
            cairo_stroke(cr);
            break;
        case Shape::Coin:
            cairo_arc(cr, 0, 0, r * 0.9, 0, 2 * Pi);
            Glossy(cr, c, r);
            cairo_arc(cr, 0, 0, r * 0.62, 0, 2 * Pi);
            Set(cr, Hex(0xC8921E, 0.8));
            cairo_set_line_width(cr, r * 0.1);
            cairo_stroke(cr);
            StarPath(cr, r * 0.35);
            Set(cr, Hex(0xFFF6C8));
            cairo_fill(cr);
            break;
        case Shape::Clover:
            // The hearts' tips meet near the centre: each is moved out by 0.42 r and its tip
            // reaches 0.9 * 0.45 r = 0.405 r back. They build up one path, so a single gradient
            // lights the whole clover rather than each leaf.
            for (int i = 0; i < 4; ++i) {
                cairo_save(cr);
                cairo_rotate(cr, i * Pi / 2 + Pi / 4);
                cairo_translate(cr, 0, -r * 0.42);
                HeartPath(cr, r * 0.45);
                cairo_restore(cr);
            }
            Glossy(cr, c, r);
            break;
        case Shape::Bolt:
            cairo_move_to(cr, r * 0.2, -r);
            cairo_line_to(cr, -r * 0.55, r * 0.1);
            cairo_line_to(cr, -r * 0.05, r * 0.1);
            cairo_line_to(cr, -r * 0.25, r);
            cairo_line_to(cr, r * 0.55, -r * 0.15);
            cairo_line_to(cr, r * 0.05, -r * 0.15);
            cairo_close_path(cr);
            Glossy(cr, c, r);
            break;
        case Shape::Puff:
            for (auto [x, y, s] : {std::tuple{-0.35, 0.1, 0.5}, {0.3, 0.15, 0.48}, {0.0, -0.25, 0.55}})
                Radial(cr, x * r, y * r, s * r * 1.2, Hex(0xFFFFFF, 0.85), Hex(0xD8D8E0, 0));
            break;
        case Shape::Moon:
            cairo_arc(cr, 0, 0, r * 0.85, 0, 2 * Pi);
            cairo_new_sub_path(cr);
            cairo_arc_negative(cr, r * 0.38, -r * 0.22, r * 0.7, 2 * Pi, 0);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            Set(cr, c);
            cairo_fill(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            break;
        case Shape::Ray:
            Radial(cr, 0, 0, r * 0.5, Hex(0xFFFFFF), Hex(0xFFD36A, 0));
            // Eight spikes start at 0.3 r, inside the soft core of 0.5 r, so their flat inner ends
            // lie within the glow.
            for (int i = 0; i < 8; ++i) {
                cairo_save(cr);
                cairo_rotate(cr, i * Pi / 4);
                cairo_move_to(cr, -r * 0.07, -r * 0.3);
                cairo_line_to(cr, 0, -r);
                cairo_line_to(cr, r * 0.07, -r * 0.3);
                cairo_close_path(cr);
                Set(cr, c);
                cairo_fill(cr);
                cairo_restore(cr);
            }
            break;
        case Shape::Magic:
            Radial(cr, 0, 0, r, Hex(0x80E8FF, 0.6), Hex(0x80E8FF, 0));
            // With 4 points and an inner radius of 0.3 the star helper gives a narrow four-pointed
            // twinkle; the white one at half the size forms its bright heart.
            StarPath(cr, r * 0.8, 4, 0.3);
            Set(cr, c);
            cairo_fill(cr);
            StarPath(cr, r * 0.4, 4, 0.3);
            Set(cr, Hex(0xFFFFFF));
            cairo_fill(cr);
            break;
    }
}

std::string Color8(const char* hex6or8) {
    std::string s = hex6or8;
    // Seven characters means #RRGGBB, which becomes opaque: "#FFC040" turns into "#FFC040FF".
    // Other lengths pass through unchanged.
    return s.size() == 7 ? s + "FF" : s;
}

void WriteEffectTemplate(int id, const EfxLook& e) {
    const std::string name = "Fx_Pexmo_Pieces_" + std::to_string(id);
    // Must match the name EffectsSet() gives the sprite; the template refers to it only by this
    // string.
    const std::string sprite = "fx_piece_" + std::to_string(id);
    // In these nested braces a list whose entries are all pairs starting with a string becomes a
    // JSON object; other lists become arrays. So {0, e.count} is an array, not a key and value.
    // The ordered type keeps keys as written, so the files stay easy to compare.
    nlohmann::ordered_json pieces = {
        {"type", "ParticleSystem"}, {"duration", 0.2}, {"loop", false}, {"playOnAwake", true},
        {"startLifetime", {e.life0, e.life1}}, {"startSpeed", {e.speed0, e.speed1}},
        {"startSize", {e.size0, e.size1}}, {"startRotation", {e.spin0, e.spin1}}, {"startColor", "#FFFFFFFF"},
        {"maxParticles", e.count * 2}, {"gravity", {0, e.gravity, 0}}, {"seed", 11 + id * 13},
        {"rateOverTime", 0}, {"bursts", {{0, e.count}}}, {"shapeRadius", 50}, {"shapeAngle", e.angle},
        {"sizeOverLifetime", {{0, 0.4}, {0.2, 1}, {1, 0.2}}},
        {"colorOverLifetime", {{0, "#FFFFFFFF"}, {0.7, "#FFFFFFE0"}, {1, Color8(e.fade)}}}};
    // One particle that stays in place, with a start size of 240. Read as factors of that, 0.6 and
    // 1.2 take it from 144 to 288 while its alpha goes from C0, about 75 percent, to nothing.
    nlohmann::ordered_json glow = {
        {"type", "ParticleSystem"}, {"duration", 0.1}, {"loop", false}, {"playOnAwake", true},
        {"startLifetime", 0.35}, {"startSpeed", 0}, {"startSize", 240}, {"maxParticles", 1},
        {"seed", 3}, {"rateOverTime", 0}, {"bursts", {{0, 1}}}, {"sizeOverLifetime", {{0, 0.6}, {1, 1.2}}},
        {"colorOverLifetime", {{0, "#FFFFFFC0"}, {1, "#FFFFFF00"}}}};
    // The text takes 9 characters and the terminator: 0x2FD3C8 gives "#2FD3C8A0". The zero padding
    // keeps a colour with leading zeros at six digits, so the alpha stays in its place.
    char tint[16];
    std::snprintf(tint, sizeof tint, "#%06XA0", e.color);
    // The root holds two children, Glow listed before Pieces. In each, a disabled Image carries
    // the sprite's name and tint, and the particle system next to it carries the motion; the
    // system itself names no sprite.
    nlohmann::ordered_json view = {
        {"name", name},
        {"rect", {{"sizeDelta", {0, 0}}}},
        {"components", nlohmann::ordered_json::array()},
        {"children",
         {{{"name", "Glow"},
           {"rect", {{"sizeDelta", {0, 0}}}},
           {"components",
            {{{"type", "Image"}, {"sprite", "fx_spark"}, {"color", tint}, {"raycastTarget", false}, {"enabled", false}},
             glow}}},
          {{"name", "Pieces"},
           {"rect", {{"sizeDelta", {0, 0}}}},
           {"components",
            {{{"type", "Image"}, {"sprite", sprite}, {"color", "#FFFFFFFF"}, {"raycastTarget", false}, {"enabled", false}},
             pieces}}}}}};
    const std::string views = OutDir() + "/../views";
    // Does nothing if the folder exists; if it can't be created, this form throws and the run
    // stops before the file is written.
    std::filesystem::create_directories(views);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    // An existing template of the same name is replaced.
    std::ofstream(views + "/" + name + ".json") << view.dump(2) << "\n";
    std::printf("%s/%s.json\n", views.c_str(), name.c_str());
}

void EffectsSet() {
    for (int id = 0; id < static_cast<int>(std::size(Efxs)); ++id) {
        const EfxLook& e = Efxs[id];
        Draw(64, 64, "fx_piece_" + std::to_string(id), [&](cairo_t* cr) {
            // A radius of 28 around the centre of a 64-pixel sprite leaves 4 pixels on each side
            // for rims and for shapes that reach slightly past r.
            cairo_translate(cr, 32, 32);
            PaintShape(cr, e.shape, Hex(e.color), 28);
        });
        Draw(200, 200, "img_efx_thumbnail_" + std::to_string(id), [&](cairo_t* cr) {
            // A round badge in a deep tint of the effect's colour, the particle large in the middle and a few
            // small ones flying off.
            Rgba c = Hex(e.color);
            // Pulling the colour 70 percent towards dark violet gives pale effects, such as the
            // white feather, a background they stand out from.
            Rgba deep = Mix(c, Hex(0x2E1F6E), 0.7);
            cairo_arc(cr, 100, 100, 92, 0, 2 * Pi);
            // The inner circle sits up and to the left of the badge's centre, so the light appears
            // to come from there.
            auto* p = cairo_pattern_create_radial(80, 70, 10, 100, 100, 96);
            Stop(p, 0, Mix(deep, Hex(0xFFFFFF), 0.25));
            Stop(p, 1, deep);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            Radial(cr, 100, 100, 80, Hex(e.color, 0.35), Hex(e.color, 0));
            Lcg rnd{static_cast<unsigned>(id * 101 + 7)};
            for (int i = 0; i < 6; ++i) {
                // One copy every 60 degrees, shifted by up to 0.3 radians, about 17 degrees.
                // Neighbours can come closer but can't change places.
                double a = i * Pi / 3 + rnd.Range(-0.3, 0.3);
                cairo_save(cr);
                cairo_translate(cr, 100 + 62 * std::cos(a), 100 + 62 * std::sin(a));
                cairo_rotate(cr, rnd.Range(-0.6, 0.6));
                // Sizes run from 10 to 16 at a distance of 62, so the copies reach about 78 and
                // stay inside the badge of 92. On the inner side they stop near 46, clear of the
                // large particle of radius 40.
                PaintShape(cr, e.shape, c, rnd.Range(10, 16));
                cairo_restore(cr);
            }
            cairo_save(cr);
            cairo_translate(cr, 100, 100);
            PaintShape(cr, e.shape, c, 40);
            cairo_restore(cr);
            // Drawn last so that the rim lies over everything: 5 wide at radius 91 it covers 88.5
            // to 93.5 and hides the disc's edge at 92.
            cairo_arc(cr, 100, 100, 91, 0, 2 * Pi);
            Set(cr, Hex(0xFFFFFF, 0.85));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        });
        WriteEffectTemplate(id, e);
    }
}

// ---- the reward popup

void RewardPopupArt() {
    Draw(1080, 720, "img_confetti", [](cairo_t* cr) {
        const unsigned colors[] = {0xFF5C8A, 0xFFD54A, 0x6A8BFF, 0x3DBE5A, 0xFF9A3C, 0xB36BFF, 0x2FD3C8};
        Lcg rnd{424242};
        for (int i = 0; i < 150; ++i) {
            double x = rnd.Range(0, 1080), y = rnd.Range(0, 720);
            // Denser near the top and the sides, clear over the middle where the reward sits.
            double dx = (x - 540) / 540, dy = (y - 420) / 300;
            // Skips an ellipse around (540, 420) with half axes of about 362 and 201. A piece at
            // (540, 300) gives 0.16 and is dropped; one at (540, 100) gives about 1.14 and stays.
            // The test comes before cairo_save, so a skipped piece leaves no unmatched save, and
            // fewer than 150 may be drawn.
            if (dx * dx + dy * dy < 0.45) continue;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, rnd.Range(0, 2 * Pi));
            // Colours repeat every 7 pieces and shapes every 3, so 21 pieces in a row would go
            // through each combination once.
            Set(cr, Hex(colors[i % 7], rnd.Range(0.75, 1)));
            switch (i % 3) {
                case 0:
                    cairo_rectangle(cr, -9, -4, 18, 8);
                    break;
                case 1:
                    cairo_arc(cr, 0, 0, 5.5, 0, 2 * Pi);
                    break;
                // The streamer is an open curve and must be stroked, not filled. It therefore
                // restores the context itself and continues with the next piece, passing over the
                // shared fill and restore below the switch.
                default:
                    cairo_move_to(cr, -12, 0);
                    cairo_curve_to(cr, -6, -8, 6, 8, 12, 0);
                    cairo_set_line_width(cr, 4);
                    cairo_stroke(cr);
                    cairo_restore(cr);
                    continue;
            }
            cairo_fill(cr);
            cairo_restore(cr);
        }
    });
    Draw(540, 540, "img_firework", [](cairo_t* cr) {
        struct Burst {
            // The centre and the reach of the longest spokes; thicknesses and dots scale with r,
            // so small bursts are exact miniatures of the big one.
            double x, y, r;
            unsigned c;
        } bursts[] = {{270, 250, 190, 0xFFD54A}, {110, 130, 90, 0xFF5C8A}, {440, 140, 100, 0x7FD4FF},
                      {90, 420, 70, 0xB36BFF}, {460, 430, 80, 0x3DBE5A}};
        for (auto& b : bursts) {
            Radial(cr, b.x, b.y, b.r * 0.6, Hex(b.c, 0.35), Hex(b.c, 0));
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            for (int i = 0; i < 16; ++i) {
                double a = i * Pi / 8;
                // Sixteen spokes, the odd ones 0.8 as long. For r = 190 they start at 57 and end
                // at 190 or 152, with a white dot just past each end at 1.08 times that length.
                double r0 = b.r * 0.3, r1 = b.r * (i % 2 ? 0.8 : 1);
                cairo_move_to(cr, b.x + r0 * std::cos(a), b.y + r0 * std::sin(a));
                cairo_line_to(cr, b.x + r1 * std::cos(a), b.y + r1 * std::sin(a));
                Set(cr, Hex(b.c, 0.9));
                cairo_set_line_width(cr, b.r * 0.05);
                cairo_stroke(cr);
                cairo_arc(cr, b.x + r1 * 1.08 * std::cos(a), b.y + r1 * 1.08 * std::sin(a), b.r * 0.035, 0, 2 * Pi);
                Set(cr, Hex(0xFFFFFF, 0.95));
                cairo_fill(cr);
            }
        }
    });
    Draw(512, 512, "img_light_rays", [](cairo_t* cr) {
        auto* p = cairo_pattern_create_radial(256, 256, 20, 256, 256, 256);
        Stop(p, 0, Hex(0xFFF3B0, 0.95));
        Stop(p, 0.5, Hex(0xFFE27A, 0.45));
        Stop(p, 1, Hex(0xFFE27A, 0));
        // All the wedges go into one path and are filled together with the one gradient. Each is
        // 0.18 radians wide, about 10 degrees out of every 22.5, so the gaps are a little wider
        // than the rays.
        for (int i = 0; i < 16; ++i) {
            double a = i * Pi / 8;
            cairo_move_to(cr, 256, 256);
            cairo_arc(cr, 256, 256, 256, a - 0.09, a + 0.09);
            cairo_close_path(cr);
        }
        cairo_set_source(cr, p);
        cairo_fill(cr);
        Radial(cr, 256, 256, 150, Hex(0xFFFFFF, 0.55), Hex(0xFFFFFF, 0));
        cairo_pattern_destroy(p);
    });
    Draw(900, 220, "img_reward_ribbon", [](cairo_t* cr) {
        // Two folded tails behind a wide band with a gloss and stitched edges.
        for (int side : {-1, 1}) {
            // For the left tail x is 20, the inner end 150 and the notch 80; on the right they are
            // 880, 750 and 820. The inner ends lie under the band, which spans 110 to 790, and the
            // tails hang 20 pixels below it.
            double x = side < 0 ? 20 : 880;
            cairo_move_to(cr, x, 70);
            cairo_line_to(cr, 450 + side * 300, 70);
            cairo_line_to(cr, 450 + side * 300, 190);
            cairo_line_to(cr, x, 190);
            cairo_line_to(cr, x + side * -60, 130);
            cairo_close_path(cr);
            Set(cr, Hex(0xC23A5C));
            cairo_fill(cr);
        }
        // The shadow comes after the tails and before the band, so it also falls on the tails and
        // sets them behind.
        SoftShadow(
            cr, 900, 220, [](cairo_t* c) { RoundRect(c, 110, 30, 680, 140, 26); }, Hex(0x5A0F24, 0.5), 6, 6);
        RoundRect(cr, 110, 30, 680, 140, 26);
        VerticalGradient(cr, 30, 170, {{0, Hex(0xFF7A9A)}, {0.5, Hex(0xF04A72)}, {1, Hex(0xD23560)}});
        cairo_fill(cr);
        RoundRect(cr, 126, 44, 648, 112, 18);
        // Ten pixels on, eight off. cairo copies the dash array, so the temporary vector may go
        // away at the end of the statement.
        cairo_set_dash(cr, std::vector<double>{10, 8}.data(), 2, 0);
        Set(cr, Hex(0xFFFFFF, 0.55));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // A count of 0 turns dashing off and needs no array; without this, later strokes on the
        // context would be dashed too.
        cairo_set_dash(cr, nullptr, 0, 0);
        RoundRect(cr, 130, 40, 640, 40, 20);
        Set(cr, Hex(0xFFFFFF, 0.22));
        cairo_fill(cr);
    });
    Draw(320, 320, "img_reward_hint", [](cairo_t* cr) {
        // A glowing light bulb: the hint.
        Radial(cr, 160, 140, 150, Hex(0xFFF3B0, 0.7), Hex(0xFFF3B0, 0));
        // The outline climbs from the left of the neck to (78, 112), exactly where the arc around
        // (160, 112) with radius 82 begins, and comes down mirrored on the right. Moving the arc
        // means moving both curve ends, or cairo adds straight joins.
        cairo_move_to(cr, 118, 205);
        cairo_curve_to(cr, 118, 170, 78, 150, 78, 112);
        cairo_arc(cr, 160, 112, 82, Pi, 2 * Pi);
        cairo_curve_to(cr, 242, 150, 202, 170, 202, 205);
        cairo_close_path(cr);
        auto* p = cairo_pattern_create_radial(135, 85, 10, 160, 120, 110);
        Stop(p, 0, Hex(0xFFFFFF));
        Stop(p, 0.35, Hex(0xFFE97A));
        Stop(p, 1, Hex(0xF5B82E));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        Set(cr, Hex(0xC8861E));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        // Three rings of the socket, 18 high with gaps of 4, the middle one darker. They run from
        // 114 to 206, slightly wider than the neck at 118 to 202.
        for (int i = 0; i < 3; ++i) {
            RoundRect(cr, 114, 210 + i * 22, 92, 18, 9);
            Set(cr, i % 2 ? Hex(0x8A90A8) : Hex(0xB8BED4));
            cairo_fill(cr);
        }
        cairo_move_to(cr, 140, 200);
        cairo_line_to(cr, 140, 150);
        cairo_line_to(cr, 160, 170);
        cairo_line_to(cr, 180, 150);
        cairo_line_to(cr, 180, 200);
        Set(cr, Hex(0xE0902A));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_arc(cr, 130, 85, 16, 0, 2 * Pi);
        Set(cr, Hex(0xFFFFFF, 0.8));
        cairo_fill(cr);
    });
}

// ---- the theme screen

void ThemeScreenArt() {
    Draw(
        120, 120, "img_theme_tabs_bg",
        [](cairo_t* cr) {
            // The corner curves end at 4 + 50 = 54, which is the border below. Only the straight
            // 12 pixels between are stretched, so the corners stay round at any size.
            RoundRect(cr, 4, 4, 112, 112, 50);
            Set(cr, Hex(0xEDE7FA));
            cairo_fill(cr);
        },
        Border(54, 54, 54, 54));
    Draw(
        120, 100, "img_theme_tab_marker",
        [](cairo_t* cr) {
            SoftShadow(
                cr, 120, 100, [](cairo_t* c) { RoundRect(c, 6, 6, 108, 86, 43); }, Hex(0x3B2C5E, 0.3), 3, 2);
            // The radius is half the height of 86, so both ends are full half circles. They end at
            // 6 + 43 = 49 from the left and right, just inside the side borders of 50.
            RoundRect(cr, 6, 6, 108, 86, 43);
            VerticalGradient(cr, 6, 92, {{0, Hex(0xFFFFFF)}, {1, Hex(0xF4EFFF)}});
            cairo_fill(cr);
        },
        Border(50, 46, 50, 46));
    Draw(960, 80, "img_theme_fade", [](cairo_t* cr) {
        // Both stops are white and only the alpha changes, so the fade doesn't turn grey halfway.
        VerticalGradient(cr, 0, 80, {{0, Hex(0xFFFFFF, 0)}, {1, Hex(0xFFFFFF, 1)}});
        cairo_paint(cr);
    });
    Draw(
        120, 120, "img_cell_bg",
        [](cairo_t* cr) {
            SoftShadow(
                cr, 120, 120, [](cairo_t* c) { RoundRect(c, 8, 8, 104, 104, 28); }, Hex(0x3B2C5E, 0.28), 4, 3);
            // Corners end at 8 + 28 = 36; the border of 44 leaves room for the shadow's soft edge,
            // so that isn't stretched at the corners either.
            RoundRect(cr, 8, 8, 104, 104, 28);
            VerticalGradient(cr, 8, 112, {{0, Hex(0xFFFFFF)}, {1, Hex(0xF6F2FF)}});
            cairo_fill(cr);
        },
        Border(44, 44, 44, 44));
    Draw(64, 64, "img_cell_select", [](cairo_t* cr) {
        cairo_arc(cr, 32, 32, 28, 0, 2 * Pi);
        VerticalGradient(cr, 4, 60, {{0, Hex(0x7BE08E)}, {1, Hex(0x2FB35A)}});
        cairo_fill_preserve(cr);
        Set(cr, Hex(0xFFFFFF));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // The tick is stroked in the white still set from the ring; setting another source in
        // between would recolour it.
        cairo_move_to(cr, 19, 33);
        cairo_line_to(cr, 28, 42);
        cairo_line_to(cr, 45, 23);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
    });
    Draw(64, 64, "img_cell_unselect", [](cairo_t* cr) {
        // With its line this circle reaches 28.5, close to the 30 of the selected mark, so the two
        // look the same size when they swap.
        cairo_arc(cr, 32, 32, 26, 0, 2 * Pi);
        Set(cr, Hex(0xFFFFFF, 0.9));
        cairo_fill_preserve(cr);
        Set(cr, Hex(0xC9BFE0));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    });
    Draw(120, 120, "img_cell_lock", [](cairo_t* cr) {
        cairo_arc(cr, 60, 60, 56, 0, 2 * Pi);
        Set(cr, Hex(0x1E1733, 0.55));
        cairo_fill(cr);
        // The arc runs from the left over the top to the right and carries on down as the right
        // leg; the left leg needs its own piece. Both legs end at 58, and the body drawn
        // afterwards starts at 56 and covers their ends.
        cairo_arc(cr, 60, 50, 18, Pi, 2 * Pi);
        cairo_line_to(cr, 78, 58);
        cairo_move_to(cr, 42, 58);
        cairo_line_to(cr, 42, 50);
        Set(cr, Hex(0xFFFFFF));
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        RoundRect(cr, 32, 56, 56, 40, 9);
        VerticalGradient(cr, 56, 96, {{0, Hex(0xFFE27A)}, {1, Hex(0xE8A830)}});
        cairo_fill(cr);
        // The round hole and the slot are filled as one path. Both run the same way round, so the
        // part where they overlap is filled rather than left open.
        cairo_arc(cr, 60, 72, 5, 0, 2 * Pi);
        cairo_rectangle(cr, 58, 72, 4, 12);
        Set(cr, Hex(0x8A5A10));
        cairo_fill(cr);
    });
    Draw(
        120, 60, "img_cell_lock_band",
        [](cairo_t* cr) {
            // Corners end at 2 + 28 = 30, the side border, so the band can be stretched to the
            // width of a cell with its round ends intact.
            RoundRect(cr, 2, 2, 116, 56, 28);
            Set(cr, Hex(0x3B2C5E, 0.82));
            cairo_fill(cr);
        },
        Border(30, 28, 30, 28));
}

}  // namespace

// The first two calls read img_bg_0.png and img_frame_0.png from the output folder, so those must
// exist by now. None of the five reads what another one draws, so their order among themselves is
// free.
ARTGEN_SET(Themes) {
    BoardsSet();
    FramesSet();
    EffectsSet();
    RewardPopupArt();
    ThemeScreenArt();
}
