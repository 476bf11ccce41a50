// tools/picturegen/SceneIndoor.cpp: the two interiors, a still life on a kitchen table and a sweet shop.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Paint.h"
#include "Scenes.h"

namespace picturegen {

namespace {

// Paints two interiors from back to front, so whatever is drawn later hides the edges, seams and
// feet of what came before. The helpers at the top draw one object each, mostly in proportions of
// a single size, while the two scene functions place them at fixed coordinates for this canvas.
// The fill helpers clear the path, so an outline needed twice is built twice. Where objects would
// spill out of a window, jar or frame, a clip is set between cairo_save and cairo_restore. Random
// draws vary colours, sizes and small details, and their order shapes everything that follows.
constexpr double Pi = std::numbers::pi;

// The outline starts in the dip at the top, runs down the right side and returns up the left with
// mirrored control points.
void Apple(cairo_t* cr, double x, double y, double r, Color c) {
    cairo_move_to(cr, x, y - r * 0.7);
    cairo_curve_to(cr, x + r * 0.6, y - r * 1.2, x + r * 1.3, y - r * 0.4, x + r * 0.9, y + r * 0.5);
    cairo_curve_to(cr, x + r * 0.6, y + r * 1.1, x + r * 0.2, y + r, x, y + r * 0.85);
    cairo_curve_to(cr, x - r * 0.2, y + r, x - r * 0.6, y + r * 1.1, x - r * 0.9, y + r * 0.5);
    cairo_curve_to(cr, x - r * 1.3, y - r * 0.4, x - r * 0.6, y - r * 1.2, x, y - r * 0.7);
    cairo_close_path(cr);
    // The gradient centre is moved up and to the left, which puts the highlight there and the dark
    // stop at the lower right.
    FillPattern(cr, Radial(x - r * 0.35, y - r * 0.3, r * 0.1, r * 1.3,
                           {{0, Lighter(c, 0.45)}, {0.6, c}, {1, Darker(c, 0.35)}}));
    cairo_move_to(cr, x, y - r * 0.7);
    cairo_curve_to(cr, x, y - r * 1.0, x + r * 0.1, y - r * 1.2, x + r * 0.2, y - r * 1.3);
    SetColor(cr, Rgb(0x5a3a1a));
    cairo_set_line_width(cr, r * 0.1);
    cairo_stroke(cr);
    Ellipse(cr, x + r * 0.4, y - r * 1.05, r * 0.3, r * 0.13, -0.4);
    FillColor(cr, Rgb(0x5aa03a));
}

void Orange(cairo_t* cr, Rng& rng, double x, double y, double r) {
    Circle(cr, x, y, r);
    FillPattern(cr, Radial(x - r * 0.35, y - r * 0.35, r * 0.1, r * 1.2,
                           {{0, Rgb(0xffc060)}, {0.6, Rgb(0xf88a1a)}, {1, Rgb(0xc05a08)}}));
    for (int i = 0; i < 25; ++i) {
        // The square root spreads the specks evenly over the area; a plain uniform distance would
        // crowd them at the centre. The factor 0.9 keeps them off the rim.
        const double a = rng.Range(0, 2 * Pi), d = std::sqrt(rng.Uniform()) * r * 0.9;
        Circle(cr, x + std::cos(a) * d, y + std::sin(a) * d, r * 0.03);
        FillColor(cr, Color{0.7, 0.35, 0, 0.35});
    }
}

void Grapes(cairo_t* cr, Rng& rng, double x, double y, double r, Color c) {
    for (int row = 0; row < 5; ++row) {
        for (int k = 0; k < 5 - row; ++k) {
            // Centres each row: the four grapes of row 1 sit at -1.5, -0.5, 0.5 and 1.5 steps.
            // Dividing by 2.0 matters, as whole-number division would push odd rows sideways.
            const double gx = x + (k - (4 - row) / 2.0) * r * 1.7 + rng.Range(-2, 2);
            // Rows are 1.5 radii apart, less than a diameter, so each row overlaps the one above
            // and the bunch looks solid.
            const double gy = y + row * r * 1.5;
            Circle(cr, gx, gy, r);
            FillPattern(cr, Radial(gx - r * 0.35, gy - r * 0.35, r * 0.1, r * 1.1,
                                   {{0, Lighter(c, 0.4)}, {1, Darker(c, 0.3)}}));
        }
    }
}

// A glass jar of sweets.
void Jar(cairo_t* cr, Rng& rng, double x, double y, double w, double h, Color lid,
         const std::vector<Color>& sweets) {
    // y is the base of the jar. The clip keeps sweets inside the rounded outline even when their
    // centres fall on its edge.
    cairo_save(cr);
    RoundRect(cr, x - w / 2, y - h, w, h, w * 0.18);
    // The preserving form keeps the outline as the current path, so the next fill can use it for
    // the glass tint.
    cairo_clip_preserve(cr);
    FillColor(cr, Color{0.85, 0.95, 1, 0.35});
    for (int i = 0; i < 70; ++i) {
        // Sweets fill only the lower 80 percent, which leaves clear glass under the lid. The list
        // must not be empty, because Pick takes a remainder by its size.
        const double sx = rng.Range(x - w / 2, x + w / 2), sy = y - rng.Range(0, h * 0.8);
        Circle(cr, sx, sy, w * rng.Range(0.06, 0.09));
        FillColor(cr, rng.Pick(sweets));
    }
    // The shine goes on after the sweets so that it lies over them, yet still inside the clip.
    cairo_rectangle(cr, x - w * 0.35, y - h, w * 0.12, h);
    FillColor(cr, Color{1, 1, 1, 0.35});
    cairo_restore(cr);
    // The outline is rebuilt and stroked only after the clip is gone; otherwise half the line
    // width would be cut away.
    RoundRect(cr, x - w / 2, y - h, w, h, w * 0.18);
    SetColor(cr, Color{1, 1, 1, 0.8});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The lid is 0.2 w high but starts only 0.18 w above the jar, so it overlaps the rim slightly
    // and leaves no gap.
    RoundRect(cr, x - w * 0.42, y - h - w * 0.18, w * 0.84, w * 0.2, w * 0.05);
    FillPattern(cr, Linear(0, y - h - w * 0.18, 0, y - h, {{0, Lighter(lid, 0.3)}, {1, Darker(lid, 0.2)}}));
}

void Lollipop(cairo_t* cr, double x, double y, double r, Color a, Color b) {
    // The stick starts at the centre of the sweet, and the disc painted next hides its upper end.
    cairo_rectangle(cr, x - r * 0.06, y, r * 0.12, r * 2.2);
    FillColor(cr, Rgb(0xf8f4ec));
    Circle(cr, x, y, r);
    FillColor(cr, a);
    cairo_move_to(cr, x, y);
    // The radius grows with t while the angle makes three full turns, so the spiral arms are r / 3
    // apart. The stroke of 0.16 r covers about half of that and leaves even bands of both colours.
    for (double t = 0; t < 1; t += 0.01) {
        const double ang = t * 6 * Pi;
        cairo_line_to(cr, x + std::cos(ang) * r * t, y + std::sin(ang) * r * t);
    }
    SetColor(cr, b);
    cairo_set_line_width(cr, r * 0.16);
    cairo_stroke(cr);
    Circle(cr, x - r * 0.35, y - r * 0.35, r * 0.2);
    FillColor(cr, Color{1, 1, 1, 0.5});
}

void Cupcake(cairo_t* cr, Rng& rng, double x, double y, double s, Color frosting) {
    // y is the base. The cup is 0.9 s wide at the top and 0.7 s at the bottom.
    cairo_move_to(cr, x - s * 0.45, y - s * 0.55);
    cairo_line_to(cr, x + s * 0.45, y - s * 0.55);
    cairo_line_to(cr, x + s * 0.35, y);
    cairo_line_to(cr, x - s * 0.35, y);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0xe8a050));
    // The pleats are 0.12 s apart at the top and 0.1 s at the bottom, so they lean inwards with
    // the sides of the cup.
    for (int k = -3; k <= 3; ++k) {
        cairo_move_to(cr, x + k * s * 0.12, y - s * 0.55);
        cairo_line_to(cr, x + k * s * 0.1, y);
    }
    SetColor(cr, Rgb(0xb87030));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Three ovals with half-widths of 0.5, 0.37 and 0.24 s, painted upwards. They rise by 0.18 s
    // but are 0.28 s high, so they overlap. All use the same gradient line, which shades the
    // frosting as one piece.
    for (int k = 0; k < 3; ++k) {
        Ellipse(cr, x, y - s * (0.6 + k * 0.18), s * (0.5 - k * 0.13), s * 0.14);
        FillPattern(cr,
                    Linear(0, y - s * 1.1, 0, y - s * 0.5, {{0, Lighter(frosting, 0.35)}, {1, frosting}}));
    }
    for (int k = 0; k < 8; ++k) {
        cairo_rectangle(cr, x + rng.Range(-s * 0.4, s * 0.35), y - s * rng.Range(0.6, 0.95), s * 0.06,
                        s * 0.025);
        FillColor(cr, Hsv(rng.Range(0, 360), 0.7, 1));
    }
    Circle(cr, x, y - s * 1.08, s * 0.1);
    FillColor(cr, Rgb(0xe02030));
}

void Donut(cairo_t* cr, Rng& rng, double x, double y, double r, Color icing) {
    Ellipse(cr, x, y, r, r * 0.6);
    FillColor(cr, Rgb(0xd8a060));
    auto icingEdge = Blob(rng, x, y - r * 0.05, r * 0.85, 0.06, 12);
    // Blob gives a round outline; this squashes it to 0.6 around its own centre to match the
    // dough. A point 10 above the centre ends up 6 above it.
    for (Pt& p : icingEdge) p.y = y - r * 0.05 + (p.y - (y - r * 0.05)) * 0.6;
    Smooth(cr, icingEdge, true);
    FillColor(cr, icing);
    Ellipse(cr, x, y - r * 0.05, r * 0.28, r * 0.16);
    FillColor(cr, Rgb(0x8a5a30));
    for (int k = 0; k < 14; ++k) {
        // The distances start outside the hole at 0.28 r and end within the icing, whose mean
        // radius is 0.85 r. Further down, the sine is scaled by 0.6 to follow the flattened ring.
        const double a = rng.Range(0, 2 * Pi), d = rng.Range(r * 0.38, r * 0.75);
        cairo_save(cr);
        cairo_translate(cr, x + std::cos(a) * d, y - r * 0.05 + std::sin(a) * d * 0.6);
        // Half a turn is enough, since the bar looks the same after 180 degrees.
        cairo_rotate(cr, rng.Range(0, Pi));
        cairo_rectangle(cr, -r * 0.07, -r * 0.02, r * 0.14, r * 0.04);
        // Restoring before the fill is fine: cairo stored the path points already transformed, and
        // the path is not part of the saved state.
        cairo_restore(cr);
        FillColor(cr, Hsv(rng.Range(0, 360), 0.6, 1));
    }
}

}  // namespace

// Works from the wall forwards: window and curtains, hanging things and shelves, then the table
// over the foot of the wall, and last the objects on it.
void DrawStillLife(cairo_t* cr, Rng& rng) {
    // Striped wallpaper warmed by the window light.
    cairo_rectangle(cr, 0, 0, Width, 780);
    FillPattern(cr, Linear(0, 0, Width, 780, {{0, Rgb(0xf8e8c8)}, {1, Rgb(0xd8b890)}}));
    for (double x = 0; x < Width; x += 60) {
        cairo_rectangle(cr, x, 0, 22, 780);
        FillColor(cr, Color{0.75, 0.45, 0.35, 0.18});
        // The cast comes first, so every other column starts at 70 instead of 30, half of the 80
        // pixel step. At x + 41 the flowers stand midway between two stripes.
        for (double y = 30 + static_cast<int>(x / 60) % 2 * 40; y < 780; y += 80) {
            Flower(cr, x + 41, y, 9, 5, Rgb(0xd87a6a, 0.6), Rgb(0xf8d080, 0.8), 0.3);
        }
    }
    // The window: sky, a tree outside, curtains.
    cairo_rectangle(cr, 60, 60, 360, 470);
    FillPattern(cr, Linear(0, 60, 0, 530, {{0, Rgb(0x6ab0e8)}, {1, Rgb(0xd8f0f8)}}));
    Cloud(cr, rng, 180, 150, 130, Rgb(0xffffff), Rgb(0xd0e0f0));
    Cloud(cr, rng, 330, 260, 100, Rgb(0xffffff), Rgb(0xd0e0f0));
    // The hills, the tree and their fill extend past the window on purpose, so the clip must hold
    // until the last of them is drawn.
    cairo_save(cr);
    cairo_rectangle(cr, 60, 60, 360, 470);
    cairo_clip(cr);
    auto hills = Hills(rng, 40, 440, 450, 20, 2);
    BelowLine(cr, hills, 540, true);
    FillColor(cr, Rgb(0x7ab85a));
    RoundTree(cr, rng, 330, 520, 240, Rgb(0x4a9a40));
    House(cr, rng, 150, 470, 60, 40, Rgb(0xf8e8d0), Rgb(0xc04a3a), false);
    cairo_restore(cr);
    // The frame is stroked without the clip and straddles the window's edge by 6 pixels on each
    // side, hiding where the view was cut. Rectangle and bars share one stroke.
    cairo_rectangle(cr, 60, 60, 360, 470);
    cairo_move_to(cr, 240, 60);
    cairo_line_to(cr, 240, 530);
    cairo_move_to(cr, 60, 295);
    cairo_line_to(cr, 420, 295);
    SetColor(cr, Rgb(0xf8f4ec));
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    cairo_rectangle(cr, 40, 530, 400, 24);
    FillColor(cr, Rgb(0xf0e8dc));
    // The two curtains differ in x0 and in the second control point: the left one bulges to the
    // right at +90, the right one swings back at -10.
    for (int side = 0; side < 2; ++side) {
        const double x0 = side == 0 ? 20 : 380;
        cairo_move_to(cr, x0, 40);
        cairo_line_to(cr, x0 + 80, 40);
        cairo_curve_to(cr, x0 + 60, 250, x0 + (side == 0 ? 90 : -10), 420, x0 + 70, 600);
        cairo_line_to(cr, x0, 600);
        cairo_close_path(cr);
        FillPattern(
            cr, Linear(x0, 0, x0 + 80, 0, {{0, Rgb(0xc83a4a)}, {0.5, Rgb(0xe85a6a)}, {1, Rgb(0xa82a3a)}}));
    }
    // Painted after the curtains, so the rod covers their straight top edges at y = 40.
    cairo_rectangle(cr, 0, 30, 480, 14);
    FillColor(cr, Rgb(0x8a5a30));
    // A pendant lamp, a hanging basket and a spice shelf.
    cairo_move_to(cr, 660, 0);
    cairo_line_to(cr, 660, 110);
    SetColor(cr, Rgb(0x3a3a3a));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The glow goes first so that the shade and the bulb stand in front of it.
    Glow(cr, 660, 150, 120, Color{1, 0.9, 0.6, 0.5});
    cairo_move_to(cr, 620, 160);
    cairo_curve_to(cr, 625, 120, 695, 120, 700, 160);
    cairo_close_path(cr);
    FillPattern(cr, Linear(620, 0, 700, 0, {{0, Rgb(0x3a8a7a)}, {1, Rgb(0x1a5a4a)}}));
    Circle(cr, 660, 163, 10);
    FillColor(cr, Rgb(0xfff4c0));
    cairo_move_to(cr, 900, 0);
    cairo_line_to(cr, 870, 150);
    cairo_move_to(cr, 900, 0);
    cairo_line_to(cr, 930, 150);
    SetColor(cr, Rgb(0x8a6a4a));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, 860, 150);
    cairo_curve_to(cr, 865, 190, 935, 190, 940, 150);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0xb8864a));
    for (int k = 0; k < 14; ++k) {
        // The sine of k gives an uneven droop between 0 and 60 pixels without using random draws;
        // only the leaf colours come from rng.
        const double lx = 860 + k * 6, ly = 160 + std::abs(std::sin(k * 1.7)) * 60;
        Leaf(cr, lx, ly, 10, 1.2 + k * 0.2, Vary(rng, Rgb(0x4aa048), 10, 0.15));
    }
    cairo_rectangle(cr, 830, 620, 130, 10);
    FillColor(cr, Rgb(0x8a5a30));
    for (int k = 0; k < 3; ++k) {
        // Each jar is built in layers: glass standing on the board at y = 620, the contents inside
        // it, then a lid slightly wider than the glass.
        RoundRect(cr, 840 + k * 40, 565, 30, 55, 5);
        FillColor(cr, Color{0.9, 0.95, 1, 0.6});
        cairo_rectangle(cr, 842 + k * 40, 585, 26, 33);
        FillColor(cr, k == 0 ? Rgb(0xd84a2a) : k == 1 ? Rgb(0xf0c030) : Rgb(0x6a9a3a));
        cairo_rectangle(cr, 838 + k * 40, 558, 34, 9);
        FillColor(cr, Rgb(0x4a3a30));
    }
    // A shelf with books, a clock and a framed picture.
    cairo_rectangle(cr, 500, 330, 440, 18);
    FillColor(cr, Rgb(0x8a5a30));
    // bx walks to the right by each book's random width plus 2. The row ends somewhere between 700
    // and 826; the clock starts at 770 and is painted later, so it covers the end of a wide row.
    double bx = 520;
    for (int i = 0; i < 9; ++i) {
        const double bw = rng.Range(18, 32), bh = rng.Range(80, 130);
        // Subtracting the height from 330 makes books of every size stand on the shelf.
        RoundRect(cr, bx, 330 - bh, bw, bh, 3);
        FillColor(cr, Hsv(rng.Range(0, 360), 0.55, 0.75));
        cairo_rectangle(cr, bx, 330 - bh + 12, bw, 5);
        FillColor(cr, Rgb(0xf0d070));
        bx += bw + 2;
    }
    Circle(cr, 830, 260, 60);
    FillColor(cr, Rgb(0x8a5a30));
    Circle(cr, 830, 260, 50);
    FillColor(cr, Rgb(0xfff8ec));
    // The twelve marks and both hands collect in one path, so the single stroke after them gives
    // all the same width and colour.
    for (int k = 0; k < 12; ++k) {
        const double a = k * Pi / 6;
        cairo_move_to(cr, 830 + std::cos(a) * 40, 260 + std::sin(a) * 40);
        cairo_line_to(cr, 830 + std::cos(a) * 46, 260 + std::sin(a) * 46);
    }
    cairo_move_to(cr, 830, 260);
    cairo_line_to(cr, 830, 228);
    cairo_move_to(cr, 830, 260);
    cairo_line_to(cr, 852, 270);
    SetColor(cr, Rgb(0x2a2a2a));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_rectangle(cr, 560, 420, 260, 190);
    FillColor(cr, Rgb(0xc89a40));
    // Inset by 16 on every side, which leaves the gold rectangle showing as the frame.
    cairo_rectangle(cr, 576, 436, 228, 158);
    FillPattern(cr, Linear(0, 436, 0, 594, {{0, Rgb(0xf8b070)}, {1, Rgb(0x8a5ab0)}}));
    cairo_save(cr);
    cairo_rectangle(cr, 576, 436, 228, 158);
    cairo_clip(cr);
    // The sea line is wider than the picture and filled below its lower edge; the clip trims both.
    auto sea = Hills(rng, 560, 820, 540, 12, 2);
    BelowLine(cr, sea, 600, true);
    FillColor(cr, Rgb(0x3a5a9a));
    Circle(cr, 690, 520, 28);
    FillColor(cr, Rgb(0xfff0a0));
    Boat(cr, 630, 560, 40, Rgb(0x3a2a2a), Rgb(0xf8e8d8), true);
    cairo_restore(cr);
    // A potted plant on the shelf end.
    RoundRect(cr, 900, 270, 50, 60, 6);
    FillColor(cr, Rgb(0xc86a3a));
    for (int k = 0; k < 7; ++k) {
        // Seven leaves fan out from the mouth of the pot, about 60 degrees to each side of
        // straight up. Each ellipse is turned to its own direction, and drawing them after the pot
        // lets them hang over its rim.
        const double a = -Pi / 2 + (k - 3) * 0.35;
        Ellipse(cr, 925 + std::cos(a) * 35, 270 + std::sin(a) * 40, 28, 10, a);
        FillColor(cr, Vary(rng, Rgb(0x3a9a40), 10, 0.15));
    }

    // Table with a checked cloth in perspective.
    cairo_rectangle(cr, 0, 760, Width, Height - 760);
    FillColor(cr, Rgb(0xf8f0e4));
    const double top = 760;
    for (int row = 0; row < 10; ++row) {
        // Row edges follow a square law, so the rows grow towards the viewer: the first is 13.5
        // pixels high and each next one 11 more. The tenth ends at 1390, past the bottom of the
        // canvas. Each y1 equals the next row's y0, so the rows meet exactly.
        const double y0 = top + row * row * 5.5 + row * 8,
                     y1 = top + (row + 1) * (row + 1) * 5.5 + (row + 1) * 8;
        for (int col = -8; col < 10; ++col) {
            // Draws only the red squares and leaves the cloth colour between them. Comparing with
            // 0 also works for negative columns, where the remainder can be -1.
            if ((row + col) % 2 != 0) continue;
            // Columns are 56 pixels wide at the back edge and about 118 at the bottom of the
            // canvas. The scale is linear in y, so the column lines stay straight from row to row.
            auto xAt = [&](double y, int c) { return Width / 2 + (c * 80 - 40) * (0.7 + (y - top) / 700); };
            Polygon(cr,
                    {{xAt(y0, col), y0}, {xAt(y0, col + 1), y0}, {xAt(y1, col + 1), y1}, {xAt(y1, col), y1}});
            FillColor(cr, Color{0.85, 0.2, 0.25, 0.75});
        }
    }
    // This strip covers the line where wall and cloth meet at y = 760.
    cairo_rectangle(cr, 0, 752, Width, 12);
    FillColor(cr, Rgb(0x9a6a40));

    // Things on the table: a vase of flowers, a fruit bowl, a teapot and cup, bread and a candle.
    cairo_move_to(cr, 130, 980);
    cairo_curve_to(cr, 60, 900, 110, 820, 140, 780);
    cairo_line_to(cr, 200, 780);
    cairo_curve_to(cr, 230, 820, 280, 900, 210, 980);
    cairo_close_path(cr);
    FillPattern(cr, Linear(80, 0, 260, 0, {{0, Rgb(0x6ac8e0)}, {0.4, Rgb(0x2a8ab8)}, {1, Rgb(0x1a5a88)}}));
    for (int k = 0; k < 9; ++k) {
        // Nine stems fan out around straight up, which is k = 4. The sideways reach is scaled by
        // 0.7 to keep the bunch narrow.
        const double a = -Pi / 2 + (k - 4) * 0.2;
        const double len = rng.Range(180, 300);
        const double fx = 170 + std::cos(a) * len * 0.7, fy = 780 + std::sin(a) * len;
        cairo_move_to(cr, 170, 790);
        cairo_curve_to(cr, 170, 700, fx, fy + 80, fx, fy);
        SetColor(cr, Rgb(0x3a8a30));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // Stems 0, 3 and 6 carry tulips, the other six round flowers. The tulip hue runs from 330
        // to 390 so that the range can pass through red at 360 without a break.
        if (k % 3 == 0)
            Tulip(cr, fx, fy + 40, 70, Hsv(rng.Range(330, 390), 0.7, 0.95), Rgb(0x3a8a30));
        else
            Flower(cr, fx, fy, rng.Range(20, 30), k % 2 ? 8 : 6, Hsv(rng.Range(0, 360), 0.55, 1),
                   Rgb(0xf8c830), rng.Range(0, Pi));
    }
    // Bowl of fruit.
    Grapes(cr, rng, 420, 880, 14, Rgb(0x7a3a9a));
    Apple(cr, 520, 905, 48, Rgb(0xd82a20));
    Orange(cr, rng, 610, 905, 45);
    Apple(cr, 700, 915, 42, Rgb(0x8ac83a));
    cairo_move_to(cr, 440, 960);
    cairo_curve_to(cr, 520, 880, 640, 880, 730, 930);
    cairo_curve_to(cr, 660, 910, 540, 920, 460, 975);
    cairo_close_path(cr);
    FillPattern(cr, Linear(440, 0, 730, 0, {{0, Rgb(0xf8e060)}, {1, Rgb(0xd8a020)}}));
    // The front of the bowl is painted after the fruit and hides the lower parts, so the fruit
    // seems to sit inside.
    cairo_move_to(cr, 360, 940);
    cairo_line_to(cr, 800, 940);
    cairo_curve_to(cr, 780, 1050, 380, 1050, 360, 940);
    cairo_close_path(cr);
    FillPattern(cr, Linear(360, 0, 800, 0, {{0, Rgb(0xf8f4ee)}, {0.5, Rgb(0xe0d8cc)}, {1, Rgb(0xa89880)}}));
    for (int k = 0; k < 9; ++k) {
        Circle(cr, 400 + k * 46, 975, 8);
        FillColor(cr, Rgb(0x3a7ac8));
    }
    // Teapot and cup.
    Ellipse(cr, 840, 880, 80, 70);
    FillPattern(cr, Radial(810, 850, 10, 100, {{0, Rgb(0xfff0d8)}, {1, Rgb(0xd89a70)}}));
    // The spout is left open because a fill closes the shape by itself. It overlaps the body,
    // which hides the joint.
    cairo_move_to(cr, 765, 870);
    cairo_curve_to(cr, 730, 860, 720, 820, 700, 800);
    cairo_line_to(cr, 712, 795);
    cairo_curve_to(cr, 740, 820, 750, 840, 770, 850);
    FillColor(cr, Rgb(0xe8b890));
    cairo_new_sub_path(cr);
    // From -pi / 2 to pi / 2 is the right half of a circle. Its centre lies on the right edge of
    // the body, so both ends of the handle meet the pot.
    cairo_arc(cr, 920, 880, 34, -Pi / 2, Pi / 2);
    SetColor(cr, Rgb(0xd89a70));
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    Ellipse(cr, 840, 815, 36, 10);
    FillColor(cr, Rgb(0xc88a60));
    Circle(cr, 840, 800, 9);
    FillColor(cr, Rgb(0xc88a60));
    for (int k = 0; k < 3; ++k) {
        Flower(cr, 810 + k * 30, 890, 10, 5, Rgb(0x4a8ad8), Rgb(0xf8e060), 0.2);
    }
    RoundRect(cr, 800, 1080, 90, 70, 12);
    FillPattern(cr, Linear(800, 0, 890, 0, {{0, Rgb(0xffffff)}, {1, Rgb(0xc8d8e8)}}));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 895, 1110, 20, -Pi / 2, Pi / 2);
    SetColor(cr, Rgb(0xc8d8e8));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    Ellipse(cr, 845, 1082, 40, 9);
    FillColor(cr, Rgb(0x8a4a20));
    Ellipse(cr, 845, 1160, 75, 14);
    FillColor(cr, Rgb(0xf0f4f8));
    // The control points lie first to the left and then to the right, which bends each wisp of
    // steam into an S.
    for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, 830 + k * 14, 1070);
        cairo_curve_to(cr, 820 + k * 14, 1040, 845 + k * 14, 1030, 835 + k * 14, 1000);
        SetColor(cr, Color{1, 1, 1, 0.6});
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Bread on a board, cheese, lemon, a candle.
    RoundRect(cr, 60, 1120, 330, 120, 18);
    FillPattern(cr, Linear(0, 1120, 0, 1240, {{0, Rgb(0xc89058)}, {1, Rgb(0x8a5a30)}}));
    Ellipse(cr, 200, 1160, 120, 50);
    FillPattern(cr, Radial(170, 1130, 10, 130, {{0, Rgb(0xf8c878)}, {1, Rgb(0xb8702a)}}));
    for (int k = 0; k < 4; ++k) {
        cairo_move_to(cr, 120 + k * 50, 1130);
        cairo_line_to(cr, 150 + k * 50, 1185);
        SetColor(cr, Rgb(0xf8e0b0));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, 300, 1200);
    cairo_line_to(cr, 380, 1150);
    cairo_line_to(cr, 380, 1210);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0xf8d860));
    for (int k = 0; k < 3; ++k) {
        Circle(cr, 345 + k * 10, 1190 - k * 8, 4);
        FillColor(cr, Rgb(0xe0b840));
    }
    Ellipse(cr, 560, 1150, 48, 34, 0.2);
    FillPattern(cr, Radial(545, 1135, 5, 55, {{0, Rgb(0xfff8a0)}, {1, Rgb(0xe8c820)}}));
    cairo_rectangle(cr, 670, 1060, 30, 150);
    FillPattern(cr, Linear(670, 0, 700, 0, {{0, Rgb(0xfff8ec)}, {1, Rgb(0xd8c8b0)}}));
    // Glow before flame, so the flame stays crisp. The dish comes last and covers the foot of the
    // candle.
    Glow(cr, 685, 1040, 70, Color{1, 0.85, 0.4, 0.5});
    Ellipse(cr, 685, 1040, 8, 18);
    FillColor(cr, Rgb(0xffc040));
    Ellipse(cr, 685, 1215, 50, 12);
    FillColor(cr, Rgb(0xc8a040));
    for (int k = 0; k < 20; ++k) {
        Circle(cr, rng.Range(40, Width - 40), rng.Range(1240, 1290), rng.Range(2, 4));
        FillColor(cr, Rgb(0xe8c080));
    }
}

// Also built from back to front: wall, awning and bunting, three shelves with their goods, then
// the counter with its glass case and the gifts before it.
void DrawSweetShop(cairo_t* cr, Rng& rng) {
    // Pastel striped wall.
    cairo_rectangle(cr, 0, 0, Width, Height);
    FillPattern(cr, Linear(0, 0, Width, Height, {{0, Rgb(0xfce4ec)}, {1, Rgb(0xe8d8f8)}}));
    for (double x = 0; x < Width; x += 70) {
        cairo_rectangle(cr, x, 0, 35, Height);
        // The hue climbs from 330 past 360 as x grows, relying on Hsv to wrap. An alpha of 0.6
        // lets the wall gradient show through.
        FillColor(cr, Hsv(330 + x * 0.08, 0.18, 1, 0.6));
    }
    // Scalloped awning.
    for (int i = 0; i < 12; ++i) {
        const double x = i * 82;
        const Color stripe = i % 2 ? Hsv(40 + i * 6, 0.12, 1) : Hsv(330 + i * 14, 0.6, 0.95);
        cairo_rectangle(cr, x, 0, 82, 90);
        FillColor(cr, stripe);
        cairo_new_sub_path(cr);
        // From 0 to pi is the lower half, as y points down. The radius of 41 is half a strip, so
        // neighbouring scallops touch.
        cairo_arc(cr, x + 41, 90, 41, 0, Pi);
        FillColor(cr, stripe);
        // Strips 1, 4, 7 and 10 carry a star. Its string starts just inside the tip of the scallop
        // at 131 and ends behind the star, which is drawn over it.
        if (i % 3 == 1) {
            cairo_move_to(cr, x + 41, 130);
            cairo_line_to(cr, x + 41, 200 + (i % 2) * 30);
            SetColor(cr, Rgb(0x8a6a5a));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            StarPath(cr, x + 41, 215 + (i % 2) * 30, 20, 9, 5, 0);
            FillColor(cr, Hsv(i * 50, 0.55, 1));
        }
    }
    cairo_rectangle(cr, 0, 0, Width, 18);
    FillColor(cr, Rgb(0xc84a6a));
    // Bunting.
    for (int i = 0; i < 14; ++i) {
        // The sine makes the line of flags sag and rise by up to 25 pixels around y = 150.
        const double x = 20 + i * 70, y = 150 + 25 * std::sin(i * 0.45);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 60, y + 4);
        cairo_line_to(cr, x + 30, y + 50);
        cairo_close_path(cr);
        FillColor(cr, Hsv(i * 40, 0.6, 1));
    }

    // The goods below repeat these heights as plain numbers (420, 690 and 960), so a shelf can
    // only be moved together with what stands on it.
    const std::vector<double> shelves = {420, 690, 960};
    for (double sy : shelves) {
        cairo_rectangle(cr, 20, sy, Width - 40, 20);
        FillPattern(cr, Linear(0, sy, 0, sy + 20, {{0, Rgb(0xd8a070)}, {1, Rgb(0x8a5a30)}}));
        cairo_rectangle(cr, 20, sy + 20, Width - 40, 8);
        FillColor(cr, Color{0.3, 0.2, 0.2, 0.2});
    }
    // Top shelf: sweet jars.
    const std::vector<std::vector<Color>> mixes = {
        {Rgb(0xff5a5a), Rgb(0xffd040), Rgb(0x5ad0ff)},
        {Rgb(0x8ae05a), Rgb(0xffffff), Rgb(0xff8ad0)},
        {Rgb(0xa06af0), Rgb(0xf0e060)},
        {Rgb(0xff9a30), Rgb(0xffe0a0), Rgb(0xe04040)},
        {Rgb(0x40c0a0), Rgb(0xf0f0f0), Rgb(0x3a6ad0)},
        {Rgb(0xf070b0), Rgb(0xfff0f8)},
    };
    // Jar i takes lids[i] and mixes[i] without a range check, so both lists need at least six
    // entries. The pots on the middle shelf use lids 2 to 4 again.
    const std::vector<Color> lids = {Rgb(0xe04a6a), Rgb(0x4a9ad8), Rgb(0xf0b030),
                                     Rgb(0x5ab86a), Rgb(0x9a5ad8), Rgb(0xf07a3a)};
    for (int i = 0; i < 6; ++i) {
        Jar(cr, rng, 95 + i * 157, 420, 110, rng.Range(140, 190), lids[static_cast<std::size_t>(i)],
            mixes[static_cast<std::size_t>(i)]);
    }
    // Middle shelf: lollipops in pots and cupcakes.
    for (int i = 0; i < 3; ++i) {
        const double px = 120 + i * 330;
        RoundRect(cr, px - 50, 610, 100, 80, 10);
        FillColor(cr, lids[static_cast<std::size_t>(i + 2)]);
        for (int k = 0; k < 3; ++k) {
            // The heads have a radius of 32 but are 35 apart, so they overlap in the order drawn,
            // with the middle one 30 pixels higher.
            Lollipop(cr, px - 35 + k * 35, 520 - (k % 2) * 30, 32, Hsv(i * 90 + k * 40, 0.6, 1),
                     Rgb(0xffffff));
        }
        RoundRect(cr, px - 50, 610, 100, 80, 10);
        FillColor(cr, lids[static_cast<std::size_t>(i + 2)]);
        Cupcake(cr, rng, px + 160, 690, 90, Hsv(i * 110 + 300, 0.4, 1));
    }
    // Bottom shelf: a tiered cake, donuts and macarons.
    for (int tier = 0; tier < 3; ++tier) {
        // Each tier is 60 narrower than the one below and stands on its top: the bases lie at 960,
        // 890 and 820.
        const double w = 240 - tier * 60, h = 70;
        const double y = 960 - tier * h;
        RoundRect(cr, 200 - w / 2, y - h, w, h, 10);
        FillPattern(cr, Linear(200 - w / 2, 0, 200 + w / 2, 0, {{0, Rgb(0xfff4f8)}, {1, Rgb(0xf0c8d8)}}));
        for (int k = 0; k < 8; ++k) {
            cairo_new_sub_path(cr);
            // Eight half circles with a radius of w / 16 span the tier exactly, so the icing drips
            // shrink along with the width.
            cairo_arc(cr, 200 - w / 2 + (k + 0.5) * w / 8, y - h, w / 16, 0, Pi);
            FillColor(cr, Rgb(0xf07aa0));
        }
        for (int k = 0; k < 5; ++k) {
            Circle(cr, 200 - w / 2 + (k + 0.5) * w / 5, y - h * 0.45, 6);
            FillColor(cr, Rgb(0xe03050));
        }
    }
    Flower(cr, 200, 745, 22, 6, Rgb(0xffd0e0), Rgb(0xf8d040), 0.3);
    for (int i = 0; i < 3; ++i) {
        // The middle donut is raised by 16 pixels to break up the row.
        Donut(cr, rng, 450 + i * 110, 925 - (i % 2) * 16, 48, Hsv(i * 120 + 20, 0.5, 0.98));
    }
    // The stacks are built from the bottom up. One macaron is 38 pixels high but the step is 32,
    // so each covers the top edge of the one beneath; counting down would reverse the overlap.
    for (int k = 0; k < 4; ++k) {
        for (int s = 0; s < 3; ++s) {
            const double mx = 810 + s * 54, my = 950 - k * 32;
            const Color c = Hsv(k * 70 + s * 25 + 30, 0.45, 1);
            Ellipse(cr, mx, my, 24, 9);
            FillColor(cr, c);
            Ellipse(cr, mx, my - 12, 24, 9);
            FillColor(cr, Rgb(0xfff8ee));
            Ellipse(cr, mx, my - 20, 24, 9);
            FillColor(cr, Lighter(c, 0.15));
        }
    }
    // Counter with a glass display of cake slices and cookies.
    cairo_rectangle(cr, 0, 1030, Width, Height - 1030);
    FillPattern(cr, Linear(0, 1030, 0, Height, {{0, Rgb(0xb87a50)}, {1, Rgb(0x6a4028)}}));
    for (double x = 0; x < Width; x += 65) {
        cairo_rectangle(cr, x + 4, 1160, 57, 130);
        FillColor(cr, Hsv(x * 0.35, 0.35, 1, 0.18));
    }
    // The tint of the case goes behind the goods. Its outline is built again after them, so that
    // the glass edge lies in front.
    RoundRect(cr, 40, 1040, Width - 80, 120, 10);
    FillPattern(cr, Linear(40, 0, Width - 40, 0,
                           {{0, Color{1, 0.85, 0.9, 0.45}},
                            {0.5, Color{0.85, 0.95, 1, 0.3}},
                            {1, Color{0.9, 1, 0.8, 0.45}}}));
    for (int i = 0; i < 7; ++i) {
        const double x = 90 + i * 130;
        // Even places hold cake slices; 1 holds a pile of cookies, 3 iced stars, and 5 falls to
        // the last branch with dark rings.
        if (i % 2 == 0) {
            cairo_move_to(cr, x - 40, 1140);
            cairo_line_to(cr, x + 40, 1140);
            cairo_line_to(cr, x + 40, 1080);
            cairo_close_path(cr);
            FillColor(cr, Hsv(i * 50, 0.35, 1));
            cairo_move_to(cr, x - 40, 1140);
            cairo_line_to(cr, x + 40, 1080);
            SetColor(cr, Rgb(0x8a5030));
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            Circle(cr, x + 30, 1076, 8);
            FillColor(cr, Rgb(0xe02030));
        } else if (i == 1) {
            // The cookies are 24 high and rise by 14, so they are painted upwards to let each lie
            // on the one below.
            for (int k = 0; k < 3; ++k) {
                Ellipse(cr, x, 1135 - k * 14, 42, 12);
                FillColor(cr, Rgb(0xd8a060));
                for (int c = 0; c < 4; ++c) {
                    Circle(cr, x - 25 + c * 16, 1133 - k * 14, 3.5);
                    FillColor(cr, Rgb(0x4a2a18));
                }
            }
        } else if (i == 3) {
            for (int k = 0; k < 3; ++k) {
                StarPath(cr, x - 30 + k * 30, 1115 + (k % 2) * 12, 22, 11, 5, k * 0.3);
                FillColor(cr, Rgb(0xe8b868));
                // The same centre and angle with a smaller size leaves an even rim of biscuit
                // around the icing.
                StarPath(cr, x - 30 + k * 30, 1115 + (k % 2) * 12, 14, 7, 5, k * 0.3);
                FillColor(cr, Hsv(k * 110 + 180, 0.4, 1));
            }
        } else {
            for (int k = 0; k < 4; ++k) {
                // Each disc of 15 gets a pale one of 9 on top, which leaves a ring 6 pixels wide.
                Circle(cr, x - 36 + k * 24, 1120 + (k % 2) * 10, 15);
                FillColor(cr, Rgb(0x5a3020));
                Circle(cr, x - 36 + k * 24, 1120 + (k % 2) * 10, 9);
                FillColor(cr, Rgb(0xf8f0e8));
            }
        }
    }
    RoundRect(cr, 40, 1040, Width - 80, 120, 10);
    SetColor(cr, Color{1, 1, 1, 0.8});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Gift boxes on the counter front and candy canes.
    for (int i = 0; i < 5; ++i) {
        const double x = 70 + i * 190, y = 1290;
        // The boxes grow upwards and to the right from x. Even at 100, the cane beside a box ends
        // by x + 176, clear of the next box at x + 190.
        const double s = rng.Range(70, 100);
        cairo_rectangle(cr, x, y - s, s, s);
        FillColor(cr, Hsv(i * 72 + 10, 0.55, 0.95));
        // Both ribbon bands run from 0.42 to 0.58 of the side, so they cross in the centre of the
        // box whatever its size.
        cairo_rectangle(cr, x + s * 0.42, y - s, s * 0.16, s);
        cairo_rectangle(cr, x, y - s * 0.58, s, s * 0.16);
        FillColor(cr, Rgb(0xfff4d0));
        Ellipse(cr, x + s * 0.35, y - s - 8, 14, 9, -0.4);
        Ellipse(cr, x + s * 0.65, y - s - 8, 14, 9, 0.4);
        FillColor(cr, Rgb(0xfff4d0));
        cairo_move_to(cr, x + s + 30, y);
        cairo_line_to(cr, x + s + 30, y - 110);
        cairo_curve_to(cr, x + s + 30, y - 150, x + s + 70, y - 150, x + s + 70, y - 115);
        SetColor(cr, Rgb(0xffffff));
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
        for (int k = 0; k < 5; ++k) {
            // The red stripes cross the shaft from 6 left to 6 right of its centre, exactly the
            // white stroke's width of 12. The fifth ends 110 above the ground, where the hook
            // begins to bend.
            cairo_move_to(cr, x + s + 24, y - 10 - k * 22);
            cairo_line_to(cr, x + s + 36, y - 22 - k * 22);
        }
        SetColor(cr, Rgb(0xe03040));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
}

}  // namespace picturegen
