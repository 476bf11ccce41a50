// The art of the daily calendar ("daily"), the first-win box ("firstwin") and the picture download
// ("download"), each group in its own sprite folder.
#include <cmath>
#include <filesystem>
#include <string>

#include "ArtKit.h"

using namespace artgen;

namespace {

// Sets OutDir() to a sprite group for one scope.
struct Group {
    // The initialiser copies the current folder into _base before the body changes OutDir(), so
    // the destructor has the old value to put back. A Group has to stay alive for as long as its
    // sprites are being drawn.
    explicit Group(const std::string& name) : _base(OutDir()) {
        OutDir() = _base + "/" + name;
        std::filesystem::create_directories(OutDir());
    }
    // Without this step groups would nest: after "daily", the next group would open as
    // base/daily/firstwin instead of base/firstwin.
    ~Group() { OutDir() = _base; }
    std::string _base;
};

void Coin(cairo_t* cr, double x, double y, double r) {
    // The gradient grows from a small circle shifted 0.3 r up and left, which puts the highlight
    // there instead of in the middle. That circle lies wholly inside the coin's own, so the
    // gradient covers the whole disc.
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r);
    Stop(p, 0, Hex(0xFFF2A8));
    Stop(p, 0.6, Hex(0xFFC83D));
    Stop(p, 1, Hex(0xE09A12));
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The rim is stroked at 0.95 r with a width of 0.1 r, so it runs from 0.9 r to exactly r and
    // adds nothing to the coin's size. For r = 40 that is 36 to 40. The inner ring below reuses
    // the same width.
    cairo_set_line_width(cr, r * 0.1);
    Set(cr, Hex(0xB8740A));
    cairo_arc(cr, x, y, r * 0.95, 0, 2 * Pi);
    cairo_stroke(cr);
    Set(cr, Hex(0xFFF7CF, 0.9));
    cairo_arc(cr, x, y, r * 0.62, 0, 2 * Pi);
    cairo_stroke(cr);
}

// A rounded card with a vertical gradient and a light rim: the calendar's day cells.
void Card(const char* name, int w, int h, Rgba top, Rgba bottom, Rgba rim) {
    // The corners must fit inside the border of 40. From the side a corner takes 8 + 28 = 36
    // pixels, and from the bottom 12 + 28 = 40, so a larger radius needs a larger border.
    Draw(
        w, h, name,
        [&](cairo_t* cr) {
            SoftShadow(
                cr, w, h, [&](cairo_t* c) { RoundRect(c, 8, 6, w - 16, h - 18, 28); }, Hex(0x2F1F66, 0.35), 6,
                4);
            RoundRect(cr, 8, 6, w - 16, h - 18, 28);
            // The gradient runs over the card's body alone: with h = 128 the body is 110 high and
            // spans y 6 to 116, which is h - 12.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 6, 0, h - 12);
            Stop(p, 0, top);
            Stop(p, 1, bottom);
            cairo_set_source(cr, p);
            // The path has to survive the fill, because the rim below strokes that same path. A
            // plain cairo_fill would clear it and the stroke would draw nothing.
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            cairo_set_line_width(cr, 4);
            Set(cr, rim);
            cairo_stroke(cr);
        },
        Border(40, 40, 40, 40));
}

// A glowing frame for today's card.
void Selection(const char* name, int w, int h, Rgba glow) {
    Draw(
        w, h, name,
        [&](cairo_t* cr) {
            // The halo gets a surface of its own so that the blur softens only the glow and the
            // thin frame drawn later stays sharp. Its 14 pixel stroke, centred 12 in from the
            // edge, covers 5 to 19 and leaves 5 pixels for the blur to spread outwards.
            cairo_surface_t* halo = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
            cairo_t* hc = cairo_create(halo);
            RoundRect(hc, 12, 12, w - 24, h - 24, 30);
            cairo_set_line_width(hc, 14);
            Set(hc, glow);
            cairo_stroke(hc);
            cairo_destroy(hc);
            Blur(halo, 6);
            cairo_set_source_surface(cr, halo, 0, 0);
            cairo_paint(cr);
            // The context took its own reference when the surface became its source, so this drops
            // only the local one.
            cairo_surface_destroy(halo);
            RoundRect(cr, 12, 12, w - 24, h - 24, 30);
            cairo_set_line_width(cr, 6);
            Set(cr, Hex(0xFFF6B0));
            cairo_stroke(cr);
        },
        Border(48, 48, 48, 48));
}

// Adds `count` triangles to one path and fills them together. Each takes 0.9 Pi / count of a step
// of 2 Pi / count, or 45 per cent. With 12 rays the step is 30 degrees, a ray 13.5 and the gap
// 16.5.
void Rays(cairo_t* cr, double cx, double cy, double r, int count, Rgba color) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    Stop(p, 0, color);
    // Red, green and blue stay the same at both stops, so only the opacity changes along a ray,
    // reaching zero at radius r.
    Stop(p, 1, Rgba{color.r, color.g, color.b, 0});
    cairo_set_source(cr, p);
    for (int i = 0; i < count; ++i) {
        double a = i * 2 * Pi / count, half = Pi / count * 0.45;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a - half), cy + r * std::sin(a - half));
        cairo_line_to(cr, cx + r * std::cos(a + half), cy + r * std::sin(a + half));
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Calendar() {
    // A named variable, so the folder stays set until the function ends. A temporary would be
    // destroyed at the semicolon, and the sprites would land in the base folder.
    Group group("daily");
    Card("bg_daily", 128, 128, Hex(0x9C84F5), Hex(0x6A4BD8), Hex(0xC9BBFF));
    Card("bg_daily_coins", 128, 128, Hex(0xFFB347), Hex(0xE57A1F), Hex(0xFFE0A8));
    Selection("bg_daily_today", 128, 128, Hex(0xFFE45C, 0.9));
    Selection("bg_daily_coins_selection", 128, 128, Hex(0xFFFFFF, 0.9));
    // A small stack of coins.
    Draw(160, 160, "img_daily_coins", [](cairo_t* cr) {
        SoftShadow(
            cr, 160, 160, [](cairo_t* c) { cairo_arc(c, 80, 92, 58, 0, 2 * Pi); }, Hex(0x000000, 0.3), 6, 5);
        // Later coins cover earlier ones, so the larger front coin comes last. The shadow above is
        // one disc for the whole stack instead of one per coin.
        Coin(cr, 56, 100, 40);
        Coin(cr, 104, 98, 40);
        Coin(cr, 80, 66, 44);
    });
    // A light bulb for the hint prize.
    Draw(160, 160, "img_hint_daily", [](cairo_t* cr) {
        SoftShadow(
            cr, 160, 160, [](cairo_t* c) { cairo_arc(c, 80, 66, 46, 0, 2 * Pi); }, Hex(0x000000, 0.3), 6, 5);
        // The outer circle has radius 50 while the glass has 46, so the darkest stop falls just
        // outside the visible edge.
        cairo_pattern_t* p = cairo_pattern_create_radial(66, 52, 6, 80, 66, 50);
        Stop(p, 0, Hex(0xFFFDE0));
        Stop(p, 0.55, Hex(0xFFE45C));
        Stop(p, 1, Hex(0xF2B01E));
        cairo_set_source(cr, p);
        cairo_arc(cr, 80, 66, 46, 0, 2 * Pi);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Drawn after the glass, which reaches down to y 112: this bar starts at 104 and hides the
        // lowest 8 rows. The second bar starts 2 pixels below its end at 120.
        RoundRect(cr, 58, 104, 44, 16, 6);
        Set(cr, Hex(0x8C8CA6));
        cairo_fill(cr);
        RoundRect(cr, 62, 122, 36, 14, 6);
        Set(cr, Hex(0x6E6E88));
        cairo_fill(cr);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        Set(cr, Hex(0xE09A12));
        cairo_move_to(cr, 70, 98);
        cairo_line_to(cr, 74, 70);
        cairo_line_to(cr, 86, 70);
        cairo_line_to(cr, 90, 98);
        cairo_stroke(cr);
    });
    Draw(256, 256, "img_daily_light", [](cairo_t* cr) { Rays(cr, 128, 128, 128, 12, Hex(0xFFF4B8, 0.75)); });
    Draw(
        96, 48, "img_daily_label",
        [](cairo_t* cr) {
            // The radius is half the height of 44, which makes a pill. Its round ends finish 2 +
            // 22 = 24 pixels in, exactly the side border.
            RoundRect(cr, 2, 2, 92, 44, 22);
            Set(cr, Hex(0x2F1F66, 0.55));
            cairo_fill(cr);
        },
        Border(24, 22, 24, 22));
    // The claimed mark: a green disc with a tick.
    Draw(96, 96, "img_daily_check", [](cairo_t* cr) {
        SoftShadow(
            cr, 96, 96, [](cairo_t* c) { cairo_arc(c, 48, 46, 38, 0, 2 * Pi); }, Hex(0x000000, 0.35), 4, 3);
        cairo_arc(cr, 48, 46, 38, 0, 2 * Pi);
        Set(cr, Hex(0x3CC46A));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 5);
        Set(cr, Hex(0xFFFFFF));
        cairo_stroke(cr);
        // The source is still the white of the ring, so the tick needs only a new width and round
        // ends.
        cairo_set_line_width(cr, 10);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, 30, 48);
        cairo_line_to(cr, 43, 61);
        cairo_line_to(cr, 67, 34);
        cairo_stroke(cr);
    });
}

// The box in two parts that the skeletal clips move: the body and the lid, with a ribbon across both.
void FirstWinBox() {
    // Both ribbons are 56 wide and centred on their sprites: 182 to 238 in the 420 wide body, 202
    // to 258 in the 460 wide lid. They line up when the two parts share a centre line, and the lid
    // then overhangs by 40 on each side.
    Group group("firstwin");
    const Rgba red = Hex(0xE8455A), dark = Hex(0xA82238), ribbon = Hex(0xFFD15C);
    Draw(420, 300, "img_firstwin_body", [&](cairo_t* cr) {
        SoftShadow(
            cr, 420, 300, [](cairo_t* c) { RoundRect(c, 30, 10, 360, 270, 24); }, Hex(0x000000, 0.35), 8, 6);
        RoundRect(cr, 30, 10, 360, 270, 24);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 10, 0, 280);
        Stop(p, 0, red);
        Stop(p, 1, dark);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_rectangle(cr, 182, 10, 56, 270);
        Set(cr, ribbon);
        cairo_fill(cr);
        Set(cr, Hex(0xFFFFFF, 0.18));
        RoundRect(cr, 44, 22, 120, 30, 14);
        cairo_fill(cr);
    });
    Draw(460, 140, "img_firstwin_lid", [&](cairo_t* cr) {
        SoftShadow(
            cr, 460, 140, [](cairo_t* c) { RoundRect(c, 10, 40, 440, 90, 22); }, Hex(0x000000, 0.3), 6, 5);
        RoundRect(cr, 10, 40, 440, 90, 22);
        Set(cr, red);
        cairo_fill(cr);
        cairo_rectangle(cr, 202, 40, 56, 90);
        Set(cr, ribbon);
        cairo_fill(cr);
        // The bow.
        for (int side : {-1, 1}) {
            // The scale turns the circle into an ellipse, and the restore comes before the stroke
            // because a path keeps its shape while the pen follows the current scale. Stroked
            // under the scale, the 4 pixel outline would be 5.6 wide at the sides and 3.2 at the
            // top.
            cairo_save(cr);
            cairo_translate(cr, 230 + side * 46, 30);
            cairo_scale(cr, 1.4, 0.8);
            cairo_arc(cr, 0, 0, 32, 0, 2 * Pi);
            cairo_restore(cr);
            Set(cr, ribbon);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 4);
            Set(cr, Hex(0xD9A21E));
            cairo_stroke(cr);
        }
        // The two loops end at x 228.8 and 231.2, so this knot also covers the small gap between
        // them.
        cairo_arc(cr, 230, 34, 20, 0, 2 * Pi);
        Set(cr, Hex(0xFFE08A));
        cairo_fill(cr);
    });
    Draw(512, 512, "img_firstwin_glow", [](cairo_t* cr) {
        // Paint covers the whole square, but beyond radius 256 the last stop carries on with zero
        // opacity, so the corners stay clear.
        cairo_pattern_t* p = cairo_pattern_create_radial(256, 256, 20, 256, 256, 256);
        Stop(p, 0, Hex(0xFFF4B8, 0.9));
        Stop(p, 1, Hex(0xFFF4B8, 0));
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    });
    Draw(512, 512, "img_firstwin_rays", [](cairo_t* cr) { Rays(cr, 256, 256, 256, 16, Hex(0xFFE9A0, 0.6)); });
}

// The download popup's picture frame, and the watermark: the game's name on a translucent badge.
void Download() {
    Group group("download");
    Draw(
        128, 128, "img_download_frame",
        [](cairo_t* cr) {
            RoundRect(cr, 4, 4, 120, 120, 22);
            Set(cr, Hex(0xFFFFFF));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 4);
            Set(cr, Hex(0xC9BBFF));
            cairo_stroke(cr);
        },
        Border(30, 30, 30, 30));
    Draw(300, 96, "img_watermark", [](cairo_t* cr) {
        RoundRect(cr, 4, 4, 292, 88, 44);
        Set(cr, Hex(0x2F1F66, 0.45));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        Set(cr, Hex(0xFFFFFF, 0.55));
        cairo_stroke(cr);
        // A small tile mark before the name.
        for (int i = 0; i < 4; ++i) {
            // The column is i % 2 and the row i / 2, with a step of 22 for tiles of 18, which
            // leaves gaps of 4. Tile 1, at the top right, is the gold one.
            RoundRect(cr, 30 + (i % 2) * 22, 26 + (i / 2) * 22, 18, 18, 4);
            Set(cr, i == 1 ? Hex(0xFFD15C, 0.9) : Hex(0xFFFFFF, 0.85));
            cairo_fill(cr);
        }
        cairo_select_font_face(cr, "Noto Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 46);
        cairo_text_extents_t ext;
        // The font and size must be set before measuring, and the measured string must be the one
        // shown below.
        cairo_text_extents(cr, "Quilbex", &ext);
        Set(cr, Hex(0xFFFFFF, 0.9));
        // Centres the ink in the 196 pixels from x 88 and on y 48. The bearings lead from the text
        // origin to the ink, so they are subtracted. With a height of 40 and a y bearing of -34
        // the baseline is 48 - 20 + 34 = 62, and the ink spans 28 to 68.
        cairo_move_to(cr, 88 + (196 - ext.width) / 2 - ext.x_bearing, 48 - ext.height / 2 - ext.y_bearing);
        cairo_show_text(cr, "Quilbex");
    });
}

}  // namespace

// Each call opens and closes its own Group, so the three can run in any order and OutDir() ends as
// it began.
ARTGEN_SET(Daily) {
    Calendar();
    FirstWinBox();
    Download();
}
