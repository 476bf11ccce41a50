// The art of the level-complete popup and its rewards: confetti, title band, progress bar and badge, the gift
// and collection boxes (sprites for their skeletal parts, and the clips "Loop" and "Open" in data/skeletal),
// the stage-reward coin, light, cells and marker, the particles, the album cell, and the twenty collection
// pictures, each drawing the thing its collection is named after.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ArtKit.h"

using namespace artgen;

namespace {

// Adds a full circle to the current path and draws nothing. The new sub-path matters: without it,
// cairo_arc would join the last point of a pending path to the arc's start. That is what lets
// Teapot and MusicBox collect two circles and paint them with one Fill.
void Circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * Pi);
}

// cairo_fill uses up the path, so the next shape starts from an empty one. The colour replaces
// whatever source was set before, which is why gradient shapes call cairo_fill themselves.
void Fill(cairo_t* cr, Rgba c) {
    Set(cr, c);
    cairo_fill(cr);
}

// The pen width is measured under the transform in force at this call, not the one in force when
// the path was built. Callers that squash or mirror a shape therefore restore the transform first.
void Stroke(cairo_t* cr, Rgba c, double w) {
    Set(cr, c);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
}

// The fill keeps the path so that the stroke can trace the same shape. The stroke is centred on
// the edge: half of w falls outside the shape and needs room on the canvas, and the other half
// covers the fill.
void FillStroke(cairo_t* cr, Rgba fill, Rgba ink, double w) {
    Set(cr, fill);
    cairo_fill_preserve(cr);
    Stroke(cr, ink, w);
}

// Starts with a move, so several Lines can share one path without being joined to each other.
// Nothing shows until a Stroke follows.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

// Adds a closed polygon to the current path. The first point is a move, which keeps it apart from
// a shape still pending, and closing the path gives the last corner a proper join when stroked.
void Poly(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts) {
    bool first = true;
    for (auto [x, y] : pts) {
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
}

// Walks points * 2 vertices, even ones at radius r and odd ones at inner. The start angle of -Pi /
// 2 is straight up because y grows downwards. With 5 points the step is 36 degrees: vertex 0 is
// the top tip, vertex 1 an inner corner at -54 degrees.
void Star(cairo_t* cr, double cx, double cy, double r, double inner, int points) {
    for (int i = 0; i < points * 2; ++i) {
        double a = -Pi / 2 + i * Pi / points;
        double rr = i % 2 ? inner : r;
        if (i == 0)
            cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

// The outline colour shared by the collection pictures and the reward marker. The gift box and the
// chest use darker shades of their own instead.
const Rgba Ink = Hex(0x3B2C5E);

// A gift box: body, ribbon and bow; grey when `grey`.
void GiftBox(cairo_t* cr, double w, double h, bool grey) {
    // The flag changes colours and nothing else, so the grey and coloured sprites, both drawn at
    // 170 by 170, line up exactly when one replaces the other.
    Rgba body = grey ? Hex(0xB9B5C4) : Hex(0xFF6F91);
    Rgba dark = grey ? Hex(0x8E8A99) : Hex(0xD94A70);
    Rgba ribbon = grey ? Hex(0xD9D6E0) : Hex(0xFFD35A);
    // Everything below is placed from these four values. For 170 by 170 they give a body from x
    // 23.8 to 146.2 and from y 71.4 to 153, leaving the upper part free for lid and bow.
    double bx = w * 0.14, by = h * 0.42, bw = w * 0.72, bh = h * 0.48;
    RoundRect(cr, bx, by, bw, bh, w * 0.05);
    FillStroke(cr, body, dark, w * 0.02);
    // The lid is 0.05 w wider than the body on both sides and reaches 0.04 h below its top edge,
    // so it hides the seam.
    RoundRect(cr, bx - w * 0.05, by - h * 0.12, bw + w * 0.1, h * 0.16, w * 0.04);
    FillStroke(cr, body, dark, w * 0.02);
    // Runs from the top of the lid to the bottom of the body, and comes after both so that it
    // crosses their outlines.
    cairo_rectangle(cr, w * 0.44, by - h * 0.12, w * 0.12, bh + h * 0.12);
    Fill(cr, ribbon);
    // One loop of the bow is described to the right of the centre line; the scale of -1 mirrors it
    // for the left.
    for (int s : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, w * 0.5, by - h * 0.13);
        cairo_scale(cr, s, 1);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, w * 0.1, -h * 0.25, w * 0.3, -h * 0.12, w * 0.05, 0);
        // Restoring before painting is deliberate. Cairo keeps path points as already transformed
        // and does not save the path with the state, so the loop stays mirrored while the pen
        // returns to normal.
        cairo_restore(cr);
        FillStroke(cr, ribbon, dark, w * 0.015);
    }
    // The knot comes last and covers the point where the two loops meet.
    Circle(cr, w * 0.5, by - h * 0.13, w * 0.05);
    Fill(cr, ribbon);
}

// The collection box: a chest with a gold lock.
void ChestBody(cairo_t* cr, double w, double h, double top) {
    // The top parameter is the y where the body begins, and 6% of h stays free below it. With h
    // 360 and top 150 the height is 360 - 150 - 21.6 = 188.4, so the body ends at 338.4.
    RoundRect(cr, w * 0.1, top, w * 0.8, h - top - h * 0.06, w * 0.05);
    FillStroke(cr, Hex(0x4AA8E8), Hex(0x2A6DA8), w * 0.025);
    // The band's position follows the height left below top, but its thickness follows h. For h
    // 360 and top 150 it starts at 187.8 and is 21.6 thick.
    cairo_rectangle(cr, w * 0.1, top + (h - top) * 0.18, w * 0.8, h * 0.06);
    Fill(cr, Hex(0xFFD35A));
    // The lock hangs from the top edge and is painted after the band, which it crosses.
    RoundRect(cr, w * 0.43, top, w * 0.14, h * 0.2, w * 0.02);
    FillStroke(cr, Hex(0xFFD35A), Hex(0xC99A1E), w * 0.015);
}

// Here h is the height of the lid alone, not of the whole chest. The lid spans 0.08 to 0.92 of w,
// slightly wider than the body's 0.1 to 0.9, so it overhangs when both share a width.
void ChestLid(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, w * 0.08, h * 0.95);
    cairo_line_to(cr, w * 0.08, h * 0.5);
    // A cubic curve does not reach its control points: the arch peaks at (0.5 + 3 * 0.05 + 3 *
    // 0.05 + 0.5) / 8 = 0.1625 of h. The strap below starts at 0.2 h and so stays under the arch.
    cairo_curve_to(cr, w * 0.08, h * 0.05, w * 0.92, h * 0.05, w * 0.92, h * 0.5);
    cairo_line_to(cr, w * 0.92, h * 0.95);
    cairo_close_path(cr);
    FillStroke(cr, Hex(0x5CB8F2), Hex(0x2A6DA8), w * 0.02);
    cairo_rectangle(cr, w * 0.44, h * 0.2, w * 0.12, h * 0.75);
    Fill(cr, Hex(0xFFD35A));
}

// The back of every collection picture: a soft round card.
void PictureCard(cairo_t* cr, double s, Rgba top, Rgba bottom) {
    // The 4% margin is 16 pixels at size 400, and the gradient runs over exactly the card's
    // height. It is painted with cairo_fill because Fill would replace the gradient by a flat
    // colour.
    RoundRect(cr, s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.12);
    VerticalGradient(cr, s * 0.04, s * 0.96, {{0, top}, {1, bottom}});
    cairo_fill(cr);
}

using Picture = void (*)(cairo_t*, double);

// Like the other pictures, this one works in fractions of the side s and paints from back to
// front, so the order of the blocks decides what covers what. The hill's path is left open, since
// cairo_fill closes it by itself.
void Lighthouse(cairo_t* cr, double s) {
    cairo_move_to(cr, s * 0.1, s * 0.85);
    cairo_curve_to(cr, s * 0.3, s * 0.75, s * 0.7, s * 0.75, s * 0.9, s * 0.85);
    cairo_line_to(cr, s * 0.9, s * 0.92);
    cairo_line_to(cr, s * 0.1, s * 0.92);
    Fill(cr, Hex(0x6B8E5A));
    Poly(cr, {{s * 0.38, s * 0.8}, {s * 0.43, s * 0.32}, {s * 0.57, s * 0.32}, {s * 0.62, s * 0.8}});
    FillStroke(cr, Hex(0xFFFFFF), Ink, s * 0.012);
    // The 0.1 factor makes the stripes widen with the tower, whose wall moves 0.05 over a height
    // of 0.48. At y 0.42 the stripe's left corner is 0.42 - 0.01 = 0.41, about 0.01 outside the
    // wall.
    for (double y : {0.42, 0.6}) {
        Poly(cr, {{s * (0.42 - (y - 0.32) * 0.1), s * y},
                  {s * (0.58 + (y - 0.32) * 0.1), s * y},
                  {s * (0.59 + (y - 0.32) * 0.1), s * (y + 0.08)},
                  {s * (0.41 - (y - 0.32) * 0.1), s * (y + 0.08)}});
        Fill(cr, Hex(0xE8473C));
    }
    cairo_rectangle(cr, s * 0.42, s * 0.22, s * 0.16, s * 0.1);
    FillStroke(cr, Hex(0xFFE680), Ink, s * 0.012);
    Poly(cr, {{s * 0.4, s * 0.22}, {s * 0.5, s * 0.14}, {s * 0.6, s * 0.22}});
    FillStroke(cr, Hex(0xE8473C), Ink, s * 0.012);
    // The beam is translucent and comes last, so it tints what lies behind it instead of hiding
    // it.
    Poly(cr, {{s * 0.58, s * 0.24}, {s * 0.95, s * 0.15}, {s * 0.95, s * 0.35}});
    Fill(cr, Hex(0xFFF3A0, 0.6));
}

void Balloon(cairo_t* cr, double s) {
    cairo_move_to(cr, s * 0.5, s * 0.66);
    cairo_curve_to(cr, s * 0.12, s * 0.5, s * 0.18, s * 0.1, s * 0.5, s * 0.1);
    cairo_curve_to(cr, s * 0.82, s * 0.1, s * 0.88, s * 0.5, s * 0.5, s * 0.66);
    FillStroke(cr, Hex(0xFF6F61), Ink, s * 0.012);
    // The middle panel shares both end points with the envelope but has control points nearer the
    // centre, which keeps it inside the outline.
    cairo_move_to(cr, s * 0.5, s * 0.66);
    cairo_curve_to(cr, s * 0.36, s * 0.5, s * 0.38, s * 0.14, s * 0.5, s * 0.1);
    cairo_curve_to(cr, s * 0.62, s * 0.14, s * 0.64, s * 0.5, s * 0.5, s * 0.66);
    Fill(cr, Hex(0xFFD35A));
    // The ropes end at 0.76, the basket's top edge, and the basket is painted next so that its
    // outline covers their ends.
    Line(cr, s * 0.4, s * 0.6, s * 0.44, s * 0.76);
    Line(cr, s * 0.6, s * 0.6, s * 0.56, s * 0.76);
    Stroke(cr, Ink, s * 0.01);
    RoundRect(cr, s * 0.42, s * 0.76, s * 0.16, s * 0.12, s * 0.02);
    FillStroke(cr, Hex(0xA8744A), Ink, s * 0.012);
}

void Teapot(cairo_t* cr, double s) {
    cairo_save(cr);
    cairo_translate(cr, s * 0.48, s * 0.6);
    cairo_scale(cr, 1, 0.8);
    Circle(cr, 0, 0, s * 0.26);
    cairo_restore(cr);
    FillStroke(cr, Hex(0x7FC8A9), Ink, s * 0.014);
    cairo_move_to(cr, s * 0.7, s * 0.62);
    cairo_curve_to(cr, s * 0.82, s * 0.6, s * 0.84, s * 0.45, s * 0.92, s * 0.4);
    Stroke(cr, Ink, s * 0.05);
    cairo_move_to(cr, s * 0.24, s * 0.5);
    cairo_curve_to(cr, s * 0.08, s * 0.5, s * 0.08, s * 0.72, s * 0.26, s * 0.72);
    Stroke(cr, Ink, s * 0.035);
    cairo_save(cr);
    cairo_translate(cr, s * 0.48, s * 0.4);
    cairo_scale(cr, 1, 0.4);
    Circle(cr, 0, 0, s * 0.14);
    cairo_restore(cr);
    FillStroke(cr, Hex(0x5AA88A), Ink, s * 0.012);
    Circle(cr, s * 0.48, s * 0.32, s * 0.035);
    Fill(cr, Ink);
    // Two separate highlights share one path and one Fill; they are too far apart to overlap.
    Circle(cr, s * 0.4, s * 0.62, s * 0.04);
    Circle(cr, s * 0.56, s * 0.66, s * 0.03);
    Fill(cr, Hex(0xFFFFFF, 0.8));
}

void Camera(cairo_t* cr, double s) {
    RoundRect(cr, s * 0.12, s * 0.32, s * 0.76, s * 0.46, s * 0.05);
    FillStroke(cr, Hex(0x55506A), Ink, s * 0.014);
    // The band goes over the case but before the lens, whose circles then cut through it.
    cairo_rectangle(cr, s * 0.12, s * 0.44, s * 0.76, s * 0.2);
    Fill(cr, Hex(0xA8744A));
    RoundRect(cr, s * 0.2, s * 0.24, s * 0.16, s * 0.1, s * 0.02);
    FillStroke(cr, Hex(0x55506A), Ink, s * 0.012);
    Circle(cr, s * 0.52, s * 0.55, s * 0.17);
    FillStroke(cr, Hex(0xD9D6E0), Ink, s * 0.014);
    Circle(cr, s * 0.52, s * 0.55, s * 0.1);
    FillStroke(cr, Hex(0x2A2A40), Ink, s * 0.01);
    Circle(cr, s * 0.49, s * 0.52, s * 0.03);
    Fill(cr, Hex(0xFFFFFF, 0.8));
    Circle(cr, s * 0.78, s * 0.39, s * 0.03);
    Fill(cr, Hex(0xFFD35A));
}

void MusicBox(cairo_t* cr, double s) {
    RoundRect(cr, s * 0.16, s * 0.52, s * 0.68, s * 0.34, s * 0.03);
    FillStroke(cr, Hex(0xC0713F), Ink, s * 0.014);
    // The open lid shares its lower edge, y 0.52, with the top of the box, so the two shapes hinge
    // there without a gap.
    Poly(cr, {{s * 0.16, s * 0.52}, {s * 0.84, s * 0.52}, {s * 0.76, s * 0.26}, {s * 0.24, s * 0.26}});
    FillStroke(cr, Hex(0xD98A52), Ink, s * 0.014);
    Circle(cr, s * 0.5, s * 0.45, s * 0.05);
    Fill(cr, Hex(0xF7C6D9));
    cairo_move_to(cr, s * 0.5, s * 0.5);
    cairo_line_to(cr, s * 0.5, s * 0.62);
    Stroke(cr, Ink, s * 0.012);
    // The curve is not closed by hand; the fill joins its ends with a straight line, which makes
    // the flat hem of the skirt.
    cairo_move_to(cr, s * 0.42, s * 0.62);
    cairo_curve_to(cr, s * 0.46, s * 0.56, s * 0.54, s * 0.56, s * 0.58, s * 0.62);
    Fill(cr, Hex(0xF7C6D9));
    cairo_move_to(cr, s * 0.84, s * 0.66);
    cairo_line_to(cr, s * 0.93, s * 0.66);
    Stroke(cr, Ink, s * 0.02);
    Circle(cr, s * 0.93, s * 0.62, s * 0.03);
    Circle(cr, s * 0.93, s * 0.7, s * 0.03);
    Fill(cr, Hex(0xFFD35A));
    for (double x : {0.22, 0.7}) {
        Circle(cr, s * x, s * 0.18, s * 0.025);
        Fill(cr, Ink);
        // The stem stands 0.022 from the centre of a head whose radius is 0.025, so it starts
        // inside the head and no gap shows.
        Line(cr, s * (x + 0.022), s * 0.18, s * (x + 0.022), s * 0.08);
        Stroke(cr, Ink, s * 0.01);
    }
}

void Compass(cairo_t* cr, double s) {
    Circle(cr, s * 0.5, s * 0.52, s * 0.36);
    FillStroke(cr, Hex(0xE3B341), Ink, s * 0.016);
    Circle(cr, s * 0.5, s * 0.52, s * 0.3);
    FillStroke(cr, Hex(0xFFF8E6), Ink, s * 0.01);
    Circle(cr, s * 0.5, s * 0.12, s * 0.05);
    Stroke(cr, Ink, s * 0.02);
    // The two halves of the needle share the base from 0.44 to 0.56 at y 0.52, the centre of the
    // dial. The hub painted afterwards covers the seam.
    Poly(cr, {{s * 0.5, s * 0.26}, {s * 0.56, s * 0.52}, {s * 0.44, s * 0.52}});
    Fill(cr, Hex(0xE8473C));
    Poly(cr, {{s * 0.5, s * 0.78}, {s * 0.56, s * 0.52}, {s * 0.44, s * 0.52}});
    Fill(cr, Hex(0x55506A));
    Circle(cr, s * 0.5, s * 0.52, s * 0.03);
    Fill(cr, Ink);
}

// Both wings meet at (0.5, 0.58) and go first; the body, neck and tail then cover their lower
// edges.
void Crane(cairo_t* cr, double s) {
    Poly(cr, {{s * 0.12, s * 0.5}, {s * 0.5, s * 0.58}, {s * 0.35, s * 0.2}});
    FillStroke(cr, Hex(0xFF9FB8), Ink, s * 0.01);
    Poly(cr, {{s * 0.88, s * 0.5}, {s * 0.5, s * 0.58}, {s * 0.68, s * 0.18}});
    FillStroke(cr, Hex(0xFF7FA0), Ink, s * 0.01);
    Poly(cr, {{s * 0.3, s * 0.58}, {s * 0.7, s * 0.58}, {s * 0.5, s * 0.78}});
    FillStroke(cr, Hex(0xFFC2D1), Ink, s * 0.01);
    Poly(cr, {{s * 0.7, s * 0.58}, {s * 0.86, s * 0.3}, {s * 0.9, s * 0.34}, {s * 0.76, s * 0.6}});
    FillStroke(cr, Hex(0xFF9FB8), Ink, s * 0.01);
    Poly(cr, {{s * 0.3, s * 0.58}, {s * 0.12, s * 0.7}, {s * 0.26, s * 0.64}});
    FillStroke(cr, Hex(0xFF9FB8), Ink, s * 0.01);
}

void SnowGlobe(cairo_t* cr, double s) {
    Poly(cr, {{s * 0.26, s * 0.9}, {s * 0.74, s * 0.9}, {s * 0.68, s * 0.74}, {s * 0.32, s * 0.74}});
    FillStroke(cr, Hex(0xA8744A), Ink, s * 0.014);
    // The glass reaches down to 0.76, past the top of the base at 0.74, so the globe sits in the
    // base. At 0.9 opacity it lets a little of the base show through.
    Circle(cr, s * 0.5, s * 0.44, s * 0.32);
    FillStroke(cr, Hex(0xCDEBFA, 0.9), Ink, s * 0.014);
    cairo_move_to(cr, s * 0.22, s * 0.6);
    cairo_curve_to(cr, s * 0.4, s * 0.54, s * 0.6, s * 0.54, s * 0.78, s * 0.6);
    cairo_line_to(cr, s * 0.7, s * 0.72);
    cairo_line_to(cr, s * 0.3, s * 0.72);
    Fill(cr, Hex(0xFFFFFF));
    Poly(cr, {{s * 0.5, s * 0.26}, {s * 0.6, s * 0.56}, {s * 0.4, s * 0.56}});
    Fill(cr, Hex(0x3F9E5A));
    // The vector type is spelled out because a range-for cannot deduce an element type from nested
    // braces.
    for (auto [x, y] : std::vector<std::pair<double, double>>{
             {0.32, 0.32}, {0.66, 0.28}, {0.58, 0.4}, {0.36, 0.46}, {0.7, 0.48}, {0.45, 0.22}}) {
        Circle(cr, s * x, s * y, s * 0.015);
        Fill(cr, Hex(0xFFFFFF));
    }
    Circle(cr, s * 0.38, s * 0.26, s * 0.06);
    Fill(cr, Hex(0xFFFFFF, 0.35));
}

void PocketWatch(cairo_t* cr, double s) {
    Circle(cr, s * 0.5, s * 0.16, s * 0.05);
    Stroke(cr, Hex(0xC99A1E), s * 0.02);
    Circle(cr, s * 0.5, s * 0.55, s * 0.34);
    FillStroke(cr, Hex(0xE3B341), Ink, s * 0.016);
    Circle(cr, s * 0.5, s * 0.55, s * 0.28);
    FillStroke(cr, Hex(0xFFFBEF), Ink, s * 0.01);
    // Twelve marks at steps of 30 degrees, from radius 0.24 to 0.27 on a dial of radius 0.28. They
    // collect in one path and are stroked once after the loop.
    for (int i = 0; i < 12; ++i) {
        double a = i * Pi / 6;
        Line(cr, s * (0.5 + 0.24 * std::cos(a)), s * (0.55 + 0.24 * std::sin(a)),
             s * (0.5 + 0.27 * std::cos(a)), s * (0.55 + 0.27 * std::sin(a)));
    }
    Stroke(cr, Ink, s * 0.01);
    Line(cr, s * 0.5, s * 0.55, s * 0.5, s * 0.36);
    Line(cr, s * 0.5, s * 0.55, s * 0.63, s * 0.6);
    Stroke(cr, Ink, s * 0.018);
    // The crown is painted last to cover the place where the ring, ending at 0.21, meets the top
    // of the case.
    cairo_rectangle(cr, s * 0.46, s * 0.19, s * 0.08, s * 0.04);
    Fill(cr, Hex(0xC99A1E));
}

void Kite(cairo_t* cr, double s) {
    Poly(cr, {{s * 0.5, s * 0.08}, {s * 0.78, s * 0.36}, {s * 0.5, s * 0.7}, {s * 0.22, s * 0.36}});
    FillStroke(cr, Hex(0xFFD35A), Ink, s * 0.014);
    // Two quarters are painted over the yellow kite, upper right and lower left, which leaves the
    // other two yellow.
    Poly(cr, {{s * 0.5, s * 0.08}, {s * 0.78, s * 0.36}, {s * 0.5, s * 0.36}});
    Fill(cr, Hex(0xE8473C));
    Poly(cr, {{s * 0.5, s * 0.7}, {s * 0.22, s * 0.36}, {s * 0.5, s * 0.36}});
    Fill(cr, Hex(0x4AA8E8));
    // The cross spars come after the quarters, whose fills would otherwise cover half of each
    // line.
    Line(cr, s * 0.5, s * 0.08, s * 0.5, s * 0.7);
    Line(cr, s * 0.22, s * 0.36, s * 0.78, s * 0.36);
    Stroke(cr, Ink, s * 0.008);
    cairo_move_to(cr, s * 0.5, s * 0.7);
    cairo_curve_to(cr, s * 0.4, s * 0.8, s * 0.6, s * 0.84, s * 0.46, s * 0.94);
    Stroke(cr, Ink, s * 0.01);
    for (double y : {0.78, 0.86}) {
        Poly(cr, {{s * 0.46, s * y}, {s * 0.54, s * (y - 0.03)}, {s * 0.54, s * (y + 0.03)}});
        Fill(cr, Hex(0xFF6F91));
    }
}

void Sailboat(cairo_t* cr, double s) {
    cairo_rectangle(cr, s * 0.06, s * 0.76, s * 0.88, s * 0.16);
    Fill(cr, Hex(0x4AA8E8));
    Poly(cr, {{s * 0.18, s * 0.7}, {s * 0.82, s * 0.7}, {s * 0.7, s * 0.82}, {s * 0.3, s * 0.82}});
    FillStroke(cr, Hex(0xA8744A), Ink, s * 0.014);
    Line(cr, s * 0.5, s * 0.7, s * 0.5, s * 0.12);
    Stroke(cr, Ink, s * 0.018);
    // The sails start 0.02 to either side of the mast's centre. The mast is 0.018 wide and the
    // sail outlines 0.012, so the mast stays visible between them.
    Poly(cr, {{s * 0.52, s * 0.14}, {s * 0.8, s * 0.64}, {s * 0.52, s * 0.64}});
    FillStroke(cr, Hex(0xFFFFFF), Ink, s * 0.012);
    Poly(cr, {{s * 0.48, s * 0.24}, {s * 0.48, s * 0.64}, {s * 0.26, s * 0.64}});
    FillStroke(cr, Hex(0xFFE680), Ink, s * 0.012);
}

void Windmill(cairo_t* cr, double s) {
    Poly(cr, {{s * 0.36, s * 0.92}, {s * 0.64, s * 0.92}, {s * 0.58, s * 0.4}, {s * 0.42, s * 0.4}});
    FillStroke(cr, Hex(0xE9DCC2), Ink, s * 0.014);
    RoundRect(cr, s * 0.46, s * 0.78, s * 0.08, s * 0.14, s * 0.03);
    Fill(cr, Hex(0xA8744A));
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, s * 0.5, s * 0.38);
        // The quarter turn per blade starts at 45 degrees, so the sails form an X. Each blade
        // begins 0.04 from the axle, the radius of the hub that is painted over the middle.
        cairo_rotate(cr, Pi / 4 + i * Pi / 2);
        cairo_rectangle(cr, -s * 0.05, -s * 0.34, s * 0.1, s * 0.3);
        cairo_restore(cr);
        FillStroke(cr, Hex(0xFFFFFF), Ink, s * 0.01);
    }
    Circle(cr, s * 0.5, s * 0.38, s * 0.04);
    Fill(cr, Ink);
}

void TreasureChest(cairo_t* cr, double s) {
    Circle(cr, s * 0.4, s * 0.42, s * 0.05);
    Circle(cr, s * 0.55, s * 0.38, s * 0.05);
    Circle(cr, s * 0.62, s * 0.44, s * 0.04);
    Fill(cr, Hex(0xFFD35A));
    RoundRect(cr, s * 0.16, s * 0.46, s * 0.68, s * 0.4, s * 0.04);
    FillStroke(cr, Hex(0xA8643A), Ink, s * 0.014);
    Poly(cr, {{s * 0.16, s * 0.46}, {s * 0.22, s * 0.26}, {s * 0.78, s * 0.26}, {s * 0.84, s * 0.46}});
    FillStroke(cr, Hex(0xC0794A), Ink, s * 0.014);
    cairo_rectangle(cr, s * 0.16, s * 0.56, s * 0.68, s * 0.05);
    Fill(cr, Hex(0xE3B341));
    RoundRect(cr, s * 0.44, s * 0.5, s * 0.12, s * 0.14, s * 0.02);
    FillStroke(cr, Hex(0xE3B341), Ink, s * 0.01);
}

void Telescope(cairo_t* cr, double s) {
    cairo_save(cr);
    cairo_translate(cr, s * 0.5, s * 0.42);
    // A negative angle turns counter-clockwise here because y grows downwards, so the wide right
    // end points up by about 26 degrees. Painting inside the transform is harmless this time: a
    // rotation leaves the pen round.
    cairo_rotate(cr, -0.45);
    RoundRect(cr, -s * 0.38, -s * 0.07, s * 0.3, s * 0.14, s * 0.02);
    FillStroke(cr, Hex(0x4A5BA8), Ink, s * 0.012);
    RoundRect(cr, -s * 0.1, -s * 0.09, s * 0.3, s * 0.18, s * 0.02);
    FillStroke(cr, Hex(0x5C6FC8), Ink, s * 0.012);
    RoundRect(cr, s * 0.2, -s * 0.11, s * 0.18, s * 0.22, s * 0.02);
    FillStroke(cr, Hex(0xE3B341), Ink, s * 0.012);
    // The tripod and the star need upright coordinates, so the rotation ends before them.
    cairo_restore(cr);
    Line(cr, s * 0.5, s * 0.46, s * 0.3, s * 0.9);
    Line(cr, s * 0.5, s * 0.46, s * 0.7, s * 0.9);
    Line(cr, s * 0.5, s * 0.46, s * 0.5, s * 0.92);
    Stroke(cr, Hex(0x7A5232), s * 0.022);
    Star(cr, s * 0.82, s * 0.14, s * 0.06, s * 0.025, 5);
    Fill(cr, Hex(0xFFD35A));
}

void Lantern(cairo_t* cr, double s) {
    // With y downwards, the angles from Pi to 2 Pi make the upper half of the circle. No new
    // sub-path is needed because the path is still empty at this point.
    cairo_arc(cr, s * 0.5, s * 0.14, s * 0.07, Pi, 2 * Pi);
    Stroke(cr, Ink, s * 0.018);
    Poly(cr, {{s * 0.34, s * 0.26}, {s * 0.66, s * 0.26}, {s * 0.58, s * 0.16}, {s * 0.42, s * 0.16}});
    FillStroke(cr, Hex(0x55506A), Ink, s * 0.012);
    RoundRect(cr, s * 0.32, s * 0.26, s * 0.36, s * 0.5, s * 0.04);
    FillStroke(cr, Hex(0xFFE9A0), Ink, s * 0.014);
    Circle(cr, s * 0.5, s * 0.5, s * 0.1);
    Fill(cr, Hex(0xFFB347));
    // The outer two bars lie exactly on the side edges of the glass, at 0.32 and 0.68. All three
    // are gathered before the single Stroke below.
    for (double x : {0.32, 0.5, 0.68}) Line(cr, s * x, s * 0.26, s * x, s * 0.76);
    Stroke(cr, Hex(0x55506A), s * 0.014);
    cairo_rectangle(cr, s * 0.3, s * 0.76, s * 0.4, s * 0.07);
    FillStroke(cr, Hex(0x55506A), Ink, s * 0.012);
}

void Globe(cairo_t* cr, double s) {
    // The stand's arc runs from 36 to 189 degrees, that is from the lower right through the bottom
    // to the left. Its radius of 0.36 leaves a gap around the sphere of 0.3.
    cairo_arc(cr, s * 0.5, s * 0.44, s * 0.36, Pi * 0.2, Pi * 1.05);
    Stroke(cr, Hex(0xC99A1E), s * 0.025);
    Circle(cr, s * 0.5, s * 0.44, s * 0.3);
    FillStroke(cr, Hex(0x4AA8E8), Ink, s * 0.014);
    cairo_move_to(cr, s * 0.32, s * 0.28);
    cairo_curve_to(cr, s * 0.46, s * 0.24, s * 0.5, s * 0.4, s * 0.4, s * 0.5);
    cairo_curve_to(cr, s * 0.3, s * 0.5, s * 0.26, s * 0.36, s * 0.32, s * 0.28);
    Fill(cr, Hex(0x7BC86A));
    cairo_move_to(cr, s * 0.58, s * 0.46);
    cairo_curve_to(cr, s * 0.72, s * 0.42, s * 0.76, s * 0.58, s * 0.62, s * 0.66);
    cairo_curve_to(cr, s * 0.54, s * 0.62, s * 0.52, s * 0.5, s * 0.58, s * 0.46);
    Fill(cr, Hex(0x7BC86A));
    // The post starts at 0.8, the lowest point of the arc (0.44 + 0.36), and ends inside the base,
    // which begins at 0.86.
    Line(cr, s * 0.5, s * 0.8, s * 0.5, s * 0.88);
    Stroke(cr, Hex(0xC99A1E), s * 0.03);
    RoundRect(cr, s * 0.34, s * 0.86, s * 0.32, s * 0.06, s * 0.02);
    Fill(cr, Hex(0xC99A1E));
}

void Carousel(cairo_t* cr, double s) {
    Poly(cr, {{s * 0.12, s * 0.34}, {s * 0.5, s * 0.1}, {s * 0.88, s * 0.34}});
    FillStroke(cr, Hex(0xFF6F91), Ink, s * 0.014);
    // The roof's edge is 0.76 wide, or four steps of 0.19. A white wedge fills the first half of
    // each step: for i = 1 it runs from 0.31 to 0.405. The wedges meet at the tip of the roof.
    for (int i = 0; i < 4; ++i) {
        Poly(cr, {{s * (0.12 + i * 0.19), s * 0.34}, {s * 0.5, s * 0.1}, {s * (0.215 + i * 0.19), s * 0.34}});
        Fill(cr, Hex(0xFFFFFF, 0.6));
    }
    Circle(cr, s * 0.5, s * 0.09, s * 0.03);
    Fill(cr, Hex(0xFFD35A));
    for (double x : {0.24, 0.5, 0.76}) Line(cr, s * x, s * 0.34, s * x, s * 0.8);
    Stroke(cr, Hex(0xE3B341), s * 0.016);
    // The horses are painted after the poles so that they cover them. The middle pole carries
    // none, and both heads are on the right.
    for (double x : {0.24, 0.76}) {
        RoundRect(cr, s * (x - 0.09), s * 0.52, s * 0.18, s * 0.1, s * 0.04);
        FillStroke(cr, Hex(0xFFFFFF), Ink, s * 0.01);
        Circle(cr, s * (x + 0.08), s * 0.5, s * 0.04);
        FillStroke(cr, Hex(0xFFFFFF), Ink, s * 0.01);
    }
    RoundRect(cr, s * 0.1, s * 0.8, s * 0.8, s * 0.08, s * 0.03);
    FillStroke(cr, Hex(0x9B7BEA), Ink, s * 0.014);
}

void Violin(cairo_t* cr, double s) {
    cairo_save(cr);
    cairo_translate(cr, s * 0.5, s * 0.5);
    cairo_rotate(cr, 0.35);
    // The right side is traced downwards and the left side upwards with the signs of x reversed,
    // so the two halves match. Any change to one side has to be mirrored in the other.
    cairo_move_to(cr, 0, -s * 0.22);
    cairo_curve_to(cr, s * 0.2, -s * 0.24, s * 0.14, -s * 0.06, s * 0.1, 0);
    cairo_curve_to(cr, s * 0.22, s * 0.06, s * 0.22, s * 0.3, 0, s * 0.3);
    cairo_curve_to(cr, -s * 0.22, s * 0.3, -s * 0.22, s * 0.06, -s * 0.1, 0);
    cairo_curve_to(cr, -s * 0.14, -s * 0.06, -s * 0.2, -s * 0.24, 0, -s * 0.22);
    FillStroke(cr, Hex(0xC0602A), Ink, s * 0.012);
    cairo_rectangle(cr, -s * 0.025, -s * 0.44, s * 0.05, s * 0.5);
    Fill(cr, Hex(0x2A2A40));
    Circle(cr, 0, -s * 0.45, s * 0.035);
    Fill(cr, Hex(0x7A3E1A));
    for (double x : {-0.01, 0.01}) Line(cr, s * x, -s * 0.42, s * x, s * 0.22);
    Stroke(cr, Hex(0xE9DCC2), s * 0.005);
    cairo_restore(cr);
    // The bow is drawn after the restore, in upright coordinates, so changing the violin's tilt
    // does not move it.
    Line(cr, s * 0.12, s * 0.3, s * 0.84, s * 0.72);
    Stroke(cr, Hex(0x7A5232), s * 0.012);
}

void RockingHorse(cairo_t* cr, double s) {
    cairo_move_to(cr, s * 0.12, s * 0.8);
    cairo_curve_to(cr, s * 0.35, s * 0.92, s * 0.65, s * 0.92, s * 0.88, s * 0.8);
    Stroke(cr, Hex(0xA8643A), s * 0.04);
    // The legs start at 0.56, inside the body that spans 0.44 to 0.6, and are painted before it so
    // that their upper ends are hidden.
    for (auto [x0, x1] : std::vector<std::pair<double, double>>{{0.3, 0.26}, {0.66, 0.7}}) {
        Line(cr, s * x0, s * 0.56, s * x1, s * 0.85);
    }
    Stroke(cr, Hex(0xE9DCC2), s * 0.035);
    RoundRect(cr, s * 0.26, s * 0.44, s * 0.44, s * 0.16, s * 0.07);
    FillStroke(cr, Hex(0xE9DCC2), Ink, s * 0.012);
    Poly(cr, {{s * 0.62, s * 0.48},
              {s * 0.7, s * 0.24},
              {s * 0.84, s * 0.28},
              {s * 0.82, s * 0.36},
              {s * 0.72, s * 0.5}});
    FillStroke(cr, Hex(0xE9DCC2), Ink, s * 0.012);
    cairo_move_to(cr, s * 0.66, s * 0.24);
    cairo_curve_to(cr, s * 0.58, s * 0.3, s * 0.6, s * 0.4, s * 0.62, s * 0.46);
    Stroke(cr, Hex(0xE8473C), s * 0.03);
    cairo_move_to(cr, s * 0.26, s * 0.48);
    cairo_curve_to(cr, s * 0.16, s * 0.5, s * 0.14, s * 0.6, s * 0.16, s * 0.66);
    Stroke(cr, Hex(0xE8473C), s * 0.025);
    RoundRect(cr, s * 0.4, s * 0.42, s * 0.14, s * 0.08, s * 0.02);
    Fill(cr, Hex(0x4AA8E8));
    Circle(cr, s * 0.76, s * 0.3, s * 0.012);
    Fill(cr, Ink);
}

void Hourglass(cairo_t* cr, double s) {
    for (double y : {0.12, 0.82}) {
        RoundRect(cr, s * 0.24, s * y, s * 0.52, s * 0.07, s * 0.02);
        FillStroke(cr, Hex(0xA8643A), Ink, s * 0.012);
    }
    // The glass fits exactly between the two frame bars, from 0.19 to 0.82, and narrows to 0.04 at
    // the neck. It is a single closed outline, so the two bulbs are open to each other.
    cairo_move_to(cr, s * 0.3, s * 0.19);
    cairo_curve_to(cr, s * 0.3, s * 0.4, s * 0.46, s * 0.44, s * 0.48, s * 0.5);
    cairo_curve_to(cr, s * 0.46, s * 0.56, s * 0.3, s * 0.6, s * 0.3, s * 0.82);
    cairo_line_to(cr, s * 0.7, s * 0.82);
    cairo_curve_to(cr, s * 0.7, s * 0.6, s * 0.54, s * 0.56, s * 0.52, s * 0.5);
    cairo_curve_to(cr, s * 0.54, s * 0.44, s * 0.7, s * 0.4, s * 0.7, s * 0.19);
    cairo_close_path(cr);
    FillStroke(cr, Hex(0xDDF2FF, 0.9), Ink, s * 0.012);
    Poly(cr, {{s * 0.36, s * 0.3}, {s * 0.64, s * 0.3}, {s * 0.5, s * 0.46}});
    Fill(cr, Hex(0xE3B341));
    Poly(cr, {{s * 0.34, s * 0.8}, {s * 0.66, s * 0.8}, {s * 0.5, s * 0.64}});
    Fill(cr, Hex(0xE3B341));
    // The falling sand ends at 0.66, just inside the lower heap whose tip is at 0.64, so the
    // stream visibly reaches it.
    Line(cr, s * 0.5, s * 0.5, s * 0.5, s * 0.66);
    Stroke(cr, Hex(0xE3B341), s * 0.008);
}

// In the order of the collection table: number n draws collection n.
const Picture Pictures[] = {Lighthouse, Balloon,  Teapot,        Camera,       MusicBox,
                            Compass,    Crane,    SnowGlobe,     PocketWatch,  Kite,
                            Sailboat,   Windmill, TreasureChest, Telescope,    Lantern,
                            Globe,      Carousel, Violin,        RockingHorse, Hourglass};

// The two tables are read with the same index and form top and bottom pairs, so they must keep the
// same length. The drawing loop takes i % 5, which has to follow if a pair is added.
const unsigned CardTops[] = {0xCDEBFA, 0xFFE3D6, 0xE4F6EC, 0xEDE7FF, 0xFFEAF2};
const unsigned CardBottoms[] = {0x9CD3F2, 0xFFC2A8, 0xB9E6CB, 0xCDBFFF, 0xFFC9DC};

// Keyframed clips of a box's parts: "Loop" bobs and breathes, "Open" lifts and turns the lid away while the
// glow grows.
void WriteBoxClips(const std::string& file) {
    // Each key is a time followed by its values: two for scale and position, one for alpha and
    // rotation. In this JSON library a braced list becomes an object when its items are all pairs
    // starting with a string, otherwise an array. The number lists therefore stay arrays, while
    // the name and value pairs become objects.
    nlohmann::json clips = {
        {"Loop",
         {{"length", 1.2},
          {"tracks",
           {{{"part", "Body"}, {"property", "scale"}, {"keys", {{0, 1, 1}, {0.6, 1.05, 0.95}, {1.2, 1, 1}}}},
            {{"part", "Lid"}, {"property", "position"}, {"keys", {{0, 0, 90}, {0.6, 0, 80}, {1.2, 0, 90}}}},
            {{"part", "Glow"}, {"property", "alpha"}, {"keys", {{0, 0.3}, {0.6, 0.6}, {1.2, 0.3}}}},
            {{"part", "Glow"}, {"property", "rotation"}, {"keys", {{0, 0}, {1.2, -12}}}}}}}},
        {"Open",
         {{"length", 1.0},
          {"tracks",
           {{{"part", "Lid"},
             {"property", "position"},
             {"keys", {{0, 0, 90}, {0.15, 0, 70}, {0.5, 60, 260}}}},
            {{"part", "Lid"}, {"property", "rotation"}, {"keys", {{0, 0}, {0.15, 0}, {0.5, -35}}}},
            {{"part", "Lid"}, {"property", "alpha"}, {"keys", {{0, 1}, {0.5, 1}, {0.8, 0}}}},
            {{"part", "Body"},
             {"property", "scale"},
             {"keys", {{0, 1, 1}, {0.15, 1.1, 0.85}, {0.35, 0.95, 1.08}, {0.6, 1, 1}}}},
            {{"part", "Glow"},
             {"property", "scale"},
             {"keys", {{0, 0.6, 0.6}, {0.4, 1.4, 1.4}, {1.0, 1.6, 1.6}}}},
            {{"part", "Glow"}, {"property", "alpha"}, {"keys", {{0, 0.3}, {0.4, 1}, {1.0, 0.9}}}}}}}}};
    // The part names here must match those used in the tracks above. The library's default object
    // type sorts its keys, so the same clips give the same text on each run.
    nlohmann::json data = {{"parts", {"Glow", "Body", "Lid"}}, {"clips", clips}};
    std::ofstream(file) << data.dump(1) << "\n";
}

}  // namespace

ARTGEN_SET(Complete) {
    // This has to be a copy. OutDir() returns a reference to a string that is reassigned further
    // down, and the old value is needed both to build that path and to put it back at the end.
    const std::string out = OutDir();
    // The clips go beside the sprite folder: data/sprites gives data/skeletal. The result depends
    // on the path having no slash at its end, since data/sprites/ would give
    // data/sprites/skeletal.
    const std::string skeletal = (std::filesystem::path(out).parent_path() / "skeletal").string();
    // An output stream creates files but not folders, so this comes before the clips are written.
    // It is no error when the folder already exists.
    std::filesystem::create_directories(skeletal);
    // Both boxes get identical clips, which works because the tracks name parts and not sprites.
    WriteBoxClips(skeletal + "/giftbox.json");
    WriteBoxClips(skeletal + "/collectionbox.json");

    // Shipped under their names at the root: the level-complete popup and the collection table name them.
    Draw(360, 360, "img_collection_box", [](cairo_t* cr) {
        ChestBody(cr, 360, 360, 150);
        cairo_save(cr);
        // The lid is drawn for a height of 150, so its lower edge is at 142.5. Moved down by 20 it
        // ends at 162.5 and overlaps the body, which starts at 150, by 12.5 pixels.
        cairo_translate(cr, 0, 20);
        ChestLid(cr, 360, 150);
        cairo_restore(cr);
    });
    // The bound must equal the number of entries in Pictures, since i indexes that table directly.
    // The card colours repeat after five, so pictures 0, 5, 10 and 15 share a background.
    for (int i = 0; i < 20; ++i) {
        Draw(400, 400, "img_collection_" + std::to_string(i), [i](cairo_t* cr) {
            PictureCard(cr, 400, Hex(CardTops[i % 5]), Hex(CardBottoms[i % 5]));
            Pictures[i](cr, 400);
        });
    }

    // From here on the sprites go to the reward subfolder, so a Draw moved across this line
    // changes where its file ends up.
    OutDir() = out + "/reward";
    std::filesystem::create_directories(OutDir());
    Draw(1080, 900, "img_caiqi", [](cairo_t* cr) {
        const unsigned colors[] = {0xFF6F91, 0xFFD35A, 0x4AA8E8, 0x7BC86A, 0x9B7BEA, 0xFF9F43};
        // The fixed seed makes the confetti the same on each run, so the sprite does not change
        // unless the code does.
        unsigned seed = 7;
        auto next = [&seed] {
            // The multiplication is meant to overflow: unsigned arithmetic wraps, which is part of
            // the generator. The low 8 bits are dropped because they repeat quickly. From seed 7
            // the first result is 27733 / 65535, about 0.423, which puts the first piece at x 457.
            seed = seed * 1103515245u + 12345u;
            return static_cast<double>((seed >> 8) & 0xFFFF) / 65535.0;
        };
        for (int i = 0; i < 140; ++i) {
            // Multiplying two random factors crowds the pieces towards the top. With both at 0.5,
            // y is 900 * 0.5 * 0.65 = 292.5.
            double x = next() * 1080, y = next() * 900 * (0.3 + 0.7 * next());
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, next() * Pi);
            // Both sizes are taken before the shape is chosen, so a circle uses up as many random
            // numbers as a rectangle, and changing the choice of shape does not move the later
            // pieces.
            double w = 10 + next() * 18, h = 6 + next() * 10;
            // The shape repeats every 3 pieces and the colour every 6, so circles get just the
            // colours at index 0 and 3.
            if (i % 3 == 0)
                Circle(cr, 0, 0, h * 0.7);
            else
                cairo_rectangle(cr, -w / 2, -h / 2, w, h);
            cairo_restore(cr);
            // Lower pieces are fainter. Since y is at most 900, the opacity never falls below 1 -
            // 900 / 1100, about 0.18.
            Fill(cr, Hex(colors[i % 6], 1 - y / 1100));
        }
    });
    Draw(860, 190, "img_title_band", [](cairo_t* cr) {
        // The ribbon tails are mirrored about x 430 and painted first. The right one starts at
        // 730, under the band that ends at 770, so the band hides the inner edges.
        for (int s : {-1, 1}) {
            cairo_save(cr);
            cairo_translate(cr, 430, 0);
            cairo_scale(cr, s, 1);
            Poly(cr, {{300, 60}, {425, 60}, {390, 115}, {425, 170}, {300, 170}});
            cairo_restore(cr);
            Fill(cr, Hex(0xE3A92E));
        }
        RoundRect(cr, 90, 30, 680, 130, 30);
        VerticalGradient(cr, 30, 160, {{0, Hex(0xFFE89A)}, {1, Hex(0xFFC94A)}});
        // The gradient is the current source and the path is still needed for the outline, so
        // neither Fill nor FillStroke would do here.
        cairo_fill_preserve(cr);
        Stroke(cr, Hex(0xD99A1E), 6);
    });
    Draw(
        640, 56, "img_progress_bg",
        [](cairo_t* cr) {
            // The radius is half the height, which makes round ends. Inset 2 plus radius 26 is 28,
            // the value given to Border on all sides, so the curves stay inside the border.
            // Changing the radius means changing both.
            RoundRect(cr, 2, 2, 636, 52, 26);
            FillStroke(cr, Hex(0x2F2450, 0.55), Hex(0xFFFFFF, 0.8), 4);
        },
        Border(28, 28, 28, 28));
    Draw(
        640, 56, "img_progress_bar",
        [](cairo_t* cr) {
            // The bar is inset by 4 and not by 2, so it sits inside the rim of the background.
            // Inset plus radius is again 28, which keeps the two borders equal.
            RoundRect(cr, 4, 4, 632, 48, 24);
            VerticalGradient(cr, 4, 52, {{0, Hex(0xFFE27A)}, {1, Hex(0xFF9F2E)}});
            cairo_fill(cr);
            RoundRect(cr, 20, 10, 600, 12, 6);
            Fill(cr, Hex(0xFFFFFF, 0.45));
        },
        Border(28, 28, 28, 28));
    Draw(120, 64, "img_badge_add", [](cairo_t* cr) {
        RoundRect(cr, 3, 3, 114, 58, 29);
        FillStroke(cr, Hex(0x52C46A), Hex(0xFFFFFF), 4);
    });
    Draw(170, 170, "img_gift_box_shadow", [](cairo_t* cr) {
        // The circle of radius 70 becomes 17.5 high and covers y 132.5 to 167.5. That fits the
        // canvas and lies around the foot of the gift box, which ends at 153.
        cairo_save(cr);
        cairo_translate(cr, 85, 150);
        cairo_scale(cr, 1, 0.25);
        Circle(cr, 0, 0, 70);
        cairo_restore(cr);
        Fill(cr, Hex(0x000000, 0.25));
    });
    Draw(170, 170, "img_gift_box_gray", [](cairo_t* cr) { GiftBox(cr, 170, 170, true); });
    Draw(170, 170, "img_gift_box", [](cairo_t* cr) { GiftBox(cr, 170, 170, false); });
    Draw(360, 300, "img_box_body", [](cairo_t* cr) {
        cairo_save(cr);
        // The gift is drawn 420 high and moved up by 120, which pushes most of the bow off the 300
        // high canvas.
        cairo_translate(cr, 0, -120);
        // The rectangle is given in the moved coordinates, so y 120 to 420 is the whole canvas.
        // cairo_clip also uses up the path, and the restore below ends the clip.
        cairo_rectangle(cr, 0, 120, 360, 300);
        cairo_clip(cr);
        GiftBox(cr, 360, 420, false);
        cairo_restore(cr);
    });
    Draw(400, 150, "img_box_lid", [](cairo_t* cr) {
        RoundRect(cr, 10, 60, 380, 80, 16);
        FillStroke(cr, Hex(0xFF6F91), Hex(0xD94A70), 6);
        cairo_rectangle(cr, 176, 60, 48, 80);
        Fill(cr, Hex(0xFFD35A));
        // The same mirroring as in GiftBox, with the loops starting at y 62, just below the top
        // edge of the lid, so that they appear tied to it.
        for (int s : {-1, 1}) {
            cairo_save(cr);
            cairo_translate(cr, 200, 62);
            cairo_scale(cr, s, 1);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, 40, -70, 120, -30, 20, 0);
            cairo_restore(cr);
            FillStroke(cr, Hex(0xFFD35A), Hex(0xD99A1E), 5);
        }
    });
    Draw(360, 300, "img_cbox_body", [](cairo_t* cr) { ChestBody(cr, 360, 300, 20); });
    Draw(400, 150, "img_cbox_lid", [](cairo_t* cr) { ChestLid(cr, 400, 150); });
    Draw(600, 600, "img_light", [](cairo_t* cr) {
        // Twelve rays start 30 degrees apart and are Pi / 14, about 12.9 degrees, wide, leaving
        // wider gaps between them. They form one path, so a single fill gives them a common
        // gradient.
        for (int i = 0; i < 12; ++i) {
            double a0 = i * Pi / 6, a1 = a0 + Pi / 14;
            cairo_move_to(cr, 300, 300);
            cairo_line_to(cr, 300 + 300 * std::cos(a0), 300 + 300 * std::sin(a0));
            cairo_line_to(cr, 300 + 300 * std::cos(a1), 300 + 300 * std::sin(a1));
            cairo_close_path(cr);
        }
        // The gradient reaches zero opacity at radius 300, where the rays end, so their tips fade
        // out instead of showing an edge. Within radius 20 the first colour simply continues.
        cairo_pattern_t* g = cairo_pattern_create_radial(300, 300, 20, 300, 300, 300);
        Stop(g, 0, Hex(0xFFFFFF, 0.9));
        Stop(g, 1, Hex(0xFFFFFF, 0));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        // The context holds its own reference to the pattern, so this releases just the one made
        // here.
        cairo_pattern_destroy(g);
    });
    Draw(320, 320, "img_stage_coin", [](cairo_t* cr) {
        // The darker disc lies 12 pixels below the face and shows as a crescent at the bottom,
        // which gives the coin its thickness.
        Circle(cr, 160, 166, 140);
        Fill(cr, Hex(0xD9861E));
        Circle(cr, 160, 154, 140);
        // The gradient runs from 14 to 294, the exact top and bottom of the face; moving the
        // circle means moving these too.
        VerticalGradient(cr, 14, 294, {{0, Hex(0xFFE68A)}, {1, Hex(0xFFB52E)}});
        cairo_fill(cr);
        Circle(cr, 160, 154, 104);
        Stroke(cr, Hex(0xE89A1E), 10);
        Star(cr, 160, 154, 70, 30, 5);
        Fill(cr, Hex(0xFFF3C0));
    });
    // The number of colours must match the bound of the loop below, which indexes the table
    // directly.
    const unsigned cellColors[] = {0x4AA8E8, 0x52C46A, 0xFF9F2E, 0x9B7BEA, 0xFF6F91};
    for (int i = 0; i < 5; ++i)
        Draw(150, 110, "img_reward_cell_" + std::to_string(i), [c = cellColors[i]](cairo_t* cr) {
            RoundRect(cr, 4, 4, 142, 102, 18);
            FillStroke(cr, Hex(c), Hex(0xFFFFFF), 5);
        });
    Draw(150, 110, "img_reward_cell_gray", [](cairo_t* cr) {
        RoundRect(cr, 4, 4, 142, 102, 18);
        Fill(cr, Hex(0x2F2450, 0.55));
    });
    Draw(
        780, 130, "img_reward_bar",
        [](cairo_t* cr) {
            // Inset 3 plus radius 30 is 33, so the border of 40 takes in the round corners with
            // room to spare.
            RoundRect(cr, 3, 3, 774, 124, 30);
            FillStroke(cr, Hex(0x2F2450, 0.7), Hex(0xFFD35A), 6);
        },
        Border(40, 40, 40, 40));
    Draw(60, 150, "img_reward_marker", [](cairo_t* cr) {
        // The tip touches the lower edge of the canvas at its middle, x 30. The bar is painted
        // afterwards and ends at 114, two pixels into the arrow head, so the parts join.
        Poly(cr, {{30, 150}, {6, 112}, {54, 112}});
        FillStroke(cr, Hex(0xFFFFFF), Ink, 4);
        RoundRect(cr, 22, 4, 16, 110, 8);
        FillStroke(cr, Hex(0xFFFFFF), Ink, 4);
    });
    Draw(64, 64, "fx_star", [](cairo_t* cr) {
        // With four points the vertices are 45 degrees apart, and the tips point straight up,
        // right, down and left.
        Star(cr, 32, 32, 30, 10, 4);
        Fill(cr, Hex(0xFFFFFF));
    });
    Draw(64, 64, "fx_firework", [](cairo_t* cr) {
        // The outer radius equals that of the circle filled below, so the glow reaches zero
        // exactly at its edge. The middle stop keeps the core bright out to radius 2 + 0.35 * 28 =
        // 11.8.
        cairo_pattern_t* g = cairo_pattern_create_radial(32, 32, 2, 32, 32, 30);
        Stop(g, 0, Hex(0xFFFFFF));
        Stop(g, 0.35, Hex(0xFFFFFF, 0.9));
        Stop(g, 1, Hex(0xFFFFFF, 0));
        cairo_set_source(cr, g);
        Circle(cr, 32, 32, 30);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    });
    Draw(
        290, 290, "img_album_cell",
        [](cairo_t* cr) {
            // Inset 4 is half the stroke width, so the outline just reaches the edge of the
            // canvas. Inset and radius make 40, within the border of 44.
            RoundRect(cr, 4, 4, 282, 282, 36);
            FillStroke(cr, Hex(0xFFFFFF), Hex(0xD8CCFF), 8);
        },
        Border(44, 44, 44, 44));
    // The output folder is shared by the sets, which run one after another. Without this, a set
    // running later would write its sprites into the reward folder.
    OutDir() = out;
}
