// The sprite group "menu": the main menu's icons and their off mark, the cloud states, the stars and hand of
// the rate popup, the app icon, the feedback form's picture tiles and the small popups' icons.
#include <cmath>
#include <filesystem>
#include <functional>
#include <utility>

#include "ArtKit.h"

using namespace artgen;

namespace {
const Rgba Ink = Hex(0x3B2C5E);
const Rgba Violet = Hex(0x6A4BD8);

// These settings stay on the context until changed, so one call at the start covers all later
// strokes of a sprite.
void Round(cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

// A 128 x 128 icon on a soft violet disc, drawn in ink by `paint`.
void DiscIcon(const char* name, const std::function<void(cairo_t*)>& paint) {
    // By the time `paint` runs, the path is empty and the pen is ink, 8 wide, with round ends, so
    // an icon can start drawing at once. It may change colour and width freely, since nothing here
    // is drawn after it.
    Draw(128, 128, name, [&](cairo_t* cr) {
        cairo_arc(cr, 64, 64, 60, 0, 2 * Pi);
        // The stops sit at the disc's top and bottom, 64 - 60 and 64 + 60. Setting the source
        // leaves the path alone, so it can follow the arc.
        VerticalGradient(cr, 4, 124, {{0, Hex(0xF1ECFF)}, {1, Hex(0xD9CEFF)}});
        cairo_fill(cr);
        Round(cr);
        Set(cr, Ink);
        cairo_set_line_width(cr, 8);
        paint(cr);
    });
}

// Only builds the path; the caller fills and strokes it. Ten points lie 36 degrees apart, even
// ones at `outer` and odd ones at `inner`, starting at -90 degrees, which is straight up as y
// grows downwards. For (64, 68) with radii 58 and 26 the first point is (64, 10) and the second
// about (79.3, 47).
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    for (int i = 0; i < 10; ++i) {
        double r = i % 2 ? inner : outer;
        double a = -Pi / 2 + i * Pi / 5;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Builds the outline from three arcs; cairo_arc joins each to the end of the one before with a
// straight line, and the close draws the underside. The new sub-path keeps a leftover current
// point from being joined to the first arc.
void CloudPath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 46, 72, 18, Pi / 2, 3 * Pi / 2);
    cairo_arc(cr, 62, 52, 20, Pi, 1.9 * Pi);
    // The end angle is smaller than the start, so cairo adds a full turn: the arc runs clockwise
    // from 252 to 450 degrees, round the right side of the cloud.
    cairo_arc(cr, 84, 66, 16, 1.4 * Pi, Pi / 2);
    cairo_close_path(cr);
}

// Adds both diagonals to the path without stroking them, so the caller picks colour and width. The
// one value c serves as x and y, which suits square sprites: c = 48 and r = 16 give a cross from
// 32 to 64.
void Cross(cairo_t* cr, double c, double r) {
    cairo_move_to(cr, c - r, c - r);
    cairo_line_to(cr, c + r, c + r);
    cairo_move_to(cr, c + r, c - r);
    cairo_line_to(cr, c - r, c + r);
}
}  // namespace

ARTGEN_SET(Menu) {
    // A copy, not a reference, because OutDir() is changed on the next line and this value is
    // needed again at the end.
    const std::string out = OutDir();
    OutDir() = out + "/menu";
    std::filesystem::create_directories(OutDir());

    DiscIcon("ic_sound", [](cairo_t* cr) {
        cairo_move_to(cr, 34, 54);
        cairo_line_to(cr, 48, 54);
        cairo_line_to(cr, 66, 38);
        cairo_line_to(cr, 66, 90);
        cairo_line_to(cr, 48, 74);
        cairo_line_to(cr, 34, 74);
        cairo_close_path(cr);
        // The stroke in the same ink adds 4 pixels all round and rounds the speaker's corners.
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
        // Each wave is stroked by itself. Without the stroke in between, the second arc would be
        // joined to the end of the first by a line. The angles run from -45 to 45 degrees, so the
        // waves open to the right.
        cairo_arc(cr, 70, 64, 16, -Pi / 4, Pi / 4);
        cairo_stroke(cr);
        cairo_arc(cr, 70, 64, 28, -Pi / 4, Pi / 4);
        cairo_stroke(cr);
    });
    DiscIcon("ic_vibrate", [](cairo_t* cr) {
        RoundRect(cr, 48, 30, 32, 68, 8);
        cairo_stroke(cr);
        // The bars stand 14 pixels from either side of the body, which spans x 48 to 80. Each
        // move_to starts a separate line, so one stroke after the loop draws both.
        for (double x : {34.0, 94.0}) {
            cairo_move_to(cr, x, 48);
            cairo_line_to(cr, x, 80);
        }
        cairo_stroke(cr);
    });
    // The off mark laid over an icon: a red bar across it.
    Draw(128, 128, "ic_off", [](cairo_t* cr) {
        // Uses Draw instead of DiscIcon because the mark must stay transparent around the bar. The
        // white line of 16 under the red one of 9 leaves an edge of 3.5 on each side, and the path
        // is built twice because a stroke clears it.
        Round(cr);
        cairo_set_line_width(cr, 16);
        Set(cr, Hex(0xFFFFFF));
        cairo_move_to(cr, 28, 28);
        cairo_line_to(cr, 100, 100);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 9);
        Set(cr, Hex(0xE5484D));
        cairo_move_to(cr, 28, 28);
        cairo_line_to(cr, 100, 100);
        cairo_stroke(cr);
    });
    DiscIcon("ic_cloud", [](cairo_t* cr) {
        CloudPath(cr);
        cairo_stroke(cr);
    });
    DiscIcon("ic_cloud_ok", [](cairo_t* cr) {
        CloudPath(cr);
        // The colour has to be switched for every step here: green for the fill, ink for the
        // outline of the same path, then white for the tick on top.
        Set(cr, Hex(0x7BD67B));
        cairo_fill_preserve(cr);
        Set(cr, Ink);
        cairo_stroke(cr);
        Set(cr, Hex(0xFFFFFF));
        cairo_set_line_width(cr, 7);
        cairo_move_to(cr, 52, 66);
        cairo_line_to(cr, 60, 74);
        cairo_line_to(cr, 76, 58);
        cairo_stroke(cr);
    });
    DiscIcon("ic_feedback", [](cairo_t* cr) {
        RoundRect(cr, 30, 36, 68, 48, 12);
        cairo_move_to(cr, 46, 84);
        cairo_line_to(cr, 42, 98);
        cairo_line_to(cr, 60, 84);
        cairo_stroke(cr);
        for (double y : {52.0, 68.0}) {
            cairo_move_to(cr, 44, y);
            cairo_line_to(cr, 84, y);
        }
        cairo_stroke(cr);
    });
    DiscIcon("ic_about", [](cairo_t* cr) {
        cairo_arc(cr, 64, 40, 6, 0, 2 * Pi);
        cairo_fill(cr);
        // The stem is as wide as the dot, whose radius is 6. Its round ends add 6 pixels, so it
        // spans y 52 to 98 and leaves a gap of 6 below the dot.
        cairo_set_line_width(cr, 12);
        cairo_move_to(cr, 64, 58);
        cairo_line_to(cr, 64, 92);
        cairo_stroke(cr);
    });
    DiscIcon("ic_levels", [](cairo_t* cr) {
        for (int i = 0; i < 4; ++i) {
            // Tiles of 26 with a step of 34 span 34 to 94, which centres the grid on the disc at
            // 64.
            RoundRect(cr, 34 + (i % 2) * 34, 34 + (i / 2) * 34, 26, 26, 6);
            cairo_stroke(cr);
        }
    });
    DiscIcon("ic_arrow", [](cairo_t* cr) {
        cairo_move_to(cr, 54, 40);
        cairo_line_to(cr, 78, 64);
        cairo_line_to(cr, 54, 88);
        cairo_stroke(cr);
    });
    DiscIcon("ic_share", [](cairo_t* cr) {
        // The first entry names its type so that the bare braces after it can become pairs too.
        // Each dot is filled inside the loop, because otherwise the next arc would be joined to it
        // by a line.
        for (auto [x, y] : {std::pair{84.0, 40.0}, {44.0, 64.0}, {84.0, 88.0}}) {
            cairo_arc(cr, x, y, 9, 0, 2 * Pi);
            cairo_fill(cr);
        }
        cairo_move_to(cr, 84, 40);
        cairo_line_to(cr, 44, 64);
        cairo_line_to(cr, 84, 88);
        cairo_stroke(cr);
    });
    DiscIcon("ic_notification", [](cairo_t* cr) {
        cairo_move_to(cr, 40, 84);
        cairo_curve_to(cr, 46, 76, 44, 40, 64, 36);
        cairo_curve_to(cr, 84, 40, 82, 76, 88, 84);
        cairo_close_path(cr);
        Set(cr, Hex(0xFFD65C));
        cairo_fill_preserve(cr);
        Set(cr, Ink);
        cairo_stroke(cr);
        // Angles from 0 to Pi give the lower half of the circle, so the clapper hangs below the
        // bell.
        cairo_arc(cr, 64, 92, 7, 0, Pi);
        cairo_stroke(cr);
    });
    // The app icon: a picture of four tiles, one lifted out of place.
    Draw(256, 256, "ic_app", [](cairo_t* cr) {
        SoftShadow(
            cr, 256, 256, [](cairo_t* c) { RoundRect(c, 16, 16, 224, 224, 48); }, Hex(0x3B2C5E, 0.35), 6, 5);
        RoundRect(cr, 16, 16, 224, 224, 48);
        VerticalGradient(cr, 16, 240, {{0, Hex(0xA48BFF)}, {1, Violet}});
        cairo_fill(cr);
        const unsigned colours[] = {0xFFD65C, 0x7BD67B, 0x4FC3F7, 0xFF8A8A};
        for (int i = 0; i < 4; ++i) {
            double x = 56 + (i % 2) * 76, y = 56 + (i / 2) * 76;
            // Tile 3 moves from (132, 132) to (144, 120). Being drawn last, it covers the bottom 4
            // rows of tile 1, which ends at y 124, and so looks lifted.
            if (i == 3) x += 12, y -= 12;
            RoundRect(cr, x, y, 68, 68, 12);
            Set(cr, Hex(colours[i]));
            cairo_fill_preserve(cr);
            Set(cr, Hex(0xFFFFFF));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
    });
    // Both states share one shape and differ only in colour, so either can replace the other
    // without a shift.
    auto star = [](const char* name, Rgba top, Rgba bottom, Rgba edge) {
        Draw(128, 128, name, [=](cairo_t* cr) {
            Round(cr);
            StarPath(cr, 64, 68, 58, 26);
            VerticalGradient(cr, 10, 120, {{0, top}, {1, bottom}});
            cairo_fill_preserve(cr);
            Set(cr, edge);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        });
    };
    star("ic_star_off", Hex(0xE4DEF2), Hex(0xC9C0DE), Hex(0xAFA4C8));
    star("ic_star_on", Hex(0xFFE27A), Hex(0xFFB020), Hex(0xE08A00));
    Draw(256, 256, "ic_rate", [](cairo_t* cr) {
        Round(cr);
        cairo_arc(cr, 128, 128, 120, 0, 2 * Pi);
        VerticalGradient(cr, 8, 248, {{0, Hex(0xF1ECFF)}, {1, Hex(0xD9CEFF)}});
        cairo_fill(cr);
        // The centre lies 8 below the disc's because a five-pointed star reaches less far down
        // than up: this one spans y 40 to about 214, close to even around 128.
        StarPath(cr, 128, 136, 96, 42);
        VerticalGradient(cr, 30, 230, {{0, Hex(0xFFE27A)}, {1, Hex(0xFFB020)}});
        cairo_fill_preserve(cr);
        Set(cr, Hex(0xE08A00));
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
    });
    // The hand that shows where to slide: a pointing finger.
    Draw(128, 128, "ic_hand", [](cairo_t* cr) {
        Round(cr);
        // One closed outline, so the fill and the ink run round finger and palm without inner
        // lines. The finger is 14 wide, and the last curve rounds its tip, rising to y 12.5.
        cairo_move_to(cr, 46, 20);
        cairo_line_to(cr, 46, 70);
        cairo_curve_to(cr, 30, 62, 22, 70, 30, 82);
        cairo_line_to(cr, 52, 112);
        cairo_line_to(cr, 96, 112);
        cairo_line_to(cr, 104, 74);
        cairo_curve_to(cr, 104, 58, 88, 56, 80, 60);
        cairo_curve_to(cr, 76, 50, 64, 50, 60, 56);
        cairo_line_to(cr, 60, 20);
        cairo_curve_to(cr, 60, 10, 46, 10, 46, 20);
        cairo_close_path(cr);
        Set(cr, Hex(0xFFFFFF));
        cairo_fill_preserve(cr);
        Set(cr, Ink);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    });
    Draw(200, 200, "img_add_tile", [](cairo_t* cr) {
        RoundRect(cr, 6, 6, 188, 188, 24);
        Set(cr, Hex(0xF3EEFF));
        cairo_fill_preserve(cr);
        Set(cr, Hex(0xB9A8F0));
        cairo_set_line_width(cr, 5);
        double dash[] = {14, 10};
        // Dashes of 14 with gaps of 10, starting at offset 0. They affect strokes only, and the 2
        // must match the length of the array.
        cairo_set_dash(cr, dash, 2, 0);
        cairo_stroke(cr);
    });
    Draw(96, 96, "ic_add", [](cairo_t* cr) {
        Round(cr);
        Set(cr, Violet);
        cairo_set_line_width(cr, 12);
        cairo_move_to(cr, 48, 16);
        cairo_line_to(cr, 48, 80);
        cairo_move_to(cr, 16, 48);
        cairo_line_to(cr, 80, 48);
        cairo_stroke(cr);
    });
    // The delete cross of a picked picture and of the e-mail field.
    Draw(96, 96, "ic_delete", [](cairo_t* cr) {
        Round(cr);
        cairo_arc(cr, 48, 48, 42, 0, 2 * Pi);
        Set(cr, Hex(0xE5484D));
        cairo_fill_preserve(cr);
        Set(cr, Hex(0xFFFFFF));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 9);
        Cross(cr, 48, 16);
        cairo_stroke(cr);
    });
    Draw(
        160, 84, "img_switch_bg",
        [](cairo_t* cr) {
            RoundRect(cr, 2, 2, 156, 80, 40);
            Set(cr, Hex(0xFFFFFF));
            cairo_fill_preserve(cr);
            Set(cr, Hex(0xC9C0DE));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        },
        Border(40, 40, 40, 40));
    Draw(72, 72, "img_switch_knob", [](cairo_t* cr) {
        cairo_arc(cr, 36, 36, 32, 0, 2 * Pi);
        Set(cr, Hex(0xFFFFFF));
        cairo_fill_preserve(cr);
        // A faint ring keeps the white knob visible on the white track.
        Set(cr, Hex(0x000000, 0.15));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    // Needed so that a set run after this one does not write into the menu folder.
    OutDir() = out;
}
