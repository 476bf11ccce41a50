// tools/picturegen/SceneLandscapes.cpp: the open-air scenes: lake, garden, forest, farm, valley, desert,
// jungle.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Paint.h"
#include "Scenes.h"

namespace picturegen {

namespace {

// Angles in this code are in radians. Cairo's y axis points down, so an arc from Pi to 2 * Pi is
// the upper half of a circle, and a negative offset from y means further up the page.
constexpr double Pi = std::numbers::pi;

// The point (x, y) is the foot of the stem and h is the distance up to the flower's centre, so the
// petals reach higher than y - h. The head is drawn last to cover the end of the stem.
void Sunflower(cairo_t* cr, Rng& rng, double x, double y, double h) {
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x - h * 0.05, y - h * 0.4, x + h * 0.05, y - h * 0.7, x, y - h);
    SetColor(cr, Rgb(0x4c8a2e));
    // The 2.0 floor takes over when h is below 50, so a small sunflower keeps a visible stem.
    cairo_set_line_width(cr, std::max(2.0, h * 0.04));
    cairo_stroke(cr);
    // The step of 2 visits -1 and 1 and skips 0. The sign flips both the sideways offset and the
    // tilt, which mirrors the two leaves, while each draws its own height on the stem.
    for (int side = -1; side <= 1; side += 2) {
        Ellipse(cr, x + side * h * 0.1, y - h * rng.Range(0.35, 0.55), h * 0.1, h * 0.045, side * 0.5);
        FillColor(cr, Rgb(0x5a9a36));
    }
    Flower(cr, x, y - h, h * 0.22, 14, Rgb(0xffc21a), Rgb(0x6b3a12), rng.Range(0, 1));
}

// Here y is the ground line. The stem reaches up to 0.7 s and the flat underside of the cap sits
// at 0.62 s, so the cap, drawn second, overlaps the stem by 0.08 s and hides the join.
void Mushroom(cairo_t* cr, double x, double y, double s, Color cap) {
    RoundRect(cr, x - s * 0.18, y - s * 0.7, s * 0.36, s * 0.7, s * 0.1);
    FillColor(cr, Rgb(0xf4ead6));
    cairo_move_to(cr, x - s * 0.6, y - s * 0.62);
    // Both control points lie 1.25 s above the ground, but a Bezier curve only approaches them.
    // Halfway along, the height is 0.25 * 0.62 + 0.75 * 1.25, so the cap tops out at about 1.09 s.
    cairo_curve_to(cr, x - s * 0.6, y - s * 1.25, x + s * 0.6, y - s * 1.25, x + s * 0.6, y - s * 0.62);
    cairo_close_path(cr);
    FillPattern(cr, Linear(x - s * 0.6, 0, x + s * 0.6, 0, {{0, Lighter(cap, 0.2)}, {1, Darker(cap, 0.25)}}));
    for (int i = 0; i < 3; ++i) {
        // The middle spot is raised by 0.12 s to 0.97 s, while the outer two stay at 0.85 s, so
        // that the row follows the dome.
        Circle(cr, x + (i - 1) * s * 0.28, y - s * (0.85 + (i == 1 ? 0.12 : 0.0)), s * 0.08);
        FillColor(cr, Rgb(0xfff8ee));
    }
}

// Builds the pumpkin from five overlapping ellipses that rest on y. The outermost ones reach 2 *
// 0.32 r + 0.4 r, so the whole is about 1.04 r wide on either side of x.
void Pumpkin(cairo_t* cr, double x, double y, double r) {
    // The order runs from the outside in, so each later segment overlaps its outer neighbour and
    // the middle one ends up complete in front. A plain -2 to 2 loop would stack them from left to
    // right instead.
    for (int i : {-2, 2, -1, 1, 0}) {
        // The half width shrinks away from the middle: 0.5 r at i = 0, 0.45 r at 1 and 0.4 r at 2.
        // The centre height equals the vertical radius, which puts the bottom exactly on y.
        Ellipse(cr, x + i * r * 0.32, y - r * 0.7, r * (0.5 - std::abs(i) * 0.05), r * 0.7);
        // The outline is copied before the fill and appended again afterwards, so that the same
        // ellipse can be stroked. The copy belongs to the caller and has to be released with
        // cairo_path_destroy in each pass.
        cairo_path_t* segment = cairo_copy_path(cr);
        // The gradient spans the whole pumpkin rather than one segment, so the five pieces share
        // one light-to-dark sweep from left to right.
        FillPattern(cr, Linear(x - r, 0, x + r, 0, {{0, Rgb(0xffa040)}, {1, Rgb(0xc85a10)}}));
        cairo_append_path(cr, segment);
        cairo_path_destroy(segment);
        SetColor(cr, Rgb(0x9a4008));
        cairo_set_line_width(cr, std::max(1.0, r * 0.05));
        cairo_stroke(cr);
    }
    // The stalk runs from 1.55 r down to 1.3 r above the ground. The middle segment tops out at
    // 1.4 r, so the two overlap by 0.1 r and no gap shows.
    cairo_rectangle(cr, x - r * 0.08, y - r * 1.55, r * 0.16, r * 0.25);
    FillColor(cr, Rgb(0x4e6a22));
}

// Draws two rails from x0 to x1 and then a row of pointed pickets over them. The pickets stand on
// y and h is the full height to their tips.
void Fence(cairo_t* cr, double x0, double x1, double y, double h, Color c) {
    cairo_rectangle(cr, x0, y - h * 0.75, x1 - x0, h * 0.1);
    cairo_rectangle(cr, x0, y - h * 0.35, x1 - x0, h * 0.1);
    FillColor(cr, Darker(c, 0.1));
    // Pickets are 0.16 h wide and start every 0.38 h. Only the left edge is tested against x1, so
    // the last one may stick out a little: from 0 to 330 with h = 70 the thirteenth starts at
    // 319.2 and ends at 330.4.
    for (double x = x0; x < x1; x += h * 0.38) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y - h * 0.9);
        cairo_line_to(cr, x + h * 0.08, y - h);
        cairo_line_to(cr, x + h * 0.16, y - h * 0.9);
        cairo_line_to(cr, x + h * 0.16, y);
        cairo_close_path(cr);
        FillPattern(cr, Linear(x, 0, x + h * 0.16, 0, {{0, Lighter(c, 0.2)}, {1, Darker(c, 0.15)}}));
    }
}

// Stands the sheep on y, with the legs first so the fleece hides their tops. The head is fixed on
// the right, as there is no direction parameter like the one Cow has.
void Sheep(cairo_t* cr, Rng& rng, double x, double y, double s) {
    for (int leg = 0; leg < 4; ++leg) {
        cairo_rectangle(cr, x - s * 0.45 + leg * s * 0.28, y - s * 0.35, s * 0.09, s * 0.35);
        FillColor(cr, Rgb(0x2f2a28));
    }
    // The seven circles are gathered into one path and filled once below, which makes them a
    // single lumpy fleece. Their centres are random, so each sheep gets a different outline.
    for (int i = 0; i < 7; ++i) {
        Circle(cr, x + rng.Range(-s * 0.45, s * 0.45), y - s * rng.Range(0.55, 0.8), s * 0.28);
    }
    FillColor(cr, Rgb(0xf6f2ea));
    Ellipse(cr, x + s * 0.62, y - s * 0.7, s * 0.2, s * 0.15, 0.3);
    FillColor(cr, Rgb(0x3a3430));
}

// Draws the cow in its own coordinates, with the feet at the origin and the head towards positive
// x. The surrounding save and restore keep the move and the mirroring away from the caller.
void Cow(cairo_t* cr, Rng& rng, double x, double y, double s, bool facingRight) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Flipping x after the translation mirrors the cow about its own position. Scaling first would
    // also negate x and throw the cow off to the other side of the page's left edge.
    if (!facingRight) cairo_scale(cr, -1, 1);
    for (int leg = 0; leg < 4; ++leg) {
        cairo_rectangle(cr, -s * 0.45 + leg * s * 0.28, -s * 0.4, s * 0.1, s * 0.4);
        FillColor(cr, Rgb(0xece6dc));
    }
    RoundRect(cr, -s * 0.55, -s * 0.85, s * 1.1, s * 0.5, s * 0.2);
    // This inner save exists for the clip. A cairo clip can only be narrowed, so the matching
    // restore is what allows the head to be drawn outside the body afterwards.
    cairo_save(cr);
    // The preserving variant keeps the body outline as the current path, so the next fill paints
    // the hide. The dark patches that follow are then cut off at the body's edge wherever they
    // land.
    cairo_clip_preserve(cr);
    FillColor(cr, Rgb(0xf8f4ee));
    for (int i = 0; i < 3; ++i) {
        Smooth(cr, Blob(rng, rng.Range(-s * 0.4, s * 0.3), -s * rng.Range(0.5, 0.75), s * 0.16, 0.3, 7),
               true);
        FillColor(cr, Rgb(0x2c2624));
    }
    cairo_restore(cr);
    Ellipse(cr, s * 0.66, -s * 0.8, s * 0.18, s * 0.15);
    FillColor(cr, Rgb(0xf8f4ee));
    Ellipse(cr, s * 0.74, -s * 0.72, s * 0.1, s * 0.07);
    FillColor(cr, Rgb(0xf0a8a8));
    cairo_restore(cr);
}

// Here x is the middle of the barn and y the ground. The wall outline bends at 0.6 h and 0.85 h
// before the ridge at h, which gives the roof two slopes on each side.
void Barn(cairo_t* cr, double x, double y, double w, double h) {
    const double left = x - w / 2;
    cairo_move_to(cr, left, y);
    cairo_line_to(cr, left, y - h * 0.6);
    cairo_line_to(cr, left + w * 0.18, y - h * 0.85);
    cairo_line_to(cr, x, y - h);
    cairo_line_to(cr, left + w * 0.82, y - h * 0.85);
    cairo_line_to(cr, left + w, y - h * 0.6);
    cairo_line_to(cr, left + w, y);
    cairo_close_path(cr);
    FillPattern(cr, Linear(left, 0, left + w, 0, {{0, Rgb(0xd8402e)}, {1, Rgb(0x9c2418)}}));
    // The roof is an open stroked line lying slightly above the wall outline. It starts and ends
    // 0.04 w beyond the walls to form eaves, and its thickness grows with h.
    cairo_move_to(cr, left - w * 0.04, y - h * 0.58);
    cairo_line_to(cr, left + w * 0.18, y - h * 0.88);
    cairo_line_to(cr, x, y - h * 1.05);
    cairo_line_to(cr, left + w * 0.82, y - h * 0.88);
    cairo_line_to(cr, left + w * 1.04, y - h * 0.58);
    SetColor(cr, Rgb(0x5a4a44));
    cairo_set_line_width(cr, h * 0.06);
    cairo_stroke(cr);
    // The light rectangle is larger than the dark door painted over it, leaving a frame 0.03 w
    // wide at the sides and 0.03 h high on top. Both end at the ground, so there is no sill.
    cairo_rectangle(cr, x - w * 0.2, y - h * 0.5, w * 0.4, h * 0.5);
    FillColor(cr, Rgb(0xf4ece0));
    cairo_rectangle(cr, x - w * 0.17, y - h * 0.47, w * 0.34, h * 0.47);
    FillColor(cr, Rgb(0x8a2016));
    // The two diagonals share one path and one stroke, forming a cross brace from corner to corner
    // of the door.
    cairo_move_to(cr, x - w * 0.17, y - h * 0.47);
    cairo_line_to(cr, x + w * 0.17, y);
    cairo_move_to(cr, x + w * 0.17, y - h * 0.47);
    cairo_line_to(cr, x - w * 0.17, y);
    SetColor(cr, Rgb(0xf4ece0));
    cairo_set_line_width(cr, w * 0.02);
    cairo_stroke(cr);
    cairo_rectangle(cr, x - w * 0.08, y - h * 0.8, w * 0.16, h * 0.14);
    FillColor(cr, Rgb(0xf4ece0));
}

// The hub sits 0.78 h above the ground and the arms are 0.55 h long, so the sails rise well above
// the tower. With h = 240 and y = 560 the hub is at 372.8 and an arm is 132 long, which still
// clears the ground.
void Windmill(cairo_t* cr, double x, double y, double h, double angle) {
    cairo_move_to(cr, x - h * 0.16, y);
    cairo_line_to(cr, x - h * 0.09, y - h * 0.75);
    cairo_line_to(cr, x + h * 0.09, y - h * 0.75);
    cairo_line_to(cr, x + h * 0.16, y);
    cairo_close_path(cr);
    FillPattern(cr, Linear(x - h * 0.16, 0, x + h * 0.16, 0, {{0, Rgb(0xf4efe6)}, {1, Rgb(0xb8b0a4)}}));
    cairo_move_to(cr, x - h * 0.12, y - h * 0.74);
    cairo_line_to(cr, x, y - h * 0.9);
    cairo_line_to(cr, x + h * 0.12, y - h * 0.74);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0x7a3a2a));
    RoundRect(cr, x - h * 0.04, y - h * 0.2, h * 0.08, h * 0.2, h * 0.03);
    FillColor(cr, Rgb(0x5a3a22));
    const double hx = x, hy = y - h * 0.78;
    for (int i = 0; i < 4; ++i) {
        // The four arms are a quarter turn apart, and the angle argument turns the whole cross.
        const double a = angle + i * Pi / 2;
        // Each arm is drawn along positive x from the hub. Without a save and restore in every
        // pass, the translations and rotations would add up from arm to arm.
        cairo_save(cr);
        cairo_translate(cr, hx, hy);
        cairo_rotate(cr, a);
        cairo_rectangle(cr, 0, -h * 0.015, h * 0.55, h * 0.03);
        FillColor(cr, Rgb(0x6a4a30));
        // The cloth hangs on one side of the arm only. Since every arm is the same drawing
        // rotated, all four cloths trail in the same turning direction.
        cairo_rectangle(cr, h * 0.12, h * 0.015, h * 0.43, h * 0.1);
        FillColor(cr, Rgb(0xf8f2e4, 0.95));
        // The cloth is 0.43 h long, and 0.43 / 5 = 0.086, so the four lines at 0.206, 0.292, 0.378
        // and 0.464 h cut it into five equal panels.
        for (int k = 1; k < 5; ++k) {
            cairo_move_to(cr, h * (0.12 + k * 0.086), h * 0.015);
            cairo_line_to(cr, h * (0.12 + k * 0.086), h * 0.115);
        }
        SetColor(cr, Rgb(0x8a7a64));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    Circle(cr, hx, hy, h * 0.03);
    FillColor(cr, Rgb(0x3a2a20));
}

// The bale rests on y, so its centre is at y - r. The gradient starts up and to the left of that
// centre to make the light seem to fall from there.
void HayBale(cairo_t* cr, double x, double y, double r) {
    Circle(cr, x, y - r, r);
    FillPattern(cr, Radial(x - r * 0.3, y - r * 1.3, 0, r * 1.2, {{0, Rgb(0xf8e08a)}, {1, Rgb(0xc8a040)}}));
    // The loop yields rings at 0.3, 0.55 and 0.8 of the radius and stops before 1.05.
    for (double k = 0.3; k < 1.0; k += 0.25) {
        // Without a new sub-path, cairo_arc would draw a straight line from the end of one ring to
        // the start of the next.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y - r, r * k, 0, 2 * Pi);
    }
    SetColor(cr, Rgb(0xa8802a, 0.7));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Builds the cactus from thick strokes instead of filled outlines, and takes all widths from the
// trunk width w, which is 0.12 h. With h = 330 the trunk is 39.6 wide and the left arm stands
// about 63 from the middle.
void Saguaro(cairo_t* cr, double x, double y, double h, Color c) {
    const double w = h * 0.12;
    auto limb = [&](double x0, double y0, double x1, double y1, double lw) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        SetColor(cr, c);
        cairo_set_line_width(cr, lw);
        // Round caps give the arms soft ends and fill the corner where an arm's level and upright
        // strokes meet at the same point. The setting stays on the context after the lambda, so
        // the rib lines below get it too.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    };
    limb(x, y, x, y - h, w);
    // Each arm takes two strokes: one out from the trunk and one up from where the first ends. The
    // left arm leaves at 0.45 h and the right one at 0.6 h, which keeps the cactus from looking
    // symmetrical.
    limb(x - w * 0.5, y - h * 0.45, x - w * 1.6, y - h * 0.45, w * 0.7);
    limb(x - w * 1.6, y - h * 0.45, x - w * 1.6, y - h * 0.75, w * 0.7);
    limb(x + w * 0.5, y - h * 0.6, x + w * 1.5, y - h * 0.6, w * 0.65);
    limb(x + w * 1.5, y - h * 0.6, x + w * 1.5, y - h * 0.85, w * 0.65);
    // Steps of 0.25 are exact in binary floating point, so the test against 0.25 holds on the last
    // pass and three ribs are drawn.
    for (double k = -0.25; k <= 0.25; k += 0.25) {
        cairo_move_to(cr, x + k * w, y);
        cairo_line_to(cr, x + k * w, y - h);
    }
    SetColor(cr, Darker(c, 0.25));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Circle(cr, x, y - h - w * 0.3, w * 0.3);
    FillColor(cr, Rgb(0xf870a0));
}

// Draws a one-colour silhouette facing right, with y at the feet. The two curves form the humps,
// the straight lines the neck, head and belly.
void Camel(cairo_t* cr, double x, double y, double s, Color c) {
    cairo_move_to(cr, x - s, y - s * 0.9);
    cairo_curve_to(cr, x - s * 0.8, y - s * 1.5, x - s * 0.3, y - s * 1.5, x - s * 0.2, y - s * 1.1);
    cairo_curve_to(cr, x, y - s * 1.6, x + s * 0.5, y - s * 1.5, x + s * 0.6, y - s * 0.95);
    cairo_line_to(cr, x + s * 0.9, y - s * 1.6);
    cairo_line_to(cr, x + s * 1.25, y - s * 1.6);
    cairo_line_to(cr, x + s * 1.2, y - s * 1.45);
    cairo_line_to(cr, x + s * 0.9, y - s * 0.8);
    cairo_line_to(cr, x + s * 0.6, y - s * 0.6);
    cairo_line_to(cr, x - s * 0.9, y - s * 0.6);
    cairo_close_path(cr);
    FillColor(cr, c);
    for (int leg = 0; leg < 4; ++leg) {
        // The legs start at 0.65 s, slightly above the belly line at 0.6 s, so that body and legs
        // join without a gap.
        cairo_rectangle(cr, x - s * 0.85 + leg * s * 0.45, y - s * 0.65, s * 0.1, s * 0.65);
    }
    FillColor(cr, c);
}

// The point (x, y) is the stalk end of the leaf, not its middle, and the leaf grows from there
// along angle. Callers can therefore root leaves outside the page and let the blades reach in.
void BigLeaf(cairo_t* cr, double x, double y, double len, double angle, Color c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    // The two curves are near mirror images across the midrib, one out to the tip and one back.
    // The bulge is less than the control points suggest: about 0.24 len to either side.
    cairo_curve_to(cr, len * 0.3, -len * 0.35, len * 0.8, -len * 0.3, len, 0);
    cairo_curve_to(cr, len * 0.8, len * 0.3, len * 0.3, len * 0.35, 0, 0);
    cairo_close_path(cr);
    FillPattern(cr, Linear(0, -len * 0.3, 0, len * 0.3, {{0, Lighter(c, 0.2)}, {1, Darker(c, 0.25)}}));
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, len, 0);
    // Gives seven pairs of side veins, from t = 0.15 to 0.87. The sine makes them spread widest
    // near the middle of the leaf and flatten towards both ends, like the blade itself.
    for (double t = 0.15; t < 0.9; t += 0.12) {
        cairo_move_to(cr, len * t, 0);
        cairo_line_to(cr, len * (t + 0.1), -len * 0.22 * std::sin(t * Pi));
        cairo_move_to(cr, len * t, 0);
        cairo_line_to(cr, len * (t + 0.1), len * 0.22 * std::sin(t * Pi));
    }
    SetColor(cr, WithAlpha(Darker(c, 0.4), 0.7));
    // The floor of 1.0 applies to leaves shorter than about 83, whose veins would otherwise become
    // hairlines.
    cairo_set_line_width(cr, std::max(1.0, len * 0.012));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Here (x, y) is the centre of the body rather than the feet. The bird reaches from y - s at the
// top of the head to y + 1.8 s at the tail, which matters when placing a branch under it.
void Parrot(cairo_t* cr, double x, double y, double s, Color body, Color wing) {
    // The tail goes first so that the body covers its pointed upper end. The wing comes after the
    // body because it lies on top of it.
    cairo_move_to(cr, x, y + s * 0.6);
    cairo_line_to(cr, x - s * 0.25, y + s * 1.8);
    cairo_line_to(cr, x + s * 0.15, y + s * 1.8);
    cairo_close_path(cr);
    FillColor(cr, wing);
    Ellipse(cr, x, y, s * 0.35, s * 0.7);
    FillColor(cr, body);
    Ellipse(cr, x + s * 0.1, y + s * 0.1, s * 0.22, s * 0.5, 0.2);
    FillColor(cr, wing);
    Circle(cr, x, y - s * 0.7, s * 0.3);
    FillColor(cr, body);
    Circle(cr, x + s * 0.08, y - s * 0.78, s * 0.1);
    FillColor(cr, Rgb(0xffffff));
    Circle(cr, x + s * 0.1, y - s * 0.78, s * 0.05);
    FillColor(cr, Rgb(0x111111));
    cairo_move_to(cr, x + s * 0.22, y - s * 0.75);
    cairo_curve_to(cr, x + s * 0.5, y - s * 0.7, x + s * 0.45, y - s * 0.45, x + s * 0.25, y - s * 0.5);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0xf8e8c8));
}

}  // namespace

// Paints from back to front: sky, mountains, far shore, water, then the meadow. Later shapes hide
// earlier ones, so moving a block changes what is visible. The random values come from the one rng
// passed by reference, so adding or removing a draw also shifts the values drawn after it.
void DrawAlpineLake(cairo_t* cr, Rng& rng) {
    // This is the waterline. The far shore ends here, the lake starts here, and the reflection is
    // folded about it.
    const double horizon = 745;
    cairo_rectangle(cr, 0, 0, Width, horizon);
    FillPattern(
        cr, Linear(0, 0, 0, horizon,
                   {{0, Rgb(0x2b5aa6)}, {0.45, Rgb(0x79ade0)}, {0.78, Rgb(0xf4c9a0)}, {1, Rgb(0xf7a87a)}}));
    Glow(cr, 230, 470, 300, Color{1, 0.93, 0.7, 0.55});
    Circle(cr, 230, 470, 58);
    FillPattern(cr, Radial(220, 460, 5, 58, {{0, Rgb(0xfffbe8)}, {1, Rgb(0xffd98a)}}));

    for (int i = 0; i < 14; ++i) {
        const double y = rng.Range(300, 560);
        Ellipse(cr, rng.Range(0, Width), y, rng.Range(60, 160), rng.Range(3, 7));
        FillColor(cr, Color{1, 0.95, 0.9, rng.Range(0.25, 0.5)});
    }
    // The scatter area ends at 50 + 470 = 520, and p.y / 520 uses that same number, so the
    // undersides of the clouds shift from lilac high up to pink near the bottom of the area.
    for (const Pt& p : Scatter(rng, 20, 50, Width - 40, 470, 11)) {
        Cloud(cr, rng, p.x, p.y, rng.Range(100, 220), Rgb(0xfffaf5),
              Mix(Rgb(0xc9bfe0), Rgb(0xf0b8a8), p.y / 520));
    }
    Balloon(cr, 810, 420, 34, {Rgb(0xe8433a), Rgb(0xffd23f), Rgb(0x2f8fd8)});
    Balloon(cr, 560, 350, 18, {Rgb(0x46b35a), Rgb(0xffffff)});
    for (int i = 0; i < 9; ++i) {
        Bird(cr, 560 + rng.Range(0, 380), 90 + rng.Range(0, 260), rng.Range(7, 14), Rgb(0x34304a, 0.85));
    }

    // The peaks are added to the ridge points before the ridge is drawn, since Mountains works
    // from the finished line.
    auto far = Ridge(rng, -20, Width + 20, 580, 110, 7, 0.55);
    AddPeak(far, 860, 150, 170);
    AddPeak(far, 170, 70, 140);
    Mountains(cr, far, horizon, Rgb(0xa99fd0), Rgb(0xc7b8dc), 470, rng);
    // This line and the near one below are kept, because the water uses the same points again for
    // the mirror image. Changing them changes the reflection to match.
    auto mid = Ridge(rng, -20, Width + 20, 660, 100, 7, 0.5);
    AddPeak(mid, 430, 230, 210);
    AddPeak(mid, 60, 60, 120);
    Mountains(cr, mid, horizon, Rgb(0x4f76b0), Rgb(0x5a8f9a), 560, rng);
    auto near = Hills(rng, -20, Width + 20, 700, 35, 3);
    // The fill runs 2 units past the waterline so that no sliver of sky shows at the seam. The
    // lake is painted later and covers the excess.
    BelowLine(cr, near, horizon + 2, true);
    FillPattern(cr, Linear(0, 660, 0, horizon, {{0, Rgb(0x3f8a55)}, {1, Rgb(0x2a5e3d)}}));
    for (int i = 0; i < 70; ++i) {
        const double x = rng.Range(-10, Width + 10);
        // Sets the foot of each tree between 4 below the hill line and 4 above the waterline.
        // Where the hill is at 700, the draw runs from 4 to 41 and the foot lands between 704 and
        // 741.
        const double y = LineY(near, x) + rng.Range(4, horizon - LineY(near, x) - 4);
        // The trees may stand up to 10 units beyond either side of the page, so the ratio is
        // clamped before it is used. Foliage goes from green on the left to mostly olive on the
        // right, with a share of at most 0.8.
        const Color leaf = Mix(Rgb(0x2f6b45), Rgb(0x8a8a2a), std::clamp(x / Width, 0.0, 1.0) * 0.8);
        PineTree(cr, rng, x, y, rng.Range(26, 60), Vary(rng, leaf, 10, 0.2));
    }
    // Landmarks along the far shore: a chapel and a boathouse on its jetty.
    House(cr, rng, 120, 742, 44, 30, Rgb(0xf0e6d2), Rgb(0x9a3b2a), false);
    // The tower's base, 680 + 62, meets the 742 ground line of the chapel beside it. The spire
    // that follows overhangs the tower by 4 on each side.
    cairo_rectangle(cr, 136, 680, 14, 62);
    FillColor(cr, Rgb(0xe8dcc4));
    cairo_move_to(cr, 132, 682);
    cairo_line_to(cr, 143, 655);
    cairo_line_to(cr, 154, 682);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0x7a2e22));
    cairo_rectangle(cr, 600, 752, 150, 6);
    FillColor(cr, Rgb(0x6e4a2c));
    for (int i = 0; i < 6; ++i) {
        cairo_rectangle(cr, 604 + i * 28, 756, 4, 14);
        FillColor(cr, Rgb(0x5a3a22));
    }
    House(cr, rng, 760, 748, 56, 34, Rgb(0x9c6b3f), Rgb(0x3f5f7a), false);

    // The lake mirrors the mountains and the far shore.
    const double lakeBottom = 1010;
    cairo_rectangle(cr, 0, horizon, Width, lakeBottom - horizon);
    FillPattern(cr, Linear(0, horizon, 0, lakeBottom,
                           {{0, Rgb(0x8dbfe0)}, {0.5, Rgb(0x5d98c6)}, {1, Rgb(0x386f9e)}}));
    // The clip keeps the mirrored mountains inside the lake, and the save lets it be dropped once
    // they are painted.
    cairo_save(cr);
    cairo_rectangle(cr, 0, horizon, Width, lakeBottom - horizon);
    cairo_clip(cr);
    // The reflection is drawn opaque into a temporary layer and faded as a whole. Fading each
    // shape separately would let the mountains show through the hills where they overlap.
    cairo_push_group(cr);
    // Together with the flip below this maps y to 2 * 745 - y. A point at 600 lands at 890, and
    // the waterline itself stays put, so the image joins the shore without a gap.
    cairo_translate(cr, 0, 2 * horizon);
    cairo_scale(cr, 1, -1);
    BelowLine(cr, mid, horizon, false);
    FillColor(cr, Rgb(0x4a6fa0));
    BelowLine(cr, near, horizon, true);
    FillColor(cr, Rgb(0x2f6a48));
    // Pushing a group saves the cairo state and popping restores it, so the flip ends here and the
    // paint call below works in normal coordinates. The clip from before the group is still in
    // force.
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.45);
    cairo_restore(cr);
    Glow(cr, 230, horizon + 120, 140, Color{1, 0.9, 0.7, 0.35});
    for (int i = 0; i < 160; ++i) {
        const double y = rng.Range(horizon + 6, lakeBottom - 6);
        const double x = rng.Range(0, Width);
        // Ripples grow longer and thicker towards the viewer. Near the waterline they are about 10
        // long, while at y = 1004 they reach up to about 88 long and 3.4 thick.
        const double len = 10 + (y - horizon) * rng.Range(0.1, 0.3);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + len, y);
        SetColor(cr, Color{1, 1, 1, rng.Range(0.15, 0.45)});
        cairo_set_line_width(cr, 1.2 + (y - horizon) / 120);
        cairo_stroke(cr);
    }
    auto isle = Blob(rng, 560, 806, 34, 0.25, 10);
    // Squashes the blob to 30 percent of its height about y = 806, so a point 34 above ends up
    // about 10 above. That makes a low islet, and the pines next to it are rooted at the same
    // level.
    for (auto& p : isle) p.y = 806 + (p.y - 806) * 0.3;
    Smooth(cr, isle, true);
    FillColor(cr, Rgb(0x7a7468));
    PineTree(cr, rng, 548, 806, 52, Rgb(0x2f6b45));
    PineTree(cr, rng, 574, 808, 38, Rgb(0x3a7a4a));
    Boat(cr, 610, 880, 70, Rgb(0xb5452f), Rgb(0xfff4dc), false);
    Boat(cr, 330, 800, 38, Rgb(0x2f5fa0), Rgb(0xffe2a0), true);
    for (int i = 0; i < 5; ++i) {
        const double x = 420 + i * 34 + rng.Range(-8, 8), y = 945 + rng.Range(-10, 10);
        Ellipse(cr, x, y, 11, 6);
        FillColor(cr, Rgb(0xf3efe6));
        Circle(cr, x + 8, y - 7, 4.5);
        // The first duck gets a green head and the other four a pale one.
        FillColor(cr, i == 0 ? Rgb(0x3a7a4a) : Rgb(0xf3efe6));
    }

    // Meadow with a path winding down to the shore.
    auto meadow = Hills(rng, -20, Width + 20, 1000, 22, 3);
    BelowLine(cr, meadow, Height, true);
    FillPattern(cr,
                Linear(0, 980, 0, Height, {{0, Rgb(0x9bd163)}, {0.5, Rgb(0x6db34a)}, {1, Rgb(0x3f8a36)}}));
    // Goes down the left edge, along the bottom of the page and back up the right edge. The path
    // narrows from 170 wide at the bottom to 25 at the shore, which gives it depth.
    cairo_move_to(cr, 520, 1006);
    cairo_curve_to(cr, 420, 1080, 640, 1150, 470, Height);
    cairo_line_to(cr, 640, Height);
    cairo_curve_to(cr, 780, 1150, 470, 1080, 545, 1006);
    cairo_close_path(cr);
    FillPattern(cr, Linear(0, 1000, 0, Height, {{0, Rgb(0xe8d2a0)}, {1, Rgb(0xc49a62)}}));
    for (int i = 0; i < 26; ++i) {
        // One random value t sets both the position and the size of a pebble, so those near the
        // shore come out small and those near the bottom large. The sine is a rough match for the
        // bend of the path.
        const double t = rng.Uniform();
        const double y = 1010 + t * (Height - 1010);
        const double x = 540 + std::sin(t * 3.2 + 0.4) * 60 * (0.3 + t) + rng.Range(-20, 20);
        Ellipse(cr, x, y, 4 + t * 10, 2 + t * 5);
        FillColor(cr, Rgb(0xa7845a, 0.8));
    }
    House(cr, rng, 800, 1060, 130, 80, Rgb(0xc8894f), Rgb(0x8a2f2a), false);
    RoundTree(cr, rng, 905, 1075, 150, Rgb(0x4f9a3c));
    PineTree(cr, rng, 70, 1120, 380, Rgb(0x25603c));
    PineTree(cr, rng, 185, 1080, 280, Rgb(0x2e7045));
    PineTree(cr, rng, 930, 1230, 330, Rgb(0x2a6a40));

    std::vector<Pt> blooms = Scatter(rng, 0, 1030, Width, Height - 1030, 120);
    // Sorting by y draws the far blooms first, so nearer and larger ones overlap them.
    std::sort(blooms.begin(), blooms.end(), [](Pt a, Pt b) { return a.y < b.y; });
    for (const Pt& p : blooms) {
        // Drops about four out of five blooms in the strip where the path runs, leaving a few at
        // its edges. The chance is drawn only for blooms inside that strip, because the
        // comparisons are evaluated first.
        if (p.x > 440 && p.x < 680 && rng.Chance(0.8)) continue;
        // Size grows with nearness: 5 at y = 1030 and 15 at y = 1250. The grass tuft is scaled
        // from the same value so that the two stay in proportion.
        const double s = 5 + (p.y - 1030) / 22;
        GrassTuft(cr, rng, p.x + 8, p.y + s * 0.5, s * 1.6, Rgb(0x3d8a30));
        const double hue = rng.Pick(std::vector<double>{0, 30, 50, 280, 320, 200, 350});
        Flower(cr, p.x, p.y, s, rng.Int(5, 7), Hsv(hue, 0.65, 0.98), Rgb(0xffc93a), rng.Range(0, Pi));
    }
    Rock(cr, rng, 300, 1190, 40, Rgb(0x8d8a92));
    Rock(cr, rng, 760, 1280, 55, Rgb(0x7f7b86));
    Butterfly(cr, 360, 1100, 14, 0.3, Rgb(0xff9a3c), Rgb(0x5a2a10));
    Butterfly(cr, 720, 1180, 12, -0.4, Rgb(0x6fb7ff), Rgb(0x1d3a70));
}

// Works from the sky down to the lawn, with the hedge, fence and rose arch between them. The path
// is defined by two functions of y, and the stones, petals and flower beds all take their
// positions from these.
void DrawFlowerGarden(cairo_t* cr, Rng& rng) {
    cairo_rectangle(cr, 0, 0, Width, 420);
    FillPattern(cr, Linear(0, 0, 0, 420, {{0, Rgb(0x4fa3e8)}, {0.7, Rgb(0xa8dcf5)}, {1, Rgb(0xe8f6e0)}}));
    // Twelve wedges, 30 degrees apart, fan out from the centre of the sun. The glow and the disc
    // are painted over them afterwards and hide the points where they meet.
    for (int i = 0; i < 12; ++i) {
        const double a = i * Pi / 6 + 0.1;
        cairo_move_to(cr, 840, 90);
        cairo_line_to(cr, 840 + 420 * std::cos(a - 0.07), 90 + 420 * std::sin(a - 0.07));
        cairo_line_to(cr, 840 + 420 * std::cos(a + 0.07), 90 + 420 * std::sin(a + 0.07));
        cairo_close_path(cr);
        FillColor(cr, Color{1, 1, 0.85, 0.18});
    }
    Glow(cr, 840, 90, 200, Color{1, 0.95, 0.6, 0.7});
    Circle(cr, 840, 90, 50);
    FillPattern(cr, Radial(830, 80, 5, 50, {{0, Rgb(0xfffbe0)}, {1, Rgb(0xffd24a)}}));
    for (const Pt& p : Scatter(rng, 30, 40, 700, 260, 6)) {
        Cloud(cr, rng, p.x, p.y, rng.Range(110, 200), Rgb(0xffffff), Rgb(0xcfe0f0));
    }
    for (int i = 0; i < 6; ++i)
        Bird(cr, rng.Range(300, 900), rng.Range(150, 330), rng.Range(6, 11), Rgb(0x3a4a5a, 0.8));

    auto hills = Hills(rng, -20, Width + 20, 380, 30, 3);
    BelowLine(cr, hills, 560, true);
    FillPattern(cr, Linear(0, 340, 0, 560, {{0, Rgb(0x9fcf7a)}, {1, Rgb(0x6aa650)}}));
    for (int i = 0; i < 18; ++i) {
        const double x = 20 + i * 55 + rng.Range(-15, 15);
        // The foot of each tree is set 30 below the hill line at its own x, so the row follows the
        // hills instead of standing on the crest.
        RoundTree(cr, rng, x, LineY(hills, x) + 30, rng.Range(50, 80), Vary(rng, Rgb(0x4f9a48), 20, 0.15));
    }
    House(cr, rng, 700, 440, 90, 60, Rgb(0xf2e6d0), Rgb(0x3d6fa8), false);
    RoundTree(cr, rng, 930, 520, 400, Rgb(0x3f8a40));
    for (int i = 0; i < 14; ++i) {
        Circle(cr, 930 + rng.Range(-110, 90), 250 + rng.Range(-80, 80), 9);
        FillColor(cr, Rgb(0xe83a30));
    }

    // Hedge and picket fence with a rose arch.
    const double fenceY = 560;
    // The circles and the rectangle after them form one path with one fill, so the hedge gets a
    // bumpy top and an even gradient from top to bottom.
    for (int i = 0; i < 26; ++i) {
        Circle(cr, i * 40 + rng.Range(-6, 6), fenceY - 60 + rng.Range(-8, 8), rng.Range(28, 40));
    }
    cairo_rectangle(cr, 0, fenceY - 60, Width, 60);
    FillPattern(cr, Linear(0, fenceY - 100, 0, fenceY, {{0, Rgb(0x4f9440)}, {1, Rgb(0x2d6a2e)}}));
    for (int i = 0; i < 40; ++i) {
        Flower(cr, rng.Range(0, Width), rng.Range(fenceY - 95, fenceY - 20), rng.Range(5, 8), 5,
               Hsv(rng.Range(330, 380), 0.55, 1), Rgb(0xffe070), rng.Range(0, Pi));
    }
    // The two fence runs leave a gap from 330 to 500 for the arch. The pickets end at 580 and the
    // arch posts at 590, while the lawn drawn later starts at 570, so the grass covers their feet.
    Fence(cr, 0, 330, fenceY + 20, 70, Rgb(0xf8f4ec));
    Fence(cr, 500, Width, fenceY + 20, 70, Rgb(0xf8f4ec));
    cairo_new_sub_path(cr);
    // The arch has radius 95 about x = 415, so the middle of its stroke ends at 320 and 510. The
    // posts below are 14 wide, like the stroke, and centred on those two values.
    cairo_arc(cr, 415, fenceY - 40, 95, Pi, 2 * Pi);
    SetColor(cr, Rgb(0xf4eee2));
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
    cairo_rectangle(cr, 313, fenceY - 40, 14, 70);
    cairo_rectangle(cr, 503, fenceY - 40, 14, 70);
    FillColor(cr, Rgb(0xf4eee2));
    for (int i = 0; i < 22; ++i) {
        // Dividing by 21 for 22 leaves puts the first leaf at one foot of the arch and the last at
        // the other. Roses go on the even leaves, which makes eleven.
        const double a = Pi + Pi * i / 21;
        const double x = 415 + 95 * std::cos(a), y = fenceY - 40 + 95 * std::sin(a);
        Leaf(cr, x + rng.Range(-8, 8), y + rng.Range(-8, 8), 9, rng.Range(0, Pi), Rgb(0x3f8a3a));
        if (i % 2 == 0) Flower(cr, x, y, 9, 6, Rgb(0xe8405a), Rgb(0xffd0d8), rng.Range(0, Pi));
    }

    // Lawn, path and flower beds.
    cairo_rectangle(cr, 0, fenceY + 10, Width, Height - fenceY);
    FillPattern(cr, Linear(0, fenceY, 0, Height, {{0, Rgb(0x8ccc5a)}, {1, Rgb(0x4e9a38)}}));
    // Centre and half width of the path at a given y. At 590 they give 415 and 34, directly under
    // the arch; at 1000 the centre has swung left to about 336 and the half width has grown to
    // about 91.
    auto pathX = [](double y) { return 415 + (y - 590) * 0.1 - std::sin((y - 590) / 260) * 120; };
    auto pathHalf = [](double y) { return 34 + (y - 590) * 0.14; };
    cairo_move_to(cr, pathX(590) - pathHalf(590), 590);
    // Traces the left edge downwards and then the right edge back up in steps of 10, so the closed
    // shape follows the bend closely without curves.
    for (double y = 590; y <= Height; y += 10) cairo_line_to(cr, pathX(y) - pathHalf(y), y);
    for (double y = Height; y >= 590; y -= 10) cairo_line_to(cr, pathX(y) + pathHalf(y), y);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0x8a7a60));
    // The gap between rows widens with y to suggest depth. Running 40 past the bottom of the page
    // lets partly cut stones fill the edge, so the paving does not stop short.
    for (double y = 596; y < Height + 40; y += 12 + (y - 590) * 0.04) {
        const double s = 12 + (y - 590) * 0.05;
        const double half = pathHalf(y);
        // Stones are 1.32 s wide and placed 1.45 s apart, which leaves a narrow joint of the
        // darker path colour between them.
        for (double dx = -half + s * 0.6; dx < half - s * 0.4; dx += s * 1.45) {
            Ellipse(cr, pathX(y) + dx + rng.Range(-2, 2), y, s * 0.66, s * 0.34, rng.Range(-0.15, 0.15));
            FillColor(cr, Vary(rng, rng.Chance(0.3) ? Rgb(0xc8b090) : Rgb(0xe2d8c4), 10, 0.1));
        }
    }
    for (int i = 0; i < 30; ++i) {
        const double y = rng.Range(620, Height);
        Ellipse(cr, pathX(y) + rng.Range(-pathHalf(y), pathHalf(y)), y, 4, 2.5, rng.Range(0, Pi));
        FillColor(cr, Hsv(rng.Range(330, 370), 0.5, 1));
    }
    const std::vector<double> hues = {350, 20, 48, 280, 200, 320, 0, 260, 35, 190};
    int band = 0;
    // The row distance depends on the size of its own flowers, so y is advanced at the end of the
    // body. The first row has s = 9.4 and the next one follows about 24 lower.
    for (double y = 640; y < Height + 30; ++band) {
        const double s = 8 + (y - 600) * 0.035;
        for (int side = 0; side < 2; ++side) {
            // Each row takes the next two hues, one per side of the path, and the ten entries
            // repeat after five rows. The small random shift keeps repeated rows from matching
            // exactly.
            const double hue =
                hues[static_cast<std::size_t>(band * 2 + side) % hues.size()] + rng.Range(-10, 10);
            // The left bed runs from the page edge to 10 short of the path, and the right one from
            // 10 past the path to the other edge. If the path leaves no room, the planting loop
            // does not run.
            const double x0 = side == 0 ? 0 : pathX(y) + pathHalf(y) + 10;
            const double x1 = side == 0 ? pathX(y) - pathHalf(y) - 10 : Width;
            // The kind changes from row to row and also differs between the two sides of the path.
            // One side goes through all four kinds in four rows.
            const int kind = (band + side) % 4;
            for (double x = x0 + s; x < x1 - s * 0.5; x += s * rng.Range(1.6, 2.1)) {
                const double fy = y + rng.Range(-s * 0.4, s * 0.4);
                GrassTuft(cr, rng, x, fy + s, s * 1.5, Rgb(0x3f8a30));
                // Adding x * 0.05 lets the colour drift along the row: 200 units to the right turn
                // the hue by 10 degrees.
                const Color petal = Hsv(hue + x * 0.05, rng.Range(0.55, 0.8), rng.Range(0.85, 1.0));
                if (kind == 0)
                    Tulip(cr, x, fy + s, s * 2.4, petal, Rgb(0x3f8a30));
                else if (kind == 1)
                    Flower(cr, x, fy, s, 8, Rgb(0xfffbf2), Rgb(0xffc830), rng.Range(0, Pi));
                else if (kind == 2)
                    Flower(cr, x, fy, s * 0.9, 5, petal, Lighter(petal, 0.6), rng.Range(0, Pi));
                else
                    Flower(cr, x, fy, s * 1.1, 10, petal, Darker(petal, 0.4), rng.Range(0, Pi));
            }
        }
        y += s * 2.6;
    }
    // Garden things.
    cairo_rectangle(cr, 805, 760, 26, 90);
    FillColor(cr, Rgb(0xd8d0c4));
    // The larger pale ellipse is the rim of the bowl. The blue one is smaller and 2 higher, so a
    // pale edge stays visible around the water.
    Ellipse(cr, 818, 760, 62, 16);
    FillColor(cr, Rgb(0xe6ded2));
    Ellipse(cr, 818, 758, 50, 11);
    FillColor(cr, Rgb(0x7ec4e8));
    Bird(cr, 800, 740, 10, Rgb(0x4a6ab0));
    RoundRect(cr, 780, 600, 150, 16, 4);
    RoundRect(cr, 780, 570, 150, 14, 4);
    RoundRect(cr, 780, 545, 150, 14, 4);
    FillColor(cr, Rgb(0x2f7ab8));
    cairo_rectangle(cr, 790, 616, 10, 34);
    cairo_rectangle(cr, 910, 616, 10, 34);
    FillColor(cr, Rgb(0x24507a));
    // A garden gnome with a red hat.
    Ellipse(cr, 640, 640, 20, 24);
    FillColor(cr, Rgb(0x3a6ac8));
    Circle(cr, 640, 608, 13);
    FillColor(cr, Rgb(0xf8d0b0));
    // The hat overlaps the top of the head, and the beard after it covers the lower face, so both
    // have to come after the face circle.
    cairo_move_to(cr, 624, 604);
    cairo_line_to(cr, 640, 560);
    cairo_line_to(cr, 656, 604);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0xd83028));
    cairo_move_to(cr, 628, 612);
    cairo_curve_to(cr, 630, 640, 650, 640, 652, 612);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0xffffff));
    // The feet are at 1300 and the heads 290 to 360 higher, so these sunflowers stand in front of
    // the beds and need to be drawn after them.
    Sunflower(cr, rng, 60, 1300, 360);
    Sunflower(cr, rng, 140, 1300, 290);
    Sunflower(cr, rng, 930, 1300, 320);
    cairo_move_to(cr, 660, 1205);
    cairo_line_to(cr, 780, 1205);
    cairo_line_to(cr, 760, 1270);
    cairo_line_to(cr, 680, 1270);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0x3a7ab8));
    for (int i = 0; i < 7; ++i) {
        Flower(cr, 675 + i * 16, 1198 + rng.Range(-10, 6), 12, 6, Hsv(rng.Range(0, 360), 0.6, 1),
               Rgb(0xffe070), rng.Range(0, Pi));
    }
    Circle(cr, 720, 1280, 18);
    FillColor(cr, Rgb(0x303030));
    for (int i = 0; i < 6; ++i) {
        // Braces evaluate their values from left to right, so x is drawn from rng before y.
        const Pt p{rng.Range(60, Width - 60), rng.Range(600, 1150)};
        Butterfly(cr, p.x, p.y, rng.Range(10, 16), rng.Range(-0.6, 0.6), Hsv(rng.Range(0, 360), 0.7, 1),
                  Rgb(0x222222));
    }
}

// Haze fades layer by layer towards the viewer, and the dark trunks and crowns then frame an open
// middle. The sun at (560, 470) is also the point from which the sunbeams spread further down.
void DrawAutumnForest(cairo_t* cr, Rng& rng) {
    cairo_rectangle(cr, 0, 0, Width, Height);
    FillPattern(cr, Linear(0, 0, 0, 700, {{0, Rgb(0x5fa6c8)}, {0.55, Rgb(0xf5d6a0)}, {1, Rgb(0xf7b56a)}}));
    Glow(cr, 560, 470, 380, Color{1, 0.9, 0.6, 0.7});
    Circle(cr, 560, 470, 52);
    FillColor(cr, Rgb(0xfff2c4));
    for (int i = 0; i < 9; ++i)
        Bird(cr, rng.Range(330, 800), rng.Range(120, 330), rng.Range(7, 12), Rgb(0x4a3a3a, 0.8));
    Cloud(cr, rng, 570, 250, 150, Rgb(0xfff4e4), Rgb(0xe8b89a));
    for (const Pt& p : Scatter(rng, 120, 40, 730, 300, 5)) {
        Cloud(cr, rng, p.x, p.y, rng.Range(100, 170), Rgb(0xfff4e4), Rgb(0xe8b89a));
    }

    const std::vector<Color> foliage = {Rgb(0xe8581e), Rgb(0xf28c1c), Rgb(0xf8c020), Rgb(0xc8321e),
                                        Rgb(0x9c3a22), Rgb(0xd8a030), Rgb(0x8aa030)};
    // Three layers of trees, the far ones pale with haze.
    for (int layer = 0; layer < 3; ++layer) {
        const double base = 560 + layer * 70;
        auto ground = Hills(rng, -20, Width + 20, base, 20, 2);
        BelowLine(cr, ground, Height, true);
        // The pale share drops from 0.6 through 0.35 to 0.1, so the ground becomes darker and
        // stronger the nearer the layer is.
        FillColor(cr, Mix(Rgb(0xb07a40), Rgb(0xf0c890), 0.6 - layer * 0.25));
        // Nearer layers hold fewer but larger trees: 16, 12 and 8 of them, scaled by 1, 1.35 and
        // 1.7.
        const int trees = 16 - layer * 4;
        for (int i = 0; i < trees; ++i) {
            // Each tree gets its own slot of the page width and a random place in the middle 80
            // percent of it. That looks irregular yet avoids the large holes and piles of free
            // placement.
            const double x = (i + rng.Range(0.1, 0.9)) * Width / trees;
            const Color leaf = Mix(rng.Pick(foliage), Rgb(0xf4d8b0), 0.55 - layer * 0.25);
            RoundTree(cr, rng, x, LineY(ground, x) + 10, rng.Range(110, 170) * (1 + layer * 0.35), leaf);
        }
    }
    auto ground = Hills(rng, -20, Width + 20, 800, 15, 2);
    BelowLine(cr, ground, Height, true);
    FillPattern(cr, Linear(0, 780, 0, Height, {{0, Rgb(0x8a6a3a)}, {1, Rgb(0x4e3420)}}));
    House(cr, rng, 330, 805, 110, 70, Rgb(0x9a6a40), Rgb(0x6a3a2a), true);
    for (int i = 0; i < 12; ++i) {
        const double x = i * 85 + rng.Range(0, 40);
        // Keeps the bushes away from the cabin, whose centre is at x = 330.
        if (x > 270 && x < 390) continue;
        for (int k = 0; k < 4; ++k)
            Circle(cr, x + k * 14 - 20, LineY(ground, x) + 8 - rng.Range(0, 18), rng.Range(14, 24));
        FillColor(cr, Vary(rng, Rgb(0xa85a2a), 15, 0.15));
    }
    // Path into the trees.
    cairo_move_to(cr, 520, 790);
    // The path is 320 wide at the bottom and 40 where it enters the trees. Its two edges bend the
    // same way, which makes it look like one winding track.
    cairo_curve_to(cr, 430, 900, 700, 1050, 380, Height);
    cairo_line_to(cr, 700, Height);
    cairo_curve_to(cr, 900, 1050, 520, 900, 560, 790);
    cairo_close_path(cr);
    FillPattern(cr, Linear(0, 790, 0, Height, {{0, Rgb(0xf0d8a8)}, {1, Rgb(0xc8a068)}}));

    // Tall trunks at the sides, their crowns over the top corners.
    const std::vector<double> trunks = {40, 170, 820, 935};
    for (double x : trunks) {
        const double w = rng.Range(34, 56);
        cairo_move_to(cr, x - w * 0.8, Height);
        // The trunk is 1.6 w wide at the bottom of the page and narrows to 0.6 w at the top, so it
        // seems to tower over the viewer.
        cairo_curve_to(cr, x - w * 0.4, 900, x - w * 0.5, 500, x - w * 0.3, 0);
        cairo_line_to(cr, x + w * 0.3, 0);
        cairo_curve_to(cr, x + w * 0.5, 500, x + w * 0.4, 900, x + w * 0.8, Height);
        cairo_close_path(cr);
        FillPattern(
            cr, Linear(x - w, 0, x + w, 0, {{0, Rgb(0x7a5234)}, {0.4, Rgb(0x5a3a24)}, {1, Rgb(0x2e1e14)}}));
        for (int k = 0; k < 14; ++k) {
            const double y = rng.Range(100, Height - 50);
            cairo_move_to(cr, x + rng.Range(-w * 0.3, w * 0.2), y);
            cairo_line_to(cr, x + rng.Range(-w * 0.3, w * 0.2), y + rng.Range(20, 60));
            SetColor(cr, Color{0.15, 0.08, 0.05, 0.5});
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    }
    // The area starts 40 outside the page and is 80 wider than it, so the crowns run over the
    // edges instead of ending before them.
    for (const Pt& p : Scatter(rng, -40, -40, Width + 80, 330, 60)) {
        // Leaves the middle of the sky open below y = 100, so that the crowns frame the birds and
        // clouds painted earlier. The loose leaves below follow the same rule with a limit of 120.
        if (p.x > 290 && p.x < 700 && p.y > 100) continue;
        Circle(cr, p.x, p.y, rng.Range(40, 80));
        FillColor(cr, WithAlpha(Vary(rng, rng.Pick(foliage), 6, 0.12), 0.92));
    }
    for (int i = 0; i < 400; ++i) {
        const double x = rng.Range(-20, Width + 20), y = rng.Range(-20, 360);
        if (x > 290 && x < 700 && y > 120) continue;
        Leaf(cr, x, y, rng.Range(7, 13), rng.Range(0, Pi), Vary(rng, rng.Pick(foliage), 10, 0.2));
    }

    // Sunbeams slanting through the trunks.
    for (int i = 0; i < 7; ++i) {
        // The middle beam points almost straight down and the others fan out in steps of 0.22, up
        // to about 38 degrees to either side. The small random turn makes the spacing uneven.
        const double a = Pi * 0.5 + (i - 3) * 0.22 + rng.Range(-0.05, 0.05);
        cairo_move_to(cr, 560, 470);
        cairo_line_to(cr, 560 + 1100 * std::cos(a - 0.04), 470 + 1100 * std::sin(a - 0.04));
        cairo_line_to(cr, 560 + 1100 * std::cos(a + 0.04), 470 + 1100 * std::sin(a + 0.04));
        cairo_close_path(cr);
        // The low alpha lets the trunks and the path show through the beams. Everything drawn
        // later, such as the ground leaves and the fox, stays on top of them.
        FillColor(cr, Color{1, 0.95, 0.75, 0.1});
    }
    // Leaves on the ground and in the air.
    for (const Pt& p : Scatter(rng, 0, 800, Width, Height - 800, 700)) {
        // Leaf size grows from 4 at y = 800 to 14 at y = 1200, so the carpet of leaves recedes
        // into the distance.
        const double s = 4 + (p.y - 800) / 40;
        Leaf(cr, p.x, p.y, s, rng.Range(0, Pi), WithAlpha(Vary(rng, rng.Pick(foliage), 10, 0.2), 0.9));
    }
    for (int i = 0; i < 40; ++i) {
        Leaf(cr, rng.Range(200, 800), rng.Range(380, 780), rng.Range(6, 10), rng.Range(0, Pi),
             rng.Pick(foliage));
    }
    Mushroom(cr, 250, 1180, 50, Rgb(0xd83020));
    Mushroom(cr, 300, 1200, 32, Rgb(0xe85030));
    Mushroom(cr, 760, 980, 28, Rgb(0xc89050));
    Pumpkin(cr, 820, 1240, 55);
    Pumpkin(cr, 720, 1270, 36);
    RoundRect(cr, 130, 960, 150, 14, 4);
    RoundRect(cr, 130, 935, 150, 14, 4);
    FillColor(cr, Rgb(0x8a5a30));
    cairo_rectangle(cr, 145, 974, 10, 40);
    cairo_rectangle(cr, 255, 974, 10, 40);
    FillColor(cr, Rgb(0x3a3a3a));
    // A fox sitting by the path.
    Ellipse(cr, 640, 905, 30, 40);
    FillColor(cr, Rgb(0xe06a1c));
    Ellipse(cr, 640, 920, 14, 22);
    FillColor(cr, Rgb(0xfff0e0));
    cairo_move_to(cr, 620, 875);
    cairo_line_to(cr, 628, 845);
    cairo_line_to(cr, 640, 868);
    cairo_line_to(cr, 652, 845);
    cairo_line_to(cr, 660, 875);
    cairo_line_to(cr, 640, 890);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0xe8741e));
    // The tail outline is left open. Cairo closes a sub-path by itself when filling, so no close
    // call is needed.
    cairo_move_to(cr, 665, 935);
    cairo_curve_to(cr, 720, 950, 720, 900, 700, 880);
    cairo_curve_to(cr, 710, 920, 690, 935, 660, 925);
    FillColor(cr, Rgb(0xd8601a));
    Circle(cr, 633, 870, 2.5);
    Circle(cr, 647, 870, 2.5);
    FillColor(cr, Rgb(0x1a1a1a));
}

// Sets distant hills and the windmill behind a broad field, then the buildings, the fence and the
// animals. The vegetable rows, scarecrow and sunflowers come last because they stand nearest.
void DrawFarm(cairo_t* cr, Rng& rng) {
    cairo_rectangle(cr, 0, 0, Width, 520);
    FillPattern(cr, Linear(0, 0, 0, 520, {{0, Rgb(0x3f8fe0)}, {0.6, Rgb(0x8fcaf0)}, {1, Rgb(0xe4f2ea)}}));
    Glow(cr, 150, 120, 260, Color{1, 0.96, 0.7, 0.7});
    for (int i = 0; i < 16; ++i) {
        const double a = i * Pi / 8;
        // The rays are separate triangles between radius 62 and 95. The disc has radius 52, so a
        // ring of sky and glow stays free between them.
        cairo_move_to(cr, 150 + 62 * std::cos(a), 120 + 62 * std::sin(a));
        cairo_line_to(cr, 150 + 95 * std::cos(a + 0.08), 120 + 95 * std::sin(a + 0.08));
        cairo_line_to(cr, 150 + 95 * std::cos(a - 0.08), 120 + 95 * std::sin(a - 0.08));
        cairo_close_path(cr);
        FillColor(cr, Rgb(0xffd860, 0.8));
    }
    Circle(cr, 150, 120, 52);
    FillPattern(cr, Radial(140, 110, 5, 52, {{0, Rgb(0xfffbe0)}, {1, Rgb(0xffc83a)}}));
    Cloud(cr, rng, 90, 290, 150, Rgb(0xffffff), Rgb(0xc8dcea));
    for (const Pt& p : Scatter(rng, 260, 40, 700, 330, 8)) {
        Cloud(cr, rng, p.x, p.y, rng.Range(90, 190), Rgb(0xffffff), Rgb(0xc8dcea));
    }
    for (int i = 0; i < 7; ++i)
        Bird(cr, rng.Range(40, 500), rng.Range(230, 380), rng.Range(6, 11), Rgb(0x2a3a4a, 0.8));
    // Distant hills striped with fields.
    for (int layer = 0; layer < 3; ++layer) {
        auto line = Hills(rng, -20, Width + 20, 430 + layer * 60, 40 - layer * 8, 3);
        // The field stripes are larger than the hill and rely on this clip to cut them off at its
        // outline. It is undone before the trees are drawn, because these rise above the hill
        // line.
        cairo_save(cr);
        BelowLine(cr, line, Height, true);
        cairo_clip_preserve(cr);
        FillColor(cr, Mix(Rgb(0x8ab85a), Rgb(0xc8dca8), 0.5 - layer * 0.2));
        for (int k = 0; k < 9; ++k) {
            const double x = rng.Range(-100, Width);
            // Every stripe spans from 300 to 700, well past the hill line, so its ends fall
            // outside the visible slope or are painted over by nearer ground.
            cairo_move_to(cr, x, 300);
            cairo_line_to(cr, x + rng.Range(80, 200), 300);
            cairo_line_to(cr, x + rng.Range(0, 200) + 120, 700);
            cairo_line_to(cr, x - rng.Range(0, 150), 700);
            cairo_close_path(cr);
            const Color fieldColors[] = {Rgb(0xe6c860), Rgb(0xa8c850), Rgb(0x6a9a40), Rgb(0xc89a50)};
            FillColor(cr,
                      WithAlpha(Mix(fieldColors[rng.Int(0, 3)], Rgb(0xd8e4c8), 0.45 - layer * 0.15), 0.8));
        }
        cairo_restore(cr);
        for (int t = 0; t < 7; ++t) {
            const double x = (t + rng.Range(0.1, 0.9)) * Width / 7;
            RoundTree(cr, rng, x, LineY(line, x) + 12, 40 + layer * 14, Vary(rng, Rgb(0x4a8a3a), 12, 0.15));
        }
    }
    // The windmill stands on the last hill line and comes before the near field, so the field can
    // overlap its foot but not the other way round.
    Windmill(cr, 800, 560, 240, 0.3);
    auto field = Hills(rng, -20, Width + 20, 620, 10, 2);
    BelowLine(cr, field, Height, true);
    FillPattern(cr, Linear(0, 600, 0, Height, {{0, Rgb(0x8cc860)}, {1, Rgb(0x4a9a3a)}}));
    Barn(cr, 250, 690, 230, 190);
    cairo_rectangle(cr, 390, 480, 60, 210);
    FillPattern(cr, Linear(390, 0, 450, 0, {{0, Rgb(0xd8dce0)}, {1, Rgb(0x8a9098)}}));
    // The dome is a whole ellipse centred on the silo's top edge. Its upper half forms the roof
    // and its lower half rounds off the front.
    Ellipse(cr, 420, 480, 30, 18);
    FillColor(cr, Rgb(0x9a4030));
    for (double y = 500; y < 690; y += 24) {
        cairo_move_to(cr, 390, y);
        cairo_line_to(cr, 450, y);
    }
    SetColor(cr, Rgb(0x7a8088));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    House(cr, rng, 580, 680, 120, 80, Rgb(0xf4e8c8), Rgb(0x4a6a9a), false);
    RoundTree(cr, rng, 60, 700, 200, Rgb(0x4a9a3a));
    RoundTree(cr, rng, 690, 690, 130, Rgb(0x5aa040));
    Fence(cr, 0, Width, 780, 50, Rgb(0xb8844a));

    // Pasture with animals, a pond and hay.
    Ellipse(cr, 720, 900, 170, 50);
    FillPattern(cr, Linear(0, 850, 0, 950, {{0, Rgb(0x8fd0f0)}, {1, Rgb(0x4a90c0)}}));
    for (int i = 0; i < 4; ++i) {
        const double x = 640 + i * 45, y = 895 + rng.Range(-12, 12);
        Ellipse(cr, x, y, 12, 7);
        FillColor(cr, Rgb(0xfff8ea));
        Circle(cr, x + 9, y - 8, 5);
        FillColor(cr, Rgb(0xfff8ea));
        cairo_move_to(cr, x + 13, y - 8);
        cairo_line_to(cr, x + 19, y - 6);
        cairo_line_to(cr, x + 13, y - 5);
        FillColor(cr, Rgb(0xf0a020));
    }
    Cow(cr, rng, 150, 900, 90, true);
    Cow(cr, rng, 380, 870, 70, false);
    RoundTree(cr, rng, 905, 830, 270, Rgb(0x4a9a3a));
    for (int i = 0; i < 16; ++i) {
        Circle(cr, 905 + rng.Range(-80, 80), 650 + rng.Range(-60, 50), 8);
        FillColor(cr, Rgb(0xe02a20));
    }
    // A track from the barn door down past the tractor.
    cairo_move_to(cr, 225, 700);
    // Follows one side of the track down to the bottom of the page and the other side back up. At
    // the top it is 50 wide and starts in front of the barn door, whose middle is at x = 250.
    cairo_curve_to(cr, 260, 820, 520, 900, 470, 1000);
    cairo_curve_to(cr, 420, 1120, 520, 1200, 500, Height);
    cairo_line_to(cr, 600, Height);
    cairo_curve_to(cr, 610, 1200, 510, 1120, 550, 1000);
    cairo_curve_to(cr, 600, 880, 320, 800, 275, 700);
    cairo_close_path(cr);
    FillPattern(cr, Linear(0, 700, 0, Height, {{0, Rgb(0xd8c090, 0.9)}, {1, Rgb(0xb89060)}}));
    for (int i = 0; i < 40; ++i) {
        const double t = rng.Uniform();
        // The comparison counts as 1 or 0, so the shift to the left applies only to the upper
        // part, where the track bends towards the barn. At t = 0.1 it is 180, while at t = 0.5 it
        // is nothing.
        Circle(cr, 500 + std::sin(t * 6) * 40 * t + rng.Range(-20, 20) - (1 - t) * 200 * (t < 0.3),
               760 + t * 520, 2 + t * 4);
        FillColor(cr, Rgb(0x9a7a50, 0.7));
    }
    Sheep(cr, rng, 300, 1010, 60);
    Sheep(cr, rng, 860, 1030, 70);
    Sheep(cr, rng, 110, 1080, 75);
    HayBale(cr, 690, 1060, 50);
    HayBale(cr, 770, 1080, 40);
    // Tractor.
    const double tx = -10, ty = -150;
    // All parts of the tractor add tx and ty, so changing those two values moves it as a whole. A
    // new part has to add them too.
    RoundRect(cr, 380 + tx, 1110 + ty, 140, 55, 8);
    FillColor(cr, Rgb(0x2a8a3a));
    cairo_rectangle(cr, 460 + tx, 1060 + ty, 60, 55);
    FillColor(cr, Rgb(0x2a7a34));
    cairo_rectangle(cr, 470 + tx, 1070 + ty, 40, 30);
    FillColor(cr, Rgb(0xc8e8f8));
    cairo_rectangle(cr, 400 + tx, 1080 + ty, 10, 32);
    FillColor(cr, Rgb(0x3a3a3a));
    for (auto [x, r] : {std::pair{410.0, 26.0}, std::pair{500.0, 42.0}}) {
        // Taking r from the height makes both wheels touch the ground at the same level. With ty =
        // -150 that is 1045: the small wheel is centred at 1019 and the large one at 1003.
        Circle(cr, x + tx, 1175 - r + 20 + ty, r);
        FillColor(cr, Rgb(0x2a2a2a));
        Circle(cr, x + tx, 1175 - r + 20 + ty, r * 0.5);
        FillColor(cr, Rgb(0xf0c030));
    }
    for (const Pt& p : Scatter(rng, 0, 800, Width, Height - 800, 70))
        GrassTuft(cr, rng, p.x, p.y, 18, Rgb(0x3a8a30));
    // Vegetable rows on the right with a scarecrow, sunflowers along the left.
    for (int row = 0; row < 4; ++row) {
        const double y = 1110 + row * 52;
        // Plants in nearer rows are spaced wider, and each row starts 10 further right plus a
        // random amount. Running 20 past the page lets the last plant be cut off by the edge.
        for (double x = 640 + row * 10 + rng.Range(0, 20); x < Width + 20; x += rng.Range(40, 60) + row * 4) {
            const double s = 14 + row * 2 + rng.Range(-2, 3);
            // The crop changes every 130 units along a row and is shifted by one from row to row.
            // At x = 650, row 0 gives 5 % 3 = 2, a carrot, and row 1 gives 0, a cabbage.
            const int kind = (row + static_cast<int>(x / 130)) % 3;
            if (kind == 0) {
                Circle(cr, x, y, s);
                FillPattern(cr, Radial(x - 4, y - 4, 2, s + 5, {{0, Rgb(0xc8f0a0)}, {1, Rgb(0x4a9a40)}}));
            } else if (kind == 1) {
                Pumpkin(cr, x, y + 12, s);
            } else {
                // The root is a triangle with its point downwards, and the grass tuft placed at
                // its upper edge serves as the leaves.
                cairo_move_to(cr, x - s * 0.35, y - s * 0.2);
                cairo_line_to(cr, x + s * 0.35, y - s * 0.2);
                cairo_line_to(cr, x, y + s * 1.1);
                cairo_close_path(cr);
                FillColor(cr, Rgb(0xf07a1a));
                GrassTuft(cr, rng, x, y - s * 0.2, s * 1.2, Rgb(0x4aa040));
            }
        }
    }
    // The post and crossbar go first. The shirt, head and hat then cover the middle and leave the
    // ends of the bar showing as arms, with a bird at the right one.
    cairo_rectangle(cr, 808, 1040, 10, 180);
    cairo_rectangle(cr, 760, 1090, 106, 9);
    FillColor(cr, Rgb(0x7a5432));
    cairo_move_to(cr, 790, 1085);
    cairo_line_to(cr, 836, 1085);
    cairo_line_to(cr, 846, 1160);
    cairo_line_to(cr, 780, 1160);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0x3a6ab0));
    Circle(cr, 813, 1062, 20);
    FillColor(cr, Rgb(0xf0d8a0));
    cairo_move_to(cr, 785, 1050);
    cairo_line_to(cr, 841, 1050);
    cairo_line_to(cr, 826, 1025);
    cairo_line_to(cr, 800, 1025);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0xb8862a));
    Bird(cr, 866, 1080, 14, Rgb(0x222222));
    for (int i = 0; i < 4; ++i)
        Sunflower(cr, rng, 30 + i * 95 + rng.Range(-15, 15), Height + 10, rng.Range(150, 240));
    for (int i = 0; i < 5; ++i) {
        const double x = rng.Range(60, 460), y = rng.Range(1030, 1090);
        Ellipse(cr, x, y, 16, 13);
        FillColor(cr, Rgb(0xfaf4ea));
        Circle(cr, x + 13, y - 12, 7);
        FillColor(cr, Rgb(0xfaf4ea));
        cairo_move_to(cr, x + 10, y - 19);
        cairo_line_to(cr, x + 13, y - 24);
        cairo_line_to(cr, x + 16, y - 19);
        FillColor(cr, Rgb(0xe03020));
    }
}

// Lays out a ground plane in perspective, then the river, then the trees and houses, and finally
// the balloons. The trees and houses are collected while the fields are drawn, because the river
// has to go between the two.
void DrawBalloonValley(cairo_t* cr, Rng& rng) {
    cairo_rectangle(cr, 0, 0, Width, 760);
    FillPattern(
        cr, Linear(0, 0, Width * 0.3, 760,
                   {{0, Rgb(0x6a8ed8)}, {0.45, Rgb(0xb8c8ec)}, {0.8, Rgb(0xf8d8c8)}, {1, Rgb(0xffe8c0)}}));
    Glow(cr, 120, 700, 320, Color{1, 0.85, 0.6, 0.6});
    for (const Pt& p : Scatter(rng, 0, 60, Width, 620, 12)) {
        Cloud(cr, rng, p.x, p.y, rng.Range(80, 180), Rgb(0xfff8f4), Rgb(0xd8c4d8));
    }
    // The valley: far ridges, then a quilt of fields cut by a river.
    auto far = Ridge(rng, -20, Width + 20, 690, 50, 7, 0.55);
    AddPeak(far, 760, 120, 160);
    AddPeak(far, 200, 80, 120);
    Mountains(cr, far, 800, Rgb(0xa098c8), Rgb(0xc8b8d8), 630, rng);
    auto near = Ridge(rng, -20, Width + 20, 750, 35, 6, 0.5);
    Mountains(cr, near, 800, Rgb(0x7a9aa0), Rgb(0x8ab098), 0, rng);
    for (int i = 0; i < 50; ++i) {
        const double x = rng.Range(0, Width);
        PineTree(cr, rng, x, LineY(near, x) + rng.Range(8, 40), rng.Range(18, 34),
                 Vary(rng, Rgb(0x3a6a50), 10, 0.15));
    }
    cairo_save(cr);
    // Limits the ground to y = 780 and below while the fields, river, trees and houses are drawn.
    // The restore further down lifts this again so that balloons can float in the sky.
    cairo_rectangle(cr, 0, 780, Width, Height - 780);
    cairo_clip(cr);
    const std::vector<Color> fields = {Rgb(0x9cc850), Rgb(0x6aa844), Rgb(0xe0c850), Rgb(0xc8a050),
                                       Rgb(0x88b860), Rgb(0xb8d078), Rgb(0x5a9048), Rgb(0xd89a60)};
    // Fields are laid out on the ground plane and projected toward a vanishing point above the horizon, so
    // that neighbouring fields share their edges.
    const double vanishY = 640;
    // Measures nearness as 0 at the vanishing height and 1 at the bottom of the page. The rows
    // start at 780, so the value stays above zero and dividing by it is possible.
    auto depth = [&](double y) { return (y - vanishY) / (Height - vanishY); };
    // Scales the ground position u about the middle of the page. With u = 200, a point at the
    // bottom lies 200 right of the middle, and one at half depth only 100, so lines of constant u
    // run together towards the horizon.
    auto project = [&](double u, double y) { return Pt{Width / 2 + u * depth(y), y}; };
    // Remembers a tree or house with its foot on the page and the depth scale to draw it at.
    struct Standing {
        Pt at;
        double size;
        bool house;
    };
    std::vector<Standing> standing;
    double y = 780;
    for (int row = 0; y < Height; ++row) {
        // Rows get 10 taller each time, so they start at 780, 800, 830, 870 and 920 and the far
        // fields look flatter.
        const double h = 20 + row * 10;
        // Dividing by depth undoes the projection: the row reaches 0.75 Width to either side of
        // the middle on the page, more than the half page needed, however far away it is.
        const double span = Width / depth(y) * 0.75;
        // The random start moves the side borders of the fields, so they do not line up from one
        // row to the next.
        double u = -span - rng.Range(0, 200);
        while (u < span) {
            const double w = rng.Range(180, 420);
            // The corners run around the field in order. Because u then advances by exactly w, the
            // right edge of this field is the left edge of the next.
            const Pt a = project(u, y), b = project(u + w, y), c = project(u + w, y + h),
                     d = project(u, y + h);
            Polygon(cr, {a, b, c, d});
            const Color col = Vary(rng, rng.Pick(fields), 8, 0.1);
            FillPattern(cr, Linear(0, y, 0, y + h, {{0, Lighter(col, 0.1)}, {1, Darker(col, 0.1)}}));
            // Crop rows on some of the fields.
            if (row > 4 || rng.Chance(0.55)) {
                // Draws eight lines at equal steps of u. As both ends are projected, the lines
                // converge like the field borders do.
                for (double k = 0.12; k < 1; k += 0.12) {
                    const Pt top = project(u + w * k, y), bottom = project(u + w * k, y + h);
                    cairo_move_to(cr, top.x, top.y);
                    cairo_line_to(cr, bottom.x, bottom.y);
                }
                SetColor(cr, Color{0.2, 0.3, 0.1, 0.22});
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            }
            Polygon(cr, {a, b, c, d});
            SetColor(cr, Color{0.25, 0.35, 0.15, 0.5});
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            if (row > 3) {
                // Hedgerows along the near field edges.
                for (double k = 0.05; k < 1; k += 0.09) {
                    const Pt p = project(u + w * k, y);
                    // The bushes grow with the row number, starting with a radius of 5.6 in row 4.
                    Circle(cr, p.x, p.y, 2 + row * 0.9);
                }
                FillColor(cr, Rgb(0x3a6a30, 0.9));
            }
            // About 45 percent of the fields get a tree. The second chance is drawn only for the
            // rest, so houses appear on about 0.55 * 0.25, or 14 percent, and the other fields
            // stay empty.
            if (rng.Chance(0.45)) {
                standing.push_back(
                    {project(u + w * rng.Range(0.15, 0.85), y + h * 0.7), depth(y + h), false});
            } else if (rng.Chance(0.25)) {
                standing.push_back({project(u + w * 0.5, y + h * 0.75), depth(y + h), true});
            }
            u += w;
        }
        y += h;
    }
    // The river covers the field pattern and widens from 15 at the top to 120 at the bottom of the
    // page.
    cairo_move_to(cr, 560, 780);
    cairo_curve_to(cr, 480, 900, 760, 1000, 520, 1140);
    cairo_curve_to(cr, 400, 1220, 320, 1260, 300, Height + 10);
    cairo_line_to(cr, 420, Height + 10);
    cairo_curve_to(cr, 460, 1260, 560, 1220, 620, 1150);
    cairo_curve_to(cr, 820, 1000, 540, 900, 575, 780);
    cairo_close_path(cr);
    FillPattern(cr, Linear(0, 780, 0, Height, {{0, Rgb(0xb8dcf0)}, {1, Rgb(0x4a8ac0)}}));
    // The entries were added row by row from far to near, so drawing them in that order lets
    // nearer ones overlap without a sort.
    for (const Standing& s : standing) {
        if (s.house) {
            House(cr, rng, s.at.x, s.at.y, 70 * s.size, 45 * s.size, Rgb(0xf4e8d8),
                  rng.Chance(0.5) ? Rgb(0xb84030) : Rgb(0x405a90), false);
        } else {
            RoundTree(cr, rng, s.at.x, s.at.y, 110 * s.size, Vary(rng, Rgb(0x3f7a38), 15, 0.15));
        }
    }
    cairo_restore(cr);

    // Balloons, small and pale far off, big and bright close by.
    const std::vector<std::vector<Color>> patterns = {
        {Rgb(0xe8433a), Rgb(0xffd23f)},
        {Rgb(0x2f8fd8), Rgb(0xffffff)},
        {Rgb(0x46b35a), Rgb(0xf8e050), Rgb(0xe8433a)},
        {Rgb(0x8a4ac8), Rgb(0xf890c0)},
        {Rgb(0xff8a20), Rgb(0x2a60b0)},
        {Rgb(0x20b0b0), Rgb(0xf4f0e0), Rgb(0xe05080)},
        {Rgb(0xf8c820), Rgb(0xe86020), Rgb(0xc02040)},
        {Rgb(0x3050a0), Rgb(0x60c0f0), Rgb(0xffffff)},
    };
    std::vector<Pt> spots = Scatter(rng, 40, 70, Width - 80, 760, 20);
    std::vector<std::pair<double, Pt>> balloons;
    for (const Pt& p : spots) balloons.push_back({rng.Range(0.3, 1.0), p});
    // The random number paired with each spot acts as nearness, and sorting by it paints the far
    // balloons first.
    std::sort(balloons.begin(), balloons.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t k = 0;
    // Inside this loop depth is the balloon's own nearness and hides the function of the same name
    // used for the fields.
    for (const auto& [depth, p] : balloons) {
        std::vector<Color> colors;
        // The far balloons keep more of the pale sky tone: at 0.3 only 30 percent of their own
        // colour comes through. The eight colour sets are taken in turn.
        for (const Color& c : patterns[k++ % patterns.size()]) colors.push_back(Mix(Rgb(0xd8d0e8), c, depth));
        // Size follows the same value, from 33.6 at 0.3 up to 70 at 1.0, so small balloons are
        // also the pale ones.
        Balloon(cr, p.x, p.y, 18 + depth * 52, colors);
    }
    Balloon(cr, 80, 400, 26, {Rgb(0xf0a030), Rgb(0x8a3ab0)});
    Balloon(cr, 820, 1080, 90, {Rgb(0xf8f4ea), Rgb(0xe04a3a), Rgb(0x2a7ac8)});
    Balloon(cr, 140, 1170, 60, {Rgb(0x5ac070), Rgb(0xfff0a0)});
}

// Stacks five dunes in front of a sunset sky. The camels and the oasis are drawn within the dune
// loop, right after the dune they stand on, so that nearer dunes can cover them.
void DrawDesertOasis(cairo_t* cr, Rng& rng) {
    const double horizon = 640;
    cairo_rectangle(cr, 0, 0, Width, Height);
    FillPattern(
        cr, Linear(0, 0, Width * 0.35, horizon,
                   {{0, Rgb(0x24489a)}, {0.5, Rgb(0x7ab0e0)}, {0.85, Rgb(0xf8c890)}, {1, Rgb(0xf89a5a)}}));
    Glow(cr, 0, 420, 330, Color{0.85, 0.5, 0.8, 0.35});
    Glow(cr, 700, 520, 330, Color{1, 0.8, 0.5, 0.6});
    Circle(cr, 700, 520, 80);
    FillPattern(cr, Radial(690, 510, 10, 80, {{0, Rgb(0xfff4d0)}, {1, Rgb(0xffb850)}}));
    for (int i = 0; i < 16; ++i) {
        Ellipse(cr, rng.Range(0, Width), rng.Range(60, 480), rng.Range(50, 140), rng.Range(4, 9));
        FillColor(cr, Color{1, 0.95, 0.9, rng.Range(0.3, 0.6)});
    }
    for (const Pt& p : Scatter(rng, 20, 50, Width - 40, 360, 8)) {
        Cloud(cr, rng, p.x, p.y, rng.Range(80, 150), Rgb(0xfff4ee),
              Mix(Rgb(0xc8c0e0), Rgb(0xf0b0a0), p.y / 400));
    }
    for (int i = 0; i < 8; ++i)
        Bird(cr, rng.Range(100, 600), rng.Range(200, 420), rng.Range(7, 12), Rgb(0x4a3a3a));
    for (int i = 0; i < 7; ++i)
        Bird(cr, 640 + i * 24, 470 - i * 14 + (i % 2) * 10, 11 - i * 0.5, Rgb(0x3a2a2a));
    Cloud(cr, rng, 770, 240, 150, Rgb(0xfff4ee), Rgb(0xd8b8c8));
    Cloud(cr, rng, 450, 400, 130, Rgb(0xfff0e8), Rgb(0xf0b8a8));
    Balloon(cr, 190, 400, 30, {Rgb(0xf8f0e0), Rgb(0x2a8ac8), Rgb(0xe84a3a)});
    Balloon(cr, 880, 330, 20, {Rgb(0xf8d040), Rgb(0x8a3ab0)});
    // Mesas and a rock arch far away.
    const std::vector<std::pair<double, double>> mesas = {{40, 150}, {300, 110}, {820, 160}};
    // Each pair gives the middle and the width of a mesa. The height is random, and the outline
    // widens from 0.4 of the width at the top to 0.6 at the foot on either side of the middle.
    for (const auto& [mx, mw] : mesas) {
        const double top = horizon - rng.Range(90, 150);
        cairo_move_to(cr, mx - mw * 0.6, horizon + 5);
        cairo_line_to(cr, mx - mw * 0.45, top + 20);
        cairo_line_to(cr, mx - mw * 0.4, top);
        cairo_line_to(cr, mx + mw * 0.4, top);
        cairo_line_to(cr, mx + mw * 0.45, top + 20);
        cairo_line_to(cr, mx + mw * 0.6, horizon + 5);
        cairo_close_path(cr);
        FillPattern(cr, Linear(mx - mw, 0, mx + mw, 0,
                               {{0, Rgb(0xd88a5a)}, {0.5, Rgb(0xc06a48)}, {1, Rgb(0x8a4a38)}}));
        for (double sy = top + 15; sy < horizon; sy += 18) {
            cairo_move_to(cr, mx - mw * 0.5, sy);
            cairo_line_to(cr, mx + mw * 0.5, sy);
        }
        SetColor(cr, Color{0.5, 0.25, 0.15, 0.3});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_new_sub_path(cr);
    // The outer arc runs backwards over the top from right to left, and the inner one returns over
    // the top from left to right. Cairo joins them with a straight foot, which leaves a stone band
    // 35 thick.
    cairo_arc_negative(cr, 520, horizon + 10, 90, 0, Pi);
    cairo_arc(cr, 520, horizon + 10, 55, Pi, 0);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0xb86040));
    // Dunes, layer after layer, with wind ripples.
    const std::vector<Color> sand = {Rgb(0xf0c888), Rgb(0xe8b070), Rgb(0xf4d098), Rgb(0xe0a060),
                                     Rgb(0xf0c078)};
    for (int layer = 0; layer < 5; ++layer) {
        // The dune lines lie 120 apart, from 650 down to 1130. Each dune is filled to the bottom
        // of the page and then partly covered by the next.
        auto crest = Hills(rng, -20, Width + 20, horizon + 10 + layer * 120, 45, 3);
        BelowLine(cr, crest, Height, true);
        // One colour is taken per dune, so the table needs at least as many entries as the loop
        // has passes.
        const Color c = sand[static_cast<std::size_t>(layer)];
        FillPattern(cr, Linear(0, crest[0].y - 60, Width * 0.3, crest[0].y + 140,
                               {{0, Lighter(c, 0.2)}, {1, Darker(c, 0.15)}}));
        for (int k = 0; k < 14 + layer * 4; ++k) {
            // Starts each ripple 15 to 110 below the crest at its own x, so none begins in the
            // sky.
            const double x = rng.Range(0, Width), y = LineY(crest, x) + rng.Range(15, 110);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 20, y - 5, x + 45, y + 5, x + 70, y);
            SetColor(cr, WithAlpha(Darker(c, 0.2), 0.5));
            cairo_set_line_width(cr, 1.8);
            cairo_stroke(cr);
        }
        if (layer == 1) {
            for (int k = 0; k < 5; ++k) {
                // The caravan is evenly spaced from 560 to 840, and each camel takes its height
                // from the crest beneath it, with its feet 4 into the sand.
                const double x = 560 + k * 70;
                Camel(cr, x, LineY(crest, x) + 4, 28, Rgb(0x5a3a2a));
            }
        }
        if (layer == 2) {
            // The oasis: a pool ringed by palms and a tent.
            Ellipse(cr, 330, LineY(crest, 330) + 60, 190, 38);
            FillPattern(cr, Linear(0, 830, 0, 900, {{0, Rgb(0x6ad0e8)}, {1, Rgb(0x2a8ab8)}}));
            for (int k = 0; k < 5; ++k) {
                // The palms alternate between two distances and cycle through three heights: 110,
                // 140 and 170. The (k - 2) * 0.08 term is zero for the middle palm and opposite on
                // the two sides.
                PalmTree(cr, rng, 170 + k * 85, LineY(crest, 170 + k * 85) + 40 + (k % 2) * 25,
                         110 + (k % 3) * 30, (k - 2) * 0.08, Rgb(0x3a8a3a));
            }
            // All corners of the tent use the crest height at x = 600, so its base stays level
            // even where the dune slopes.
            cairo_move_to(cr, 560, LineY(crest, 600) + 70);
            cairo_line_to(cr, 620, LineY(crest, 600) - 10);
            cairo_line_to(cr, 690, LineY(crest, 600) + 70);
            cairo_close_path(cr);
            FillPattern(cr, Linear(560, 0, 690, 0, {{0, Rgb(0xf8f0e0)}, {1, Rgb(0xc8a878)}}));
            cairo_move_to(cr, 610, LineY(crest, 600) + 70);
            cairo_line_to(cr, 620, LineY(crest, 600) + 20);
            cairo_line_to(cr, 632, LineY(crest, 600) + 70);
            FillColor(cr, Rgb(0x8a3a2a));
        }
    }
    // Foreground: cacti, rocks, flowers, a tortoise, a lizard.
    Saguaro(cr, 80, 800, 110, Rgb(0x5a9a4a));
    Rock(cr, rng, 150, 800, 30, Rgb(0xc08060));
    cairo_new_sub_path(cr);
    // Draws the upper half of a circle. Closing it adds the flat underside of the shell, and the
    // feet are drawn afterwards at that level.
    cairo_arc(cr, 620, 1075, 48, Pi, 2 * Pi);
    cairo_close_path(cr);
    FillPattern(cr, Radial(605, 1050, 5, 60, {{0, Rgb(0xc8a060)}, {1, Rgb(0x6a4a28)}}));
    for (int k = -1; k <= 1; ++k) {
        StarPath(cr, 620 + k * 28, 1055, 12, 10, 3, 0);
    }
    SetColor(cr, Rgb(0x4a3018, 0.7));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Ellipse(cr, 678, 1066, 16, 11);
    FillColor(cr, Rgb(0x9a8a5a));
    for (int k = 0; k < 2; ++k) {
        Ellipse(cr, 595 + k * 50, 1078, 9, 6);
        FillColor(cr, Rgb(0x9a8a5a));
    }
    for (int k = 0; k < 8; ++k) {
        const double fx = rng.Range(480, 820), fy = rng.Range(990, 1130);
        GrassTuft(cr, rng, fx, fy, 20, Rgb(0x8a9a4a));
        Flower(cr, fx, fy - 16, 7, 5, Hsv(rng.Range(20, 60), 0.8, 1), Rgb(0xa04a10), 0.3);
    }
    Saguaro(cr, 110, 1260, 330, Rgb(0x4a8a4a));
    Saguaro(cr, 870, 1180, 240, Rgb(0x5a9a4a));
    Saguaro(cr, 720, 1000, 120, Rgb(0x5a9a4a));
    for (int i = 0; i < 6; ++i) {
        Rock(cr, rng, rng.Range(200, 800), rng.Range(1150, 1290), rng.Range(25, 55),
             Vary(rng, Rgb(0xb07050), 10, 0.15));
    }
    for (int i = 0; i < 5; ++i) {
        const double x = 300 + i * 90 + rng.Range(-20, 20), y = 1080 + rng.Range(0, 60);
        Circle(cr, x, y, 26);
        FillPattern(cr, Radial(x - 8, y - 8, 3, 30, {{0, Rgb(0x9ad070)}, {1, Rgb(0x4a8a40)}}));
        Flower(cr, x, y - 24, 10, 6, Hsv(rng.Range(300, 400), 0.6, 1), Rgb(0xf8e060), 0.3);
    }
    cairo_save(cr);
    cairo_translate(cr, 560, 1230);
    // Draws the lizard along its own x axis with the head on the right. The slight negative turn
    // lifts the head and lowers the tail.
    cairo_rotate(cr, -0.2);
    Ellipse(cr, 0, 0, 50, 12);
    FillColor(cr, Rgb(0x3aa070));
    cairo_move_to(cr, -48, 0);
    cairo_curve_to(cr, -90, 5, -110, -20, -130, -10);
    SetColor(cr, Rgb(0x3aa070));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k < 2; ++k) {
            cairo_move_to(cr, -25 + k * 45, 0);
            cairo_line_to(cr, -35 + k * 45, side * 22);
        }
    }
    // The legs reuse the colour and the width of 6 set for the tail, as nothing changes them in
    // between. Adding a fill with another colour before this line would recolour the legs.
    cairo_stroke(cr);
    Circle(cr, 42, -4, 3);
    FillColor(cr, Rgb(0x111111));
    cairo_restore(cr);
    // Prickly pears, a tumbleweed and a bleached branch near the bottom.
    for (int k = 0; k < 5; ++k) {
        // Integer division puts the first three pads in the lower row and the last two 48 higher.
        // For k = 1 the result is (654, 1256), and for k = 4 it is (654, 1222), right above it.
        const double px = 640 + (k % 3) * 34 - 20, py = 1270 - (k / 3) * 48 - (k % 2) * 14;
        Ellipse(cr, px, py, 22, 30, (k - 2) * 0.3);
        FillPattern(cr, Radial(px - 6, py - 8, 2, 34, {{0, Rgb(0x8ad06a)}, {1, Rgb(0x3a8a4a)}}));
        Circle(cr, px, py - 30, 6);
        FillColor(cr, Rgb(0xf84a6a));
    }
    // The tumbleweed is made of 40 chords between random points on one ellipse. They are stroked
    // as a single path, so the half-transparent colour does not get darker where they cross.
    for (int k = 0; k < 40; ++k) {
        const double a = rng.Range(0, 2 * Pi), b = rng.Range(0, 2 * Pi);
        cairo_move_to(cr, 420 + std::cos(a) * 45, 1240 + std::sin(a) * 40);
        cairo_line_to(cr, 420 + std::cos(b) * 45, 1240 + std::sin(b) * 40);
    }
    SetColor(cr, Rgb(0x9a7040, 0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, 800, 1290);
    cairo_curve_to(cr, 850, 1250, 900, 1260, 960, 1220);
    // Moving to a new start point adds the side twig to the same path, so one stroke gives both
    // parts the same colour and width.
    cairo_move_to(cr, 880, 1262);
    cairo_line_to(cr, 900, 1225);
    SetColor(cr, Rgb(0xe8dcc8));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // The grains go over everything already drawn below the horizon, which gives the smooth
    // gradients some texture.
    for (int i = 0; i < 600; ++i) {
        Circle(cr, rng.Range(0, Width), rng.Range(horizon + 20, Height), rng.Range(0.8, 2));
        FillColor(cr, rng.Chance(0.5) ? Rgb(0xb88050, 0.5) : Rgb(0xfff0d0, 0.6));
    }
}

// Starts with misty trees, adds the cliffs, the waterfall and the pool, and then frames the view
// with vines and large leaves. The parrots and butterflies come late so that the leaves do not
// hide them.
void DrawJungle(cairo_t* cr, Rng& rng) {
    cairo_rectangle(cr, 0, 0, Width, Height);
    FillPattern(cr, Linear(0, 0, 0, Height, {{0, Rgb(0xbfe8c8)}, {0.4, Rgb(0x6ab88a)}, {1, Rgb(0x1a5a40)}}));
    Glow(cr, 487, 120, 360, Color{1, 1, 0.85, 0.6});
    // Misty layers of distant trees.
    for (int layer = 0; layer < 3; ++layer) {
        // Each nearer layer takes a further 35 percent of the deep green, so the farthest stays
        // the palest.
        const Color c = Mix(Rgb(0xa8d8b8), Rgb(0x2a7a50), layer * 0.35);
        for (int i = 0; i < 12; ++i) {
            const double x = i * 90 + rng.Range(-20, 20);
            RoundTree(cr, rng, x, 480 + layer * 90, 220 + layer * 40, Vary(rng, c, 8, 0.08));
        }
    }
    // Cliffs either side of the falls.
    for (int side = 0; side < 2; ++side) {
        // Both cliffs share this code. The edge values match the sides of the waterfall, and far
        // is the page border on the same side.
        const double edge = side == 0 ? 380 : 600;
        const double far = side == 0 ? 0 : Width;
        // The random rim is stored because it is used twice, for the fill and for the clip.
        // Drawing new numbers the second time would make the blocks and the cliff disagree.
        std::vector<Pt> rim;
        for (double y = 260; y <= 1010; y += 30)
            rim.push_back({edge + (side == 0 ? -1 : 1) * rng.Range(0, 40), y});
        cairo_move_to(cr, far, 240);
        for (const Pt& p : rim) cairo_line_to(cr, p.x, p.y);
        cairo_line_to(cr, far, 1010);
        cairo_close_path(cr);
        FillPattern(
            cr, Linear(far, 240, edge, 1010, {{0, Rgb(0x6a5640)}, {0.6, Rgb(0x8a7858)}, {1, Rgb(0xa89a78)}}));
        // Stacked rock blocks, then thick green growth over most of them.
        cairo_save(cr);
        cairo_move_to(cr, far, 240);
        for (const Pt& p : rim) cairo_line_to(cr, p.x, p.y);
        cairo_line_to(cr, far, 1010);
        cairo_close_path(cr);
        cairo_clip(cr);
        for (double y = 240; y < 1010; y += 50) {
            // The header has no step because each block has its own random width, which is added
            // at the end of the body. The row starts and ends outside the cliff, and the clip
            // trims it to the rim.
            for (double x = side == 0 ? -20.0 : edge - 60; x < (side == 0 ? edge + 60 : Width + 20);) {
                const double w = rng.Range(60, 130);
                // Blocks are 4 narrower than their share and 46 high in rows of 50, so thin joints
                // of the cliff gradient remain between them.
                RoundRect(cr, x + 2, y + 2, w - 4, 46, 10);
                FillColor(cr, Vary(rng, Mix(Rgb(0x8a7a5a), Rgb(0x6a6a5a), y / 1010), 10, 0.18));
                x += w;
            }
        }
        cairo_restore(cr);
        for (const Pt& p : Scatter(rng, side == 0 ? 0 : edge - 20, 260,
                                   side == 0 ? edge + 20 : Width - edge + 20, 760, 40)) {
            const Color leaf =
                Vary(rng, Mix(Rgb(0x3a9a40), Rgb(0x8ab040), (p.x + p.y) / (Width + Height)), 14, 0.22);
            const int leaves = rng.Int(5, 9);
            for (int k = 0; k < leaves; ++k) {
                // Fans the leaves around straight up in steps of 0.45. With five leaves the
                // offsets run from -1.125 to 0.675, so the fan leans a little to the left.
                const double ang = -Pi / 2 + (k - leaves / 2.0) * 0.45;
                Leaf(cr, p.x + std::cos(ang) * 22, p.y + std::sin(ang) * 16, rng.Range(16, 26), ang, leaf);
            }
            if (rng.Chance(0.3))
                Flower(cr, p.x, p.y - 14, 12, 5, Hsv(rng.Range(260, 400), 0.6, 1), Rgb(0xfff0a0), 0.2);
        }
    }
    // The waterfall and its pool.
    cairo_rectangle(cr, 380, 250, 220, 780);
    FillPattern(cr, Linear(380, 0, 600, 0, {{0, Rgb(0xb8e4f0)}, {0.5, Rgb(0xf4fcff)}, {1, Rgb(0xa8d8ec)}}));
    // Every streak is stroked by itself, because its colour and width are chosen anew.
    for (int i = 0; i < 60; ++i) {
        const double x = rng.Range(385, 595);
        const double y = rng.Range(250, 950);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.Range(-3, 3), y + rng.Range(40, 120));
        SetColor(cr, rng.Chance(0.5) ? Color{1, 1, 1, 0.8} : Color{0.5, 0.75, 0.9, 0.6});
        cairo_set_line_width(cr, rng.Range(2, 5));
        cairo_stroke(cr);
    }
    Ellipse(cr, 490, 250, 120, 14);
    FillColor(cr, Rgb(0xe8f8ff));
    cairo_rectangle(cr, 0, 1000, Width, Height - 1000);
    FillPattern(cr, Linear(0, 1000, 0, Height, {{0, Rgb(0x4ab8c8)}, {1, Rgb(0x1a6a88)}}));
    // The foam hides the hard line where the waterfall meets the pool, so it has to be drawn after
    // both.
    for (int i = 0; i < 40; ++i) {
        Circle(cr, 490 + rng.Range(-150, 150), 1010 + rng.Range(-20, 30), rng.Range(10, 30));
        FillColor(cr, Color{1, 1, 1, rng.Range(0.4, 0.8)});
    }
    for (int i = 0; i < 120; ++i) {
        const double x = rng.Range(0, Width), y = rng.Range(1040, Height);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.Range(15, 40), y);
        SetColor(cr, Color{1, 1, 1, rng.Range(0.2, 0.45)});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // A rainbow in the spray.
    for (int k = 0; k < 6; ++k) {
        cairo_new_sub_path(cr);
        // The radius shrinks by 9 per band, which equals the line width, so the six bands touch
        // without overlapping.
        cairo_arc(cr, 490, 1100, 260 - k * 9, Pi * 1.15, Pi * 1.85);
        SetColor(cr, Hsv(k * 50, 0.7, 1, 0.3));
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
    }
    // Lily pads and a frog.
    for (int i = 0; i < 8; ++i) {
        const double x = rng.Range(40, Width - 40), y = rng.Range(1100, 1280);
        // Keeps the random pads away from the frog's pad, which spans 410 to 530. A pad of radius
        // 34 at the limit of 370 ends at 404.
        if (std::abs(x - 490) < 120) continue;
        cairo_move_to(cr, x, y);
        // The arc leaves out 0.4 radians on the right. Starting from the centre turns that gap
        // into the wedge-shaped notch of a lily pad.
        cairo_arc(cr, x, y, 34, 0.3, 2 * Pi - 0.1);
        cairo_close_path(cr);
        FillColor(cr, Vary(rng, Rgb(0x4aa040), 10, 0.15));
    }
    Rock(cr, rng, 330, 1170, 45, Rgb(0x7a7a70));
    Rock(cr, rng, 640, 1270, 55, Rgb(0x8a8478));
    Ellipse(cr, 470, 1235, 60, 18);
    FillColor(cr, Rgb(0x3a9a3a));
    Ellipse(cr, 470, 1215, 26, 20);
    FillColor(cr, Rgb(0x6ad040));
    for (int side = -1; side <= 1; side += 2) {
        Circle(cr, 470 + side * 12, 1198, 8);
        FillColor(cr, Rgb(0x6ad040));
        Circle(cr, 470 + side * 12, 1198, 4);
        FillColor(cr, Rgb(0x111111));
    }
    // Vines hanging from the top.
    for (int i = 0; i < 9; ++i) {
        const double x = 30 + i * 115 + rng.Range(-20, 20);
        const double len = rng.Range(250, 600);
        cairo_move_to(cr, x, 0);
        cairo_curve_to(cr, x + 30, len * 0.3, x - 30, len * 0.7, x + rng.Range(-20, 20), len);
        SetColor(cr, Rgb(0x3a6a2a));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        for (double t = 0.05; t < 1; t += 0.08) {
            // The leaves follow a sine sway around x that is separate from the curve of the vine,
            // so they scatter to both sides of it. The turn of t * 10 makes them point in changing
            // directions.
            Leaf(cr, x + std::sin(t * 5) * 15, t * len, 12, (t * 10), Vary(rng, Rgb(0x4aa040), 12, 0.2));
        }
    }
    // Canopy across the very top.
    for (int i = 0; i < 30; ++i) {
        // Angles between 0.2 and 2.9 all point downwards, as y grows down the page. The leaves are
        // rooted near the top edge and hang into the picture.
        BigLeaf(cr, rng.Range(-40, Width + 40), rng.Range(-30, 80), rng.Range(110, 190), rng.Range(0.2, 2.9),
                Vary(rng, Rgb(0x2a8a3a), 15, 0.2));
    }
    // Big foreground leaves, flowers, parrots and butterflies.
    for (int i = 0; i < 9; ++i) {
        // The left leaves point right and mostly upwards. The ones on the right add Pi, which
        // turns them to point left and mostly upwards, so both groups lean in towards the middle.
        BigLeaf(cr, rng.Range(-30, 120), rng.Range(950, 1300), rng.Range(220, 320), rng.Range(-1.0, 0.1),
                Vary(rng, Rgb(0x2a8a3a), 10, 0.2));
        BigLeaf(cr, rng.Range(Width - 120, Width + 30), rng.Range(950, 1300), rng.Range(220, 320),
                Pi + rng.Range(-0.1, 1.0), Vary(rng, Rgb(0x3a9a40), 10, 0.2));
    }
    for (const Pt& p : {Pt{170, 300}, Pt{820, 420}, Pt{120, 700}, Pt{880, 820}, Pt{260, 940}, Pt{760, 980}}) {
        Flower(cr, p.x, p.y, 30, 5, Hsv(rng.Range(330, 390), 0.75, 1), Rgb(0xf8e060), rng.Range(0, Pi));
    }
    Parrot(cr, 250, 460, 50, Rgb(0xe8302a), Rgb(0x2a6ad8));
    Parrot(cr, 780, 600, 44, Rgb(0x3ab0e8), Rgb(0xf8d030));
    Parrot(cr, 130, 800, 40, Rgb(0x5ac040), Rgb(0xf8e040));
    Parrot(cr, 860, 300, 36, Rgb(0xf0a020), Rgb(0xe03a6a));
    // The four branches are drawn after the parrots. Each passes just below a body and across the
    // tail: the first is at about y = 510 under the bird at x = 250, whose body ends at 495.
    cairo_move_to(cr, 150, 520);
    cairo_line_to(cr, 360, 500);
    cairo_move_to(cr, 40, 860);
    cairo_line_to(cr, 250, 850);
    cairo_move_to(cr, 760, 355);
    cairo_line_to(cr, 960, 340);
    cairo_move_to(cr, 680, 650);
    cairo_line_to(cr, 900, 640);
    SetColor(cr, Rgb(0x6a4a2a));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    for (int i = 0; i < 7; ++i) {
        Butterfly(cr, rng.Range(80, Width - 80), rng.Range(150, 1000), rng.Range(12, 18),
                  rng.Range(-0.5, 0.5), rng.Chance(0.5) ? Rgb(0x3a7af0) : Rgb(0xf89a30), Rgb(0x111111));
    }
}

}  // namespace picturegen
