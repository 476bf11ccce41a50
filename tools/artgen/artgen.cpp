// artgen: the game's art, drawn with cairo. Every sprite is drawn from numbers alone, so a run always
// writes the same files. Nine-sliced sprites get a side file with their border. Art sets live in this
// folder's files, each registered with ARTGEN_SET.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ArtKit.h"

using namespace artgen;

namespace {

// ---- backgrounds and frames

void BoardBackground() {
    const int w = 540, h = 960;
    // Painters run inside Draw, which hands them the cairo context. They have to be called before
    // Draw returns, because several painters in this file hold references to locals of the calling
    // function.
    Draw(w, h, "img_bg_0", [&](cairo_t* cr) {
        // VerticalGradient leaves its gradient as the current source, so the paint or fill that
        // follows uses it. Stops run from 0 at the first y to 1 at the second: with h = 960 the
        // middle stop at 0.45 lands on y = 432.
        VerticalGradient(cr, 0, h, {{0, Hex(0xC9D6FF)}, {0.45, Hex(0xE2D4F5)}, {1, Hex(0xFFE3D3)}});
        cairo_paint(cr);
        // Soft light blobs, fixed places.
        struct Blob {
            double x, y, r, a;
            unsigned c;
        } blobs[] = {{80, 140, 170, 0.35, 0xFFFFFF},
                     {470, 300, 140, 0.25, 0xFFF1FA},
                     {120, 690, 200, 0.22, 0xFFFFFF},
                     {460, 860, 180, 0.30, 0xFFF6E8},
                     {300, 470, 260, 0.12, 0xFFFFFF}};
        // Each blob is painted over the whole canvas without a clip. That works because a cairo
        // gradient carries its last stop on past the outer circle, and here that stop has alpha 0,
        // so pixels beyond b.r stay as they were. Blobs overlap and add up in array order.
        for (auto& b : blobs) {
            auto* p = cairo_pattern_create_radial(b.x, b.y, 0, b.x, b.y, b.r);
            Stop(p, 0, Hex(b.c, b.a));
            Stop(p, 1, Hex(b.c, 0));
            cairo_set_source(cr, p);
            cairo_paint(cr);
            // The context took its own reference in cairo_set_source, so this drops the one from
            // creation; without it a pattern would leak per blob.
            cairo_pattern_destroy(p);
        }
        // Sparkles.
        struct Spark {
            double x, y, s;
        } sparks[] = {{60, 420, 5}, {500, 120, 4}, {420, 560, 3}, {150, 880, 4}, {260, 60, 3}, {510, 720, 5}};
        // A four-pointed star made of four curves. Both control points of a curve sit on the
        // centre, which pulls the sides inward and leaves thin tips 3 * s away. The spark at (60,
        // 420) with s = 5 reaches from x = 45 to 75 and from y = 405 to 435.
        for (auto& s : sparks) {
            Set(cr, Hex(0xFFFFFF, 0.8));
            cairo_move_to(cr, s.x, s.y - 3 * s.s);
            cairo_curve_to(cr, s.x, s.y, s.x, s.y, s.x + 3 * s.s, s.y);
            cairo_curve_to(cr, s.x, s.y, s.x, s.y, s.x, s.y + 3 * s.s);
            cairo_curve_to(cr, s.x, s.y, s.x, s.y, s.x - 3 * s.s, s.y);
            cairo_curve_to(cr, s.x, s.y, s.x, s.y, s.x, s.y - 3 * s.s);
            cairo_fill(cr);
        }
    });
}

// Draws two sprites that share a size but not their numbers: the frame itself, and a separate soft
// shadow that can be laid under the board.
void PhotoFrame() {
    // A white rounded frame with a thin gold inner line; the middle is empty (the board shows through).
    const int n = 128, edge = 44;
    // The nine-slice border has to hold the whole corner, or scaling would bend it. Here the
    // corner curve ends at 2 + 30 = 32, inside the border of 44 - 4 = 40, and the stretched middle
    // is the 48 pixels left over.
    Draw(
        n, n, "img_frame_0",
        [&](cairo_t* cr) {
            RoundRect(cr, 2, 2, n - 4, n - 4, 30);
            VerticalGradient(cr, 0, n, {{0, Hex(0xFFFFFF)}, {1, Hex(0xF3EEF8)}});
            cairo_fill(cr);
            // cairo_fill used up the path, so the same outline is built again for the rim.
            RoundRect(cr, 2, 2, n - 4, n - 4, 30);
            Set(cr, Hex(0xD9CFE8));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            // With edge = 44 the gold line runs at 36 from each side, in a square of 128 - 72 =
            // 56. Its width of 3 covers 34.5 to 37.5, so the hole cut at 40 does not touch it.
            RoundRect(cr, edge - 8, edge - 8, n - 2 * (edge - 8), n - 2 * (edge - 8), 8);
            Set(cr, Hex(0xE7C98B));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            // CLEAR erases to transparent inside the filled path instead of painting. This must
            // come last: the operator stays set, so later drawing in this painter would erase too.
            // The hole of 48 pixels starting at 40 is exactly the stretched middle of the
            // nine-slice.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_rectangle(cr, edge - 4, edge - 4, n - 2 * (edge - 4), n - 2 * (edge - 4));
            cairo_fill(cr);
        },
        Border(edge - 4, edge - 4, edge - 4, edge - 4));
    const int m = 128;
    Draw(
        m, m, "img_board_shadow",
        [&](cairo_t* cr) {
            // Only the shadow is drawn here, with no body over it, unlike the other sprites that
            // call SoftShadow.
            SoftShadow(
                cr, m, m, [&](cairo_t* c) { RoundRect(c, 24, 24, m - 48, m - 48, 24); }, Hex(0x3B2C5E, 0.45),
                9, 6);
        },
        Border(44, 44, 44, 44));
}

// ---- bars and boxes

void Bars() {
    Draw(
        96, 96, "img_header_bg",
        [](cairo_t* cr) {
            // The shadow gets the same outline as the body below and must be drawn first so that
            // the body covers it. The outline is written twice, here and in the next RoundRect, so
            // a change to one needs the same change in the other.
            SoftShadow(
                cr, 96, 96, [](cairo_t* c) { RoundRect(c, 8, 6, 80, 78, 34); }, Hex(0x4A3B7A, 0.25), 4, 3);
            RoundRect(cr, 8, 6, 80, 78, 34);
            VerticalGradient(cr, 6, 84, {{0, Hex(0xFFFFFF, 0.96)}, {1, Hex(0xF6F1FF, 0.92)}});
            cairo_fill(cr);
        },
        Border(44, 44, 44, 44));
    // The radius of 48 needs a wide border: the left corner ends at 10 + 48 = 58, just inside 60.
    // That leaves 128 - 120 = 8 pixels in the middle to stretch, so a larger radius would also
    // need a larger sprite.
    Draw(
        128, 128, "img_toolbar_bg",
        [](cairo_t* cr) {
            SoftShadow(
                cr, 128, 128, [](cairo_t* c) { RoundRect(c, 10, 12, 108, 104, 48); }, Hex(0x4A3B7A, 0.28), 6,
                4);
            RoundRect(cr, 10, 12, 108, 104, 48);
            VerticalGradient(cr, 12, 116, {{0, Hex(0xFFFFFF, 0.95)}, {1, Hex(0xEEE6FB, 0.95)}});
            cairo_fill(cr);
        },
        Border(60, 60, 60, 60));
    Draw(
        96, 64, "img_coin_bar",
        [](cairo_t* cr) {
            // The radius is half the height of 56, so the ends are full half circles. They finish
            // at 2 + 28 = 30, inside the side border of 32.
            RoundRect(cr, 2, 4, 92, 56, 28);
            VerticalGradient(cr, 4, 60, {{0, Hex(0x6B4FB8)}, {1, Hex(0x4F3795)}});
            cairo_fill(cr);
            // A faint highlight over the upper half, inset by 2 pixels, with its own radius of
            // half its height so that it follows the round ends.
            RoundRect(cr, 4, 6, 88, 26, 13);
            Set(cr, Hex(0xFFFFFF, 0.12));
            cairo_fill(cr);
        },
        Border(32, 30, 32, 30));
    Draw(
        96, 96, "img_guide_box",
        [](cairo_t* cr) {
            RoundRect(cr, 4, 4, 88, 88, 28);
            Set(cr, Hex(0x3B2C5E, 0.82));
            cairo_fill(cr);
        },
        Border(36, 36, 36, 36));
    // A plain white square with no border given, so it gets no nine-slice data.
    Draw(8, 8, "ic_point_white", [](cairo_t* cr) {
        Set(cr, Hex(0xFFFFFF));
        cairo_paint(cr);
    });
}

// ---- buttons

void ButtonBackgrounds() {
    const int n = 168;
    // Shared recipe for the round button backgrounds; callers choose only the name and colours.
    // The disc of radius 70 in a 168 pixel sprite leaves 14 pixels around it for the shadow.
    auto round = [&](const char* name, Rgba top, Rgba bottom, Rgba rim, Rgba shadow) {
        Draw(n, n, name, [&](cairo_t* cr) {
            SoftShadow(
                cr, n, n, [&](cairo_t* c) { cairo_arc(c, n / 2.0, n / 2.0, 70, 0, 2 * Pi); }, shadow, 5, 5);
            cairo_arc(cr, n / 2.0, n / 2.0, 70, 0, 2 * Pi);
            VerticalGradient(cr, n / 2.0 - 70, n / 2.0 + 70, {{0, top}, {1, bottom}});
            cairo_fill(cr);
            // A stroke is centred on its path, so radius 68.5 with width 3 covers 67 to 70 and the
            // rim ends flush with the disc.
            cairo_arc(cr, n / 2.0, n / 2.0, 68.5, 0, 2 * Pi);
            Set(cr, rim);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            // A gloss on the upper half.
            cairo_save(cr);
            // The squashed circle becomes an ellipse 100 wide and 55 high, centred at y = 54. The
            // restore undoes the transform but keeps the path, since cairo does not save paths
            // with the state, so the fill still sees the ellipse.
            cairo_translate(cr, n / 2.0, n / 2.0 - 30);
            cairo_scale(cr, 1, 0.55);
            cairo_arc(cr, 0, 0, 50, 0, 2 * Pi);
            cairo_restore(cr);
            // The gloss strength follows the opacity of the top colour: the dark disc has alpha
            // 0.85, which is not above 0.9, so it takes the weaker 0.12.
            Set(cr, Hex(0xFFFFFF, top.a > 0.9 ? 0.35 : 0.12));
            cairo_fill(cr);
        });
    };
    round("ic_bg_light", Hex(0xFFFFFF), Hex(0xEDE6FA), Hex(0xFFFFFF, 0.9), Hex(0x4A3B7A, 0.35));
    round("ic_bg_dark", Hex(0x4B3D6E, 0.85), Hex(0x2C2345, 0.85), Hex(0xFFFFFF, 0.25), Hex(0x000000, 0.45));

    // The left corner ends at 6 + 40 = 46, inside the border of 50. The gloss runs from y = 10 to
    // 50 and so stays wholly in the top border, where vertical stretching does not reach it.
    Draw(
        160, 112, "btn_green",
        [](cairo_t* cr) {
            SoftShadow(
                cr, 160, 112, [](cairo_t* c) { RoundRect(c, 6, 6, 148, 94, 40); }, Hex(0x1E6B3A, 0.45), 4, 4);
            RoundRect(cr, 6, 6, 148, 94, 40);
            VerticalGradient(cr, 6, 100, {{0, Hex(0x7BE08E)}, {1, Hex(0x2FB35A)}});
            cairo_fill(cr);
            RoundRect(cr, 12, 10, 136, 40, 20);
            Set(cr, Hex(0xFFFFFF, 0.25));
            cairo_fill(cr);
        },
        Border(50, 50, 50, 50));
    // Same geometry as btn_green with other colours, so the two can be swapped in a layout without
    // a new border.
    Draw(
        160, 112, "btn_purple",
        [](cairo_t* cr) {
            SoftShadow(
                cr, 160, 112, [](cairo_t* c) { RoundRect(c, 6, 6, 148, 94, 40); }, Hex(0x2F1F66, 0.45), 4, 4);
            RoundRect(cr, 6, 6, 148, 94, 40);
            VerticalGradient(cr, 6, 100, {{0, Hex(0xA48BFF)}, {1, Hex(0x6A4BD8)}});
            cairo_fill(cr);
            RoundRect(cr, 12, 10, 136, 40, 20);
            Set(cr, Hex(0xFFFFFF, 0.22));
            cairo_fill(cr);
        },
        Border(50, 50, 50, 50));
}

// ---- icons (128 x 128, drawn centred)

void Icon(const char* name, const std::function<void(cairo_t*)>& paint) {
    // Round caps and joins are set before the painter runs, so icons can join separate strokes
    // without visible notches. Line width and colour are left to the painter, which must set a
    // source before it draws.
    Draw(128, 128, name, [&](cairo_t* cr) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        paint(cr);
    });
}

void Icons() {
    const Rgba ink = Hex(0x5B43B5);
    Icon("ic_menu", [&](cairo_t* cr) {
        Set(cr, ink);
        cairo_set_line_width(cr, 11);
        // The bars are three separate pieces of one path, stroked together after the loop. Round
        // caps add half the line width, so a bar from 32 to 96 is seen from 26.5 to 101.5.
        for (double y : {40.0, 64.0, 88.0}) {
            cairo_move_to(cr, 32, y);
            cairo_line_to(cr, 96, y);
        }
        cairo_stroke(cr);
    });
    Icon("ic_theme", [&](cairo_t* cr) {
        // A painter's palette with four paint dots.
        cairo_move_to(cr, 64, 18);
        cairo_curve_to(cr, 100, 18, 114, 46, 110, 68);
        cairo_curve_to(cr, 106, 88, 86, 84, 82, 94);
        cairo_curve_to(cr, 78, 106, 88, 112, 72, 112);
        cairo_curve_to(cr, 36, 112, 16, 90, 16, 64);
        cairo_curve_to(cr, 16, 36, 36, 18, 64, 18);
        VerticalGradient(cr, 18, 112, {{0, Hex(0xFFE2A8)}, {1, Hex(0xF2B86A)}});
        // The preserve form keeps the outline for the stroke below. The path returns to its start
        // at (64, 18) without being closed, and the round caps hide the seam there.
        cairo_fill_preserve(cr);
        Set(cr, Hex(0xC98A3D));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        struct Dot {
            double x, y;
            unsigned c;
        } dots[] = {{42, 50, 0xFF5E7E}, {64, 36, 0x4FC3F7}, {88, 50, 0x7BD67B}, {38, 78, 0x9B7BFF}};
        for (auto& d : dots) {
            cairo_arc(cr, d.x, d.y, 9, 0, 2 * Pi);
            Set(cr, Hex(d.c));
            cairo_fill(cr);
        }
        // The thumb hole is painted in near-opaque white, not cut out, so it stays white on a
        // coloured button.
        cairo_arc(cr, 66, 84, 8, 0, 2 * Pi);
        Set(cr, Hex(0xFFFFFF, 0.9));
        cairo_fill(cr);
    });
    Icon("ic_hint", [&](cairo_t* cr) {
        // A light bulb with rays.
        auto* glow = cairo_pattern_create_radial(64, 54, 4, 64, 54, 56);
        Stop(glow, 0, Hex(0xFFF3A0, 0.9));
        Stop(glow, 1, Hex(0xFFF3A0, 0));
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
        // Angles grow clockwise on screen because y points down. The arc starts at the lower left,
        // near (40, 70), passes over the top and ends at the lower right, near (88, 70); the lines
        // then narrow it to the neck at y = 88.
        cairo_arc(cr, 64, 52, 30, 0.8 * Pi, 2.2 * Pi);
        cairo_line_to(cr, 78, 88);
        cairo_line_to(cr, 50, 88);
        cairo_close_path(cr);
        VerticalGradient(cr, 22, 88, {{0, Hex(0xFFE76A)}, {1, Hex(0xFFB020)}});
        cairo_fill_preserve(cr);
        Set(cr, Hex(0xE08A00));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // Both bands of the screw base go into one path and are filled together.
        RoundRect(cr, 50, 92, 28, 9, 4);
        RoundRect(cr, 53, 104, 22, 9, 4);
        Set(cr, Hex(0x8E8AA8));
        cairo_fill(cr);
        cairo_arc(cr, 55, 44, 8, 0, 2 * Pi);
        Set(cr, Hex(0xFFFFFF, 0.8));
        cairo_fill(cr);
    });
    Icon("ic_preview", [&](cairo_t* cr) {
        // A small picture: sky, sun and hills in a rounded frame, with a magnifier.
        RoundRect(cr, 16, 22, 82, 70, 12);
        VerticalGradient(cr, 22, 92, {{0, Hex(0x8FD3FF)}, {1, Hex(0xD9F1FF)}});
        cairo_fill(cr);
        // The hills reach outside the picture, from x = 10 to 104 and down to y = 96, and the clip
        // trims them to the rounded frame. The restore must come before the rim and magnifier,
        // which extend past the frame and would be cut off.
        cairo_save(cr);
        RoundRect(cr, 16, 22, 82, 70, 12);
        cairo_clip(cr);
        cairo_arc(cr, 74, 42, 9, 0, 2 * Pi);
        Set(cr, Hex(0xFFD54F));
        cairo_fill(cr);
        cairo_move_to(cr, 10, 96);
        cairo_curve_to(cr, 30, 56, 50, 60, 66, 80);
        cairo_curve_to(cr, 76, 70, 92, 66, 104, 96);
        cairo_close_path(cr);
        Set(cr, Hex(0x5CC26B));
        cairo_fill(cr);
        cairo_restore(cr);
        // The rim is stroked after the contents so that it covers the clipped edges. The path has
        // to be rebuilt because cairo_clip consumed it.
        RoundRect(cr, 16, 22, 82, 70, 12);
        Set(cr, Hex(0x5B43B5));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        cairo_arc(cr, 92, 88, 18, 0, 2 * Pi);
        Set(cr, Hex(0xFFFFFF, 0.85));
        cairo_fill_preserve(cr);
        Set(cr, Hex(0xF25F8A));
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        // The handle starts on the lens ring: (105, 101) is 13 right and 13 down from the centre,
        // about 18.4 away against a radius of 18. It keeps the ring's colour, and only the width
        // changes.
        cairo_move_to(cr, 105, 101);
        cairo_line_to(cr, 116, 112);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
    });
    Icon("ic_collection", [&](cairo_t* cr) {
        // An album with a heart.
        RoundRect(cr, 26, 18, 76, 92, 10);
        VerticalGradient(cr, 18, 110, {{0, Hex(0xFF8FB1)}, {1, Hex(0xE8507E)}});
        cairo_fill(cr);
        RoundRect(cr, 26, 18, 14, 92, 6);
        Set(cr, Hex(0xB8325C, 0.7));
        cairo_fill(cr);
        // The heart is mirrored about x = 70: control points 46 and 94, 50 and 90, and end points
        // 62 and 78 are equally far from it. It starts and ends at the bottom tip (70, 84), so
        // moving one side means moving the other.
        cairo_move_to(cr, 70, 84);
        cairo_curve_to(cr, 46, 68, 50, 44, 62, 46);
        cairo_curve_to(cr, 66, 46, 69, 50, 70, 54);
        cairo_curve_to(cr, 71, 50, 74, 46, 78, 46);
        cairo_curve_to(cr, 90, 44, 94, 68, 70, 84);
        Set(cr, Hex(0xFFFFFF));
        cairo_fill(cr);
    });
    Icon("ic_coin", [&](cairo_t* cr) {
        // The darker disc sits 6 pixels lower than the bright one, so a crescent of it shows below
        // as the coin's thickness. The order matters, as the bright disc covers the rest.
        cairo_arc(cr, 64, 66, 50, 0, 2 * Pi);
        Set(cr, Hex(0xD98B0B));
        cairo_fill(cr);
        cairo_arc(cr, 64, 60, 50, 0, 2 * Pi);
        VerticalGradient(cr, 10, 110, {{0, Hex(0xFFE066)}, {1, Hex(0xFFAA1D)}});
        cairo_fill(cr);
        cairo_arc(cr, 64, 60, 36, 0, 2 * Pi);
        Set(cr, Hex(0xE59400));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        // A star stamped in the middle.
        for (int i = 0; i < 10; ++i) {
            double a = -Pi / 2 + i * Pi / 5, r = (i % 2) ? 11 : 24;
            double x = 64 + r * std::cos(a), y = 61 + r * std::sin(a);
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        Set(cr, Hex(0xFFF3B0));
        cairo_fill(cr);
        // A tilted gloss ellipse, 16 by 7.2 in half axes, with its right end raised by the
        // negative angle. The path outlives the restore, as with the button gloss.
        cairo_save(cr);
        cairo_translate(cr, 44, 34);
        cairo_rotate(cr, -0.6);
        cairo_scale(cr, 1, 0.45);
        cairo_arc(cr, 0, 0, 16, 0, 2 * Pi);
        cairo_restore(cr);
        Set(cr, Hex(0xFFFFFF, 0.6));
        cairo_fill(cr);
    });
    Icon("ic_refresh", [&](cairo_t* cr) {
        Set(cr, Hex(0xFFFFFF));
        cairo_set_line_width(cr, 13);
        // The arc covers 288 degrees and ends at 1.75 Pi, about (88, 40). The triangle drawn next
        // lies over that end and forms the arrow head, so changing the end angle means moving the
        // triangle as well.
        cairo_arc(cr, 64, 64, 34, 0.15 * Pi, 1.75 * Pi);
        cairo_stroke(cr);
        cairo_move_to(cr, 100, 20);
        cairo_line_to(cr, 104, 56);
        cairo_line_to(cr, 70, 48);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    Icon("ic_levels", [&](cairo_t* cr) {
        Set(cr, Hex(0xFFFFFF));
        // Tiles start at 26 and 68; with a side of 34 that leaves a gap of 8 and equal margins of
        // 26. They collect in one path for a single fill.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) RoundRect(cr, 26 + c * 42, 26 + r * 42, 34, 34, 8);
        cairo_fill(cr);
    });
    Icon("ic_video", [&](cairo_t* cr) {
        RoundRect(cr, 14, 30, 100, 68, 16);
        VerticalGradient(cr, 30, 98, {{0, Hex(0xFF7A59)}, {1, Hex(0xE8464F)}});
        cairo_fill(cr);
        cairo_move_to(cr, 54, 48);
        cairo_line_to(cr, 82, 64);
        cairo_line_to(cr, 54, 80);
        cairo_close_path(cr);
        Set(cr, Hex(0xFFFFFF));
        cairo_fill(cr);
    });
    Icon("ic_close", [&](cairo_t* cr) {
        cairo_arc(cr, 64, 64, 52, 0, 2 * Pi);
        VerticalGradient(cr, 12, 116, {{0, Hex(0xFF8A8A)}, {1, Hex(0xE5484D)}});
        cairo_fill_preserve(cr);
        Set(cr, Hex(0xFFFFFF));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 12);
        // The two bars are separate pieces of one path, still in the white set for the rim above;
        // only the width is new.
        cairo_move_to(cr, 44, 44);
        cairo_line_to(cr, 84, 84);
        cairo_move_to(cr, 84, 44);
        cairo_line_to(cr, 44, 84);
        cairo_stroke(cr);
    });
    // The corner ends at 8 + 20 = 28, inside the border of 30, and the flat white fill lets the
    // middle stretch without a visible change.
    Draw(
        96, 96, "img_window",
        [](cairo_t* cr) {
            SoftShadow(
                cr, 96, 96, [](cairo_t* c) { RoundRect(c, 8, 8, 80, 80, 20); }, Hex(0x3B2C5E, 0.4), 4, 3);
            RoundRect(cr, 8, 8, 80, 80, 20);
            Set(cr, Hex(0xFFFFFF));
            cairo_fill(cr);
        },
        Border(30, 30, 30, 30));
    // The count badge of the hint and preview buttons.
    Draw(64, 64, "img_point", [](cairo_t* cr) {
        cairo_arc(cr, 32, 32, 28, 0, 2 * Pi);
        VerticalGradient(cr, 4, 60, {{0, Hex(0xFF6B6B)}, {1, Hex(0xE53950)}});
        cairo_fill_preserve(cr);
        Set(cr, Hex(0xFFFFFF));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    });
    Draw(64, 64, "img_point_add", [](cairo_t* cr) {
        cairo_arc(cr, 32, 32, 28, 0, 2 * Pi);
        VerticalGradient(cr, 4, 60, {{0, Hex(0x6EE08A)}, {1, Hex(0x2FB35A)}});
        cairo_fill_preserve(cr);
        Set(cr, Hex(0xFFFFFF));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 7);
        // Set here because this sprite goes through Draw directly and does not get the round caps
        // that Icon sets.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 32, 19);
        cairo_line_to(cr, 32, 45);
        cairo_move_to(cr, 19, 32);
        cairo_line_to(cr, 45, 32);
        cairo_stroke(cr);
    });
    Draw(24, 24, "img_dot_red", [](cairo_t* cr) {
        cairo_arc(cr, 12, 12, 10, 0, 2 * Pi);
        Set(cr, Hex(0xFF4D5E));
        cairo_fill(cr);
    });
}

// The particle of the default tile-landing effect: a white glow with a bright core, tinted by the effect.
void Effects() {
    Draw(32, 32, "fx_spark", [](cairo_t* cr) {
        // The radius of 16 is half the sprite, so the glow is fully gone at the middle of each
        // side and leaves no hard edge. Only alpha changes: 1 at the centre, 0.9 at 4 pixels, then
        // straight down to 0 at 16, so 8 pixels out it is 0.6.
        cairo_pattern_t* glow = cairo_pattern_create_radial(16, 16, 0, 16, 16, 16);
        Stop(glow, 0, Hex(0xFFFFFF));
        Stop(glow, 0.25, Hex(0xFFFFFF, 0.9));
        Stop(glow, 1, Hex(0xFFFFFF, 0));
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
    });
}

// ---- common widgets

void CommonWidgets() {
    Draw(
        120, 120, "img_toast",
        [](cairo_t* cr) {
            // The shape fills the sprite to its edges, as there is no shadow to leave room for.
            // The corners end at 44, inside the border of 50.
            RoundRect(cr, 0, 0, 120, 120, 44);
            Set(cr, Hex(0x1E1733, 0.82));
            cairo_fill(cr);
        },
        Border(50, 50, 50, 50));
    // Main and Sub button backgrounds and the grey overlay of a disabled button, all nine-sliced.
    auto pill = [](const char* name, Rgba top, Rgba bottom, Rgba rim, Rgba shadow) {
        Draw(
            160, 120, name,
            [&](cairo_t* cr) {
                SoftShadow(
                    cr, 160, 120, [](cairo_t* c) { RoundRect(c, 6, 6, 148, 100, 46); }, shadow, 4, 4);
                RoundRect(cr, 6, 6, 148, 100, 46);
                VerticalGradient(cr, 6, 106, {{0, top}, {1, bottom}});
                // Keeping the path lets the rim follow the same outline. Half of its width of 3
                // falls outside the body, so the visible edge starts at 4.5, not at 6.
                cairo_fill_preserve(cr);
                Set(cr, rim);
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
            },
            Border(56, 56, 56, 56));
    };
    pill("btn_main", Hex(0xA48BFF), Hex(0x6A4BD8), Hex(0xFFFFFF, 0.35), Hex(0x2F1F66, 0.45));
    pill("btn_sub", Hex(0x7BE08E), Hex(0x2FB35A), Hex(0xFFFFFF, 0.35), Hex(0x1E6B3A, 0.45));
    // The shadow colour has alpha 0, so the overlay adds no second shadow to the button below it.
    pill("img_btn_grey", Hex(0x9A9A9A, 0.85), Hex(0x7A7A7A, 0.85), Hex(0xFFFFFF, 0.2), Hex(0x000000, 0));
}

// The sprite group "common": the icon buttons' icons and their two backgrounds, 96 x 96 line drawings.
void CommonIcons() {
    // A copy, not a reference: OutDir() hands back the shared folder setting itself, which the
    // next line overwrites. The old value is needed to build the subfolder and to put the setting
    // back at the end.
    const std::string out = OutDir();
    OutDir() = out + "/common";
    // The folder must exist before the first Draw below. An existing folder is no error, so
    // repeated runs pass.
    std::filesystem::create_directories(OutDir());
    const Rgba ink = Hex(0x3B2C5E);
    // Gives its icons one look: width 8, round ends and one ink colour, all set before the
    // painter, which then only builds paths and strokes or fills them.
    auto icon = [&](const char* name, const std::function<void(cairo_t*)>& paint) {
        Draw(96, 96, name, [&](cairo_t* cr) {
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, 8);
            Set(cr, ink);
            paint(cr);
        });
    };
    // Only adds a segment to the current path. Nothing appears until the caller strokes, which
    // lets several segments share one stroke.
    auto line = [](cairo_t* cr, double x0, double y0, double x1, double y1) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
    };
    auto eye = [&](cairo_t* cr, bool crossed) {
        // The circle is squashed to a half height of 20.4 while the path is built, and the scale
        // is undone before the stroke. Stroking inside the scaled state would thin the line at top
        // and bottom.
        cairo_save(cr);
        cairo_translate(cr, 48, 48);
        cairo_scale(cr, 1, 0.6);
        cairo_arc(cr, 0, 0, 34, 0, 2 * Pi);
        cairo_restore(cr);
        cairo_stroke(cr);
        cairo_arc(cr, 48, 48, 10, 0, 2 * Pi);
        cairo_fill(cr);
        if (crossed) {
            line(cr, 18, 78, 78, 18);
            cairo_stroke(cr);
        }
    };
    auto frame = [&](cairo_t* cr, bool on) {
        // The dash pattern must be set before the stroke; the solid version keeps the default
        // line. Both states use the same square, so switching between them does not shift the
        // icon.
        if (!on) {
            const double dash[] = {10, 10};
            cairo_set_dash(cr, dash, 2, 0);
        }
        RoundRect(cr, 18, 18, 60, 60, 8);
        cairo_stroke(cr);
    };
    icon("ic_pop_close", [&](cairo_t* cr) {
        line(cr, 26, 26, 70, 70);
        line(cr, 70, 26, 26, 70);
        cairo_stroke(cr);
    });
    icon("ic_back", [&](cairo_t* cr) {
        line(cr, 58, 20, 30, 48);
        line(cr, 30, 48, 58, 76);
        cairo_stroke(cr);
    });
    icon("ic_setting", [&](cairo_t* cr) {
        // Eight teeth at 45 degree steps run from radius 22 to 34; for i = 1 that is from about
        // (63.6, 63.6) to (72, 72). The ring below, radius 18 and width 8, reaches out to 22 and
        // so meets their inner ends.
        for (int i = 0; i < 8; ++i) {
            double a = i * Pi / 4;
            line(cr, 48 + 22 * std::cos(a), 48 + 22 * std::sin(a), 48 + 34 * std::cos(a),
                 48 + 34 * std::sin(a));
        }
        // The teeth are stroked before the ring is started, because cairo_arc would otherwise join
        // the last tooth to the ring with a straight line.
        cairo_stroke(cr);
        cairo_arc(cr, 48, 48, 18, 0, 2 * Pi);
        cairo_stroke(cr);
    });
    icon("ic_pause", [&](cairo_t* cr) {
        line(cr, 36, 26, 36, 70);
        line(cr, 60, 26, 60, 70);
        cairo_stroke(cr);
    });
    icon("ic_note", [&](cairo_t* cr) {
        RoundRect(cr, 22, 16, 52, 64, 6);
        cairo_stroke(cr);
        // The rules of the page are gathered in the loop and stroked once after it.
        for (double y : {36.0, 50.0, 64.0}) line(cr, 34, y, 62, y);
        cairo_stroke(cr);
    });
    icon("ic_around_off", [&](cairo_t* cr) { frame(cr, false); });
    icon("ic_around_on", [&](cairo_t* cr) { frame(cr, true); });
    icon("ic_background", [&](cairo_t* cr) {
        RoundRect(cr, 14, 22, 68, 52, 6);
        cairo_stroke(cr);
        // Three separate segments that share end points form the skyline; the round caps close the
        // corners between them.
        line(cr, 20, 68, 42, 44);
        line(cr, 42, 44, 58, 60);
        line(cr, 58, 60, 76, 42);
        cairo_stroke(cr);
    });
    icon("ic_clean", [&](cairo_t* cr) {
        line(cr, 66, 16, 46, 50);
        cairo_stroke(cr);
        cairo_move_to(cr, 30, 48);
        cairo_line_to(cr, 62, 60);
        cairo_line_to(cr, 54, 82);
        cairo_line_to(cr, 18, 70);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    icon("ic_view_on", [&](cairo_t* cr) { eye(cr, false); });
    icon("ic_view_off", [&](cairo_t* cr) { eye(cr, true); });
    // Icons() draws a sprite of the same name, so this one depends on the "common" folder to stay
    // apart from it.
    icon("ic_hint", [&](cairo_t* cr) {
        cairo_arc(cr, 48, 40, 22, 0, 2 * Pi);
        cairo_stroke(cr);
        line(cr, 38, 72, 58, 72);
        line(cr, 40, 84, 56, 84);
        cairo_stroke(cr);
    });
    icon("ic_achievement", [&](cairo_t* cr) {
        // The same ten-point star as on the coin, with radii 36 and 16. A five-pointed star
        // reaches further above its centre than below: with y = 50 it spans about 14 to 79, so the
        // centre lies a little below the middle of the sprite.
        for (int i = 0; i < 10; ++i) {
            double a = -Pi / 2 + i * Pi / 5, r = i % 2 ? 16 : 36;
            if (i == 0)
                cairo_move_to(cr, 48 + r * std::cos(a), 50 + r * std::sin(a));
            else
                cairo_line_to(cr, 48 + r * std::cos(a), 50 + r * std::sin(a));
        }
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    icon("ic_delete", [&](cairo_t* cr) {
        line(cr, 20, 26, 76, 26);
        line(cr, 40, 18, 56, 18);
        cairo_stroke(cr);
        RoundRect(cr, 28, 34, 40, 46, 6);
        cairo_stroke(cr);
    });
    // Drawn with Draw and not through icon, as these white shapes use no ink colour or line
    // settings.
    Draw(96, 96, "ic_white_cycle", [](cairo_t* cr) {
        cairo_arc(cr, 48, 48, 46, 0, 2 * Pi);
        Set(cr, Hex(0xFFFFFF));
        cairo_fill(cr);
    });
    Draw(96, 96, "mask_image", [](cairo_t* cr) {
        RoundRect(cr, 2, 2, 92, 92, 24);
        Set(cr, Hex(0xFFFFFF));
        cairo_fill(cr);
    });
    // The sprites drawn after this function belong in the main folder again. Any early return
    // added above must restore the setting too.
    OutDir() = out;
}

// ---- the desktop ad plugin's cards

void AdSimulatorArt() {
    // The full-screen ad's panel: a deep blue card with a light rim and a gloss band along its top, kept
    // inside the top border so that slicing never stretches it.
    const int n = 192;
    Draw(
        n, n, "adsim_card",
        [&](cairo_t* cr) {
            SoftShadow(
                cr, n, n, [&](cairo_t* c) { RoundRect(c, 12, 12, n - 24, n - 24, 40); }, Hex(0x000000, 0.5),
                6, 5);
            RoundRect(cr, 12, 12, n - 24, n - 24, 40);
            VerticalGradient(cr, 12, n - 12, {{0, Hex(0x3C4FA0)}, {0.55, Hex(0x2A3678)}, {1, Hex(0x1D2557)}});
            cairo_fill(cr);
            // The rim is inset by half its width of 3, and its radius is reduced by the same 1.5.
            // Its outer edge then lies exactly on the card's outline, at 12 with radius 40.
            RoundRect(cr, 13.5, 13.5, n - 27, n - 27, 38.5);
            Set(cr, Hex(0xFFFFFF, 0.28));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            // The band covers y = 20 to 50, within the border of 56. The card's corner, ending at
            // 12 + 40 = 52, fits as well.
            RoundRect(cr, 22, 20, n - 44, 30, 15);
            Set(cr, Hex(0xFFFFFF, 0.1));
            cairo_fill(cr);
        },
        Border(56, 56, 56, 56));
    // The close button: a dark round button with a white ring and cross.
    Draw(96, 96, "adsim_close", [](cairo_t* cr) {
        SoftShadow(
            cr, 96, 96, [](cairo_t* c) { cairo_arc(c, 48, 48, 40, 0, 2 * Pi); }, Hex(0x000000, 0.45), 3, 3);
        cairo_arc(cr, 48, 48, 40, 0, 2 * Pi);
        VerticalGradient(cr, 8, 88, {{0, Hex(0x4A4A5C, 0.95)}, {1, Hex(0x22222E, 0.95)}});
        cairo_fill(cr);
        // Radius 38 with width 4 covers 36 to 40, so the ring ends flush with the disc.
        cairo_arc(cr, 48, 48, 38, 0, 2 * Pi);
        Set(cr, Hex(0xFFFFFF, 0.85));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 8);
        cairo_move_to(cr, 34, 34);
        cairo_line_to(cr, 62, 62);
        cairo_move_to(cr, 62, 34);
        cairo_line_to(cr, 34, 62);
        Set(cr, Hex(0xFFFFFF));
        cairo_stroke(cr);
    });
    // The banner strip: a blue band with a bright top edge and, at its left end, a small gold "i" badge
    // that marks it as an ad. The badge sits in the left border, so slicing never stretches it.
    const int w = 256, h = 96;
    Draw(
        w, h, "adsim_banner",
        [&](cairo_t* cr) {
            VerticalGradient(cr, 0, h, {{0, Hex(0x3A6FD0)}, {1, Hex(0x1F4496)}});
            cairo_paint(cr);
            // The bright line is 4 pixels high and the dark one at the bottom 3, both thinner than
            // the borders at those edges, so they keep their thickness when the banner grows
            // taller.
            cairo_rectangle(cr, 0, 0, w, 4);
            Set(cr, Hex(0xFFFFFF, 0.55));
            cairo_fill(cr);
            cairo_rectangle(cr, 0, h - 3, w, 3);
            Set(cr, Hex(0x0E2460, 0.6));
            cairo_fill(cr);
            // The badge covers 14 to 50 in both directions, within the border values 64 and 56.
            // Making it larger or moving it needs a check against the Border call below.
            RoundRect(cr, 14, 14, 36, 36, 8);
            Set(cr, Hex(0xF2C14E));
            cairo_fill(cr);
            // One source serves both parts of the letter. The dot ends at y = 26.5, and the stem's
            // round cap starts at 31 - 3 = 28, which leaves a narrow gap between them.
            Set(cr, Hex(0x1F4496));
            cairo_arc(cr, 32, 23, 3.5, 0, 2 * Pi);
            cairo_fill(cr);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, 6);
            cairo_move_to(cr, 32, 31);
            cairo_line_to(cr, 32, 42);
            cairo_stroke(cr);
        },
        Border(64, 8, 8, 56));
}

}  // namespace

// The calls do not use each other's results, so their order matters little. The exception is
// shared state: CommonIcons redirects the output folder and puts it back before AdSimulatorArt
// draws.
ARTGEN_SET(GameScreen) {
    BoardBackground();
    PhotoFrame();
    Bars();
    ButtonBackgrounds();
    Icons();
    Effects();
    CommonWidgets();
    CommonIcons();
    AdSimulatorArt();
}

int main(int argc, char** argv) {
    // The bound check ignores an "--out" that comes last with no value. Taking the value moves i
    // past it, so a folder name is not read as an option. Other arguments are skipped, and when
    // the option is repeated the last one wins: "--out a --out b" writes to b.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--out" && i + 1 < argc) OutDir() = argv[++i];
    // Must follow the argument loop and come before RunSets, so that the chosen folder exists when
    // the first sprite is drawn. This form throws when the folder cannot be made, and then nothing
    // is drawn.
    std::filesystem::create_directories(OutDir());
    RunSets();
    return 0;
}
