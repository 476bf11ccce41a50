// The side levels' art: the two halves of a heart and the clip that breaks it, the tutorial hand and mask,
// the side-level icons and their light, the popup frame, the level list's tabs, marker, cells and login
// icons, and the difficulty toggles.
#include <filesystem>
#include <fstream>

#include "ArtKit.h"

using namespace artgen;

namespace {

const Rgba Ink = Hex(0x3B2C5E);
const Rgba Violet = Hex(0x6A4BD8);
const Rgba Lilac = Hex(0xA48BFF);

// The current path filled with `fill` and outlined with `line`.
void FillAndOutline(cairo_t* cr, Rgba fill, Rgba line, double width) {
    // Uses up the current path and leaves `line` and `width` set on the context. The stroke is
    // centred on the path, so half of `width` falls outside the shape. A fill with zero opacity
    // gives a bare ring.
    Set(cr, fill);
    cairo_fill_preserve(cr);
    Set(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A heart of width w centred at (cx, cy), its point at the bottom.
void HeartPath(cairo_t* cr, double cx, double cy, double w) {
    // Everything is a fraction of w, and the four curves run from the bottom point up the left
    // side to the notch and back down in mirror image. For the call with (48, 46, 92), h is 82.8,
    // the top is at 4.6, the point at 87.4 and the notch at about 21.2, just above the start of
    // the crack.
    double h = w * 0.9;
    double top = cy - h / 2, bottom = cy + h / 2;
    cairo_move_to(cr, cx, bottom);
    cairo_curve_to(cr, cx - w * 0.55, cy + h * 0.05, cx - w * 0.55, top - h * 0.05, cx - w * 0.25, top);
    cairo_curve_to(cr, cx - w * 0.08, top - h * 0.02, cx, top + h * 0.12, cx, top + h * 0.2);
    cairo_curve_to(cr, cx, top + h * 0.12, cx + w * 0.08, top - h * 0.02, cx + w * 0.25, top);
    cairo_curve_to(cr, cx + w * 0.55, top - h * 0.05, cx + w * 0.55, cy + h * 0.05, cx, bottom);
    cairo_close_path(cr);
}

// One half of the heart (the crack runs down its middle in a zigzag), filled red with a light top.
void HeartHalf(const char* name, bool left) {
    Draw(48, 88, name, [left](cairo_t* cr) {
        cairo_save(cr);
        // The whole heart is 96 wide; this half shows x 0..48 of it (left) or 48..96 (right).
        if (!left) cairo_translate(cr, -48, 0);
        cairo_new_path(cr);
        if (left) {
            // The five points from (48, 22) to (48, 88) are the crack and appear in both branches.
            // A change to one list must be made in the other, or the two clips no longer follow
            // the same line.
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 48, 0);
            cairo_line_to(cr, 48, 22);
            cairo_line_to(cr, 40, 38);
            cairo_line_to(cr, 52, 54);
            cairo_line_to(cr, 44, 70);
            cairo_line_to(cr, 48, 88);
            cairo_line_to(cr, 0, 88);
        } else {
            cairo_move_to(cr, 96, 0);
            cairo_line_to(cr, 48, 0);
            cairo_line_to(cr, 48, 22);
            cairo_line_to(cr, 40, 38);
            cairo_line_to(cr, 52, 54);
            cairo_line_to(cr, 44, 70);
            cairo_line_to(cr, 48, 88);
            cairo_line_to(cr, 96, 88);
        }
        cairo_close_path(cr);
        // From here both halves draw the same whole heart, and the clip keeps one side of it. The
        // crack therefore gets no outline of its own. A clip can only shrink, so the save and
        // restore around it are what lift it again.
        cairo_clip(cr);
        HeartPath(cr, 48, 46, 92);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 88);
        Stop(p, 0, Hex(0xFF8A8A));
        Stop(p, 1, Hex(0xE23B4E));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        Set(cr, Hex(0xA0182C));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        Set(cr, Hex(0xFFFFFF, 0.55));
        // Both halves run this, but the highlight spans x 18 to 34 and the right half's clip
        // starts further right, so it shows on the left half only.
        cairo_arc(cr, 26, 26, 8, 0, 2 * Pi);
        cairo_fill(cr);
        cairo_restore(cr);
    });
}

// One half's tracks in the clip "HeartBroken": it parts along the crack, tips away and fades to a ghost.
nlohmann::json HalfTracks(const char* part, double x, double dx, double turn) {
    // Each key is a time followed by its values. For the left half x goes from -24 to -30.6 at
    // 0.15 and -46 at 0.6, while y dips to 4 and then ends at -40. The opacity holds at 1 until
    // 0.25 before it falls. In the JSON library's braces, lists made of string-led pairs become
    // objects, while the number-led keys become arrays.
    return nlohmann::json::array(
        {{{"part", part},
          {"property", "position"},
          {"keys", {{0, x, 0}, {0.15, x + dx * 0.3, 4}, {0.6, x + dx, -40}}}},
         {{"part", part}, {"property", "rotation"}, {"keys", {{0, 0}, {0.6, turn}}}},
         {{"part", part}, {"property", "alpha"}, {"keys", {{0, 1}, {0.25, 1}, {0.6, 0.25}}}}});
}

void HeartSkeletal() {
    // The halves start 48 apart, the width of one sprite, so they meet edge to edge. The offsets
    // and turns of the two calls are mirrored, and both must stay so for an even break.
    nlohmann::json half = HalfTracks("Left", -24, -22, 28);
    // The tracks are appended one at a time to keep a flat list of six. Pushing the returned array
    // whole would nest it as a single entry.
    for (auto& t : HalfTracks("Right", 24, 22, -28)) half.push_back(t);
    nlohmann::json data = {{"parts", {"Left", "Right"}},
                           {"clips", {{"HeartBroken", {{"length", 0.6}, {"tracks", half}}}}}};
    // Goes next to the sprite folder, not into it: with OutDir() at "art/sprites" the file lands
    // in "art/skeletal". A trailing slash would change that, as parent_path would then strip only
    // the slash. It also relies on OutDir() not pointing at a group's subfolder.
    std::filesystem::path dir = std::filesystem::path(OutDir()).parent_path() / "skeletal";
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed when this statement ends.
    std::ofstream(dir / "heart.json") << data.dump(1) << "\n";
}

void Hand() {
    Draw(120, 140, "img_guidehand", [](cairo_t* cr) {
        // Kept as a lambda so that the shadow and the hand come from the same four shapes and
        // cannot drift apart.
        auto shape = [](cairo_t* c) {
            // A pointing finger up-left, the palm below it.
            RoundRect(c, 30, 8, 26, 70, 13);
            RoundRect(c, 22, 56, 76, 70, 24);
            RoundRect(c, 56, 44, 22, 36, 11);
            RoundRect(c, 76, 50, 22, 34, 11);
        };
        SoftShadow(cr, 120, 140, shape, Hex(0x000000, 0.35), 5, 4);
        shape(cr);
        FillAndOutline(cr, Hex(0xFFE2C6), Hex(0x7A4A2A), 3);
    });
    // The tutorial mask: one white pixel block the screen tints and fades.
    Draw(8, 8, "img_guide_mask", [](cairo_t* cr) {
        Set(cr, Hex(0xFFFFFF));
        cairo_paint(cr);
    });
}

void SideIcons() {
    Draw(220, 220, "img_sideicon_hiden", [](cairo_t* cr) {
        RoundRect(cr, 10, 10, 200, 200, 40);
        Set(cr, Violet);
        cairo_fill(cr);
        // A closed eye over a grey tile.
        RoundRect(cr, 50, 50, 120, 120, 18);
        Set(cr, Hex(0xBFB7D6));
        cairo_fill(cr);
        cairo_set_line_width(cr, 10);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        Set(cr, Ink);
        cairo_move_to(cr, 72, 104);
        // The curve hangs down between its ends, because both control points lie at y 130. It gets
        // three quarters of the way there, to y 123.5, and the lashes start close to that depth.
        cairo_curve_to(cr, 90, 130, 130, 130, 148, 104);
        cairo_stroke(cr);
        for (double x : {84.0, 110.0, 136.0}) {
            cairo_move_to(cr, x, 122);
            // Lashes lean away from the middle one at x 110: the left goes from 84 to 78.8, the
            // right from 136 to 141.2, and the middle stays upright.
            cairo_line_to(cr, x + (x - 110) * 0.2, 138);
        }
        cairo_stroke(cr);
    });
    Draw(220, 220, "img_sideicon_rotate", [](cairo_t* cr) {
        RoundRect(cr, 10, 10, 200, 200, 40);
        Set(cr, Hex(0x2FB35A));
        cairo_fill(cr);
        cairo_set_line_width(cr, 14);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        Set(cr, Hex(0xFFFFFF));
        // The arc sweeps 288 degrees, from -54 to 234, and leaves a gap at the top. It starts near
        // (142, 66), which the arrowhead below covers.
        cairo_arc(cr, 110, 110, 55, -Pi * 0.3, Pi * 1.3);
        cairo_stroke(cr);
        cairo_move_to(cr, 150, 46);
        cairo_line_to(cr, 150, 82);
        cairo_line_to(cr, 116, 72);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    Draw(600, 600, "img_side_light", [](cairo_t* cr) {
        // Soft rays around the centre.
        cairo_translate(cr, 300, 300);
        for (int i = 0; i < 12; ++i) {
            // The angle is counted from zero for each ray, so the rotation must be undone every
            // time. Otherwise the turns would add up, and ray 2 would land at 90 degrees instead
            // of 60.
            cairo_save(cr);
            cairo_rotate(cr, i * Pi / 6);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, -40, -300);
            cairo_line_to(cr, 40, -300);
            cairo_close_path(cr);
            // The ray's outer corners lie about 302.7 from the centre, just past the radius of 300
            // where the opacity reaches zero, so its straight end does not show.
            cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 20, 0, 0, 300);
            Stop(p, 0, Hex(0xFFF3B0, 0.9));
            Stop(p, 1, Hex(0xFFF3B0, 0));
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            cairo_restore(cr);
        }
    });
}

void PopupFrame() {
    Draw(
        200, 200, "img_popup_frame",
        [](cairo_t* cr) {
            auto shape = [](cairo_t* c) { RoundRect(c, 12, 8, 176, 180, 44); };
            SoftShadow(cr, 200, 200, shape, Hex(0x000000, 0.35), 6, 4);
            shape(cr);
            FillAndOutline(cr, Hex(0xFFFFFF), Lilac, 4);
            // The title band.
            RoundRect(cr, 30, 22, 140, 40, 20);
            Set(cr, Hex(0xEDE7FF));
            cairo_fill(cr);
        },
        Border(64, 64, 64, 80));
}

void LevelList() {
    Draw(
        160, 96, "img_tab_bg",
        [](cairo_t* cr) {
            // The radius is half the height of 92, giving full round ends that finish 2 + 46 = 48
            // pixels in, the same as the side border.
            RoundRect(cr, 2, 2, 156, 92, 46);
            Set(cr, Hex(0xE6E0F5));
            cairo_fill(cr);
        },
        Border(48, 46, 48, 46));
    Draw(
        160, 84, "img_tab_marker",
        [](cairo_t* cr) {
            RoundRect(cr, 2, 2, 156, 80, 40);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 84);
            Stop(p, 0, Lilac);
            Stop(p, 1, Violet);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        },
        Border(42, 40, 42, 40));
    Draw(
        200, 120, "img_cell_group",
        [](cairo_t* cr) {
            auto shape = [](cairo_t* c) { RoundRect(c, 8, 6, 184, 104, 30); };
            SoftShadow(cr, 200, 120, shape, Hex(0x3B2C5E, 0.25), 4, 3);
            shape(cr);
            FillAndOutline(cr, Hex(0xFFFFFF), Hex(0xD9D0F3), 3);
            // An arrow on the right: the group opens.
            Set(cr, Lilac);
            cairo_set_line_width(cr, 6);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            // With its round ends the arrow spans x 157 to 175. The border of 60, wider than the
            // other three, starts at x 140 and so holds the whole arrow.
            cairo_move_to(cr, 160, 44);
            cairo_line_to(cr, 172, 58);
            cairo_line_to(cr, 160, 72);
            cairo_stroke(cr);
        },
        Border(40, 40, 60, 40));
    // All five share a centre and radius, so a ring laid over a cell sits exactly on its edge. The
    // widest line, 8, reaches 62 + 4 = 66 of the 70 pixels available.
    auto circle = [](const char* name, Rgba fill, Rgba line, double width) {
        Draw(140, 140, name, [=](cairo_t* cr) {
            cairo_arc(cr, 70, 70, 62, 0, 2 * Pi);
            FillAndOutline(cr, fill, line, width);
        });
    };
    circle("img_cell_level", Hex(0xFFFFFF), Hex(0xCFC4F0), 4);
    circle("img_cell_level_highest", Hex(0xEDE7FF), Violet, 6);
    // The fill has zero opacity, so only the ring is drawn and whatever lies beneath stays
    // visible.
    circle("img_cell_level_selected", Hex(0x000000, 0), Hex(0xFFB020), 8);
    circle("img_cell_ring_outer", Hex(0x000000, 0), Hex(0xFFFFFF, 0.9), 6);
    circle("img_cell_ring_inner", Hex(0xFFFFFF, 0.5), Hex(0xFFFFFF), 4);
    Draw(64, 64, "img_level_lock", [](cairo_t* cr) {
        RoundRect(cr, 12, 28, 40, 30, 6);
        Set(cr, Hex(0x8C84A8));
        cairo_fill(cr);
        cairo_set_line_width(cr, 6);
        // Angles from Pi to 2 Pi give the upper half of the circle. Its centre is on the body's
        // top edge, so both ends of the shackle meet the body, and it keeps the body's colour.
        cairo_arc(cr, 32, 28, 12, Pi, 2 * Pi);
        cairo_stroke(cr);
    });
    auto person = [](const char* name, bool filled) {
        Draw(96, 96, name, [filled](cairo_t* cr) {
            // White, so the screen tints it; the logged-in one is filled.
            Set(cr, Hex(0xFFFFFF));
            cairo_set_line_width(cr, 7);
            cairo_arc(cr, 48, 34, 16, 0, 2 * Pi);
            if (filled)
                cairo_fill(cr);
            else
                cairo_stroke(cr);
            // The path is empty again after the head, so the shoulders are a shape of their own.
            // In the outlined version the curve stays open along the bottom.
            cairo_move_to(cr, 16, 84);
            cairo_curve_to(cr, 20, 56, 76, 56, 80, 84);
            if (filled) {
                cairo_close_path(cr);
                cairo_fill(cr);
            } else {
                cairo_stroke(cr);
            }
        });
    };
    person("ic_login", false);
    person("ic_logined", true);
}

void Toggles() {
    Draw(80, 80, "img_toggle_off", [](cairo_t* cr) {
        cairo_arc(cr, 40, 40, 32, 0, 2 * Pi);
        FillAndOutline(cr, Hex(0xFFFFFF), Hex(0xBDB3DD), 5);
    });
    Draw(80, 80, "img_toggle_on", [](cairo_t* cr) {
        // The same centre and radius as the off state, so the toggle keeps its place when it
        // switches. The tick is drawn last, in white over the violet disc.
        cairo_arc(cr, 40, 40, 32, 0, 2 * Pi);
        Set(cr, Violet);
        cairo_fill(cr);
        Set(cr, Hex(0xFFFFFF));
        cairo_set_line_width(cr, 8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 24, 41);
        cairo_line_to(cr, 35, 52);
        cairo_line_to(cr, 56, 30);
        cairo_stroke(cr);
    });
}

}  // namespace

// Opens no subfolder, so these sprites go straight into OutDir(), and HeartSkeletal finds its
// folder from that same path. No call uses another's result, so their order is free.
ARTGEN_SET(SideLevels) {
    HeartHalf("img_heart_left", true);
    HeartHalf("img_heart_right", false);
    HeartSkeletal();
    Hand();
    SideIcons();
    PopupFrame();
    LevelList();
    Toggles();
}
