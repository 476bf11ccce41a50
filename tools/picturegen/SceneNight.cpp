// tools/picturegen/SceneNight.cpp: the night scenes, lit by windows, lanterns, stars and the aurora.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Paint.h"
#include "Scenes.h"

namespace picturegen {

namespace {

// Paints four night pictures onto the caller's cairo context from back to front, so what is drawn
// later covers what came before. The Draw functions lay down a sky or space gradient, then distant
// shapes, then the foreground, and call the small helpers above them for stars, moons, lanterns,
// fireworks and snowy cottages. Shapes are first added to the context's current path, and the fill
// or stroke that follows paints whatever has gathered there. One Rng is passed by reference
// through a whole picture, so adding, dropping or moving a random draw also changes the random
// shapes painted after it. Nothing is stored here between calls.
constexpr double Pi = std::numbers::pi;

// Fills the box at (x, y) with small dots, then adds larger sparkles on top. Red stays at 1 while
// green and blue vary a little below it, so the dots run from white to slightly warm.
void Stars(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count) {
    for (const Pt& p : Scatter(rng, x, y, w, h, count)) {
        const double r = rng.Range(0.6, 2.0);
        Circle(cr, p.x, p.y, r);
        FillColor(cr, Color{1, rng.Range(0.85, 1.0), rng.Range(0.75, 1.0), rng.Range(0.5, 1.0)});
    }
    // Integer division gives one sparkle for each full 25 stars: a count of 360 gives 14, and a
    // count under 25 gives none.
    for (int i = 0; i < count / 25; ++i) {
        Sparkle(cr, rng.Range(x, x + w), rng.Range(y, y + h), rng.Range(5, 11), Rgb(0xfff8e0));
    }
}

// The crater marks need no clip. Their centres stay within 0.7r of the middle and their radius is
// at most 0.18r, so the farthest edge is at 0.88r, inside the disc. Raising either limit so that
// the sum passes 1 would let them spill into the sky.
void Moon(cairo_t* cr, Rng& rng, double x, double y, double r) {
    Glow(cr, x, y, r * 3.2, Color{1, 0.95, 0.8, 0.35});
    Circle(cr, x, y, r);
    FillPattern(cr,
                Radial(x - r * 0.3, y - r * 0.3, r * 0.1, r * 1.1, {{0, Rgb(0xfffbee)}, {1, Rgb(0xe8dcb8)}}));
    for (int i = 0; i < 7; ++i) {
        const double a = rng.Range(0, 2 * Pi), d = rng.Range(0, r * 0.7);
        Circle(cr, x + std::cos(a) * d, y + std::sin(a) * d, r * rng.Range(0.06, 0.18));
        FillColor(cr, Color{0.75, 0.7, 0.55, 0.45});
    }
}

// A round paper lantern hanging from (x, y).
void PaperLantern(cairo_t* cr, double x, double y, double r, Color c) {
    Glow(cr, x, y + r, r * 2.6, WithAlpha(Lighter(c, 0.3), 0.4));
    cairo_rectangle(cr, x - r * 0.35, y - r * 0.05, r * 0.7, r * 0.2);
    FillColor(cr, Rgb(0x3a2a1a));
    // The given y is the hanging point, not the centre. The body is centred at y + r and spans y +
    // 0.15r to y + 1.85r, the two dark caps overlap or touch its ends, and the tassel ends at y +
    // 2.3r. Callers need to leave that much room below y.
    Ellipse(cr, x, y + r, r * 0.95, r * 0.85);
    FillPattern(cr, Radial(x, y + r, r * 0.1, r, {{0, Lighter(c, 0.6)}, {1, c}}));
    // Ribs are full-height ellipses of reduced width: 0.35 * 0.4 * 0.95 gives about 0.13r for the
    // middle one and 0.65 * 0.95 about 0.62r for the outer one. They gather in one path and are
    // stroked once below, so the half-transparent lines do not darken where they meet.
    for (int i = -1; i <= 1; ++i) {
        Ellipse(cr, x, y + r, r * 0.95 * (0.35 + 0.3 * std::abs(i)) * (i == 0 ? 0.4 : 1.0), r * 0.85);
    }
    SetColor(cr, WithAlpha(Darker(c, 0.3), 0.5));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_rectangle(cr, x - r * 0.35, y + r * 1.75, r * 0.7, r * 0.18);
    FillColor(cr, Rgb(0x3a2a1a));
    cairo_move_to(cr, x, y + r * 1.93);
    cairo_line_to(cr, x, y + r * 2.3);
    SetColor(cr, Lighter(c, 0.2));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A floating sky lantern: a glowing truncated cone.
void SkyLantern(cairo_t* cr, double x, double y, double s, Color c) {
    // Here (x, y) is the centre, unlike PaperLantern. The shade is 1.2s high, 0.9s wide at the top
    // and 0.64s at the open mouth, and its gradient is brightest at the bottom, where the pale
    // ellipse stands for the flame.
    Glow(cr, x, y, s * 2.4, WithAlpha(c, 0.35));
    cairo_move_to(cr, x - s * 0.45, y - s * 0.6);
    cairo_line_to(cr, x + s * 0.45, y - s * 0.6);
    cairo_line_to(cr, x + s * 0.32, y + s * 0.6);
    cairo_line_to(cr, x - s * 0.32, y + s * 0.6);
    cairo_close_path(cr);
    FillPattern(cr, Linear(0, y - s * 0.6, 0, y + s * 0.6, {{0, c}, {1, Lighter(c, 0.7)}}));
    Ellipse(cr, x, y + s * 0.6, s * 0.32, s * 0.08);
    FillColor(cr, Rgb(0xfff8d0));
}

// Draws a burst of rays around (x, y), where r is the longest possible ray. Rays start at a
// quarter of their length, which leaves the centre to the glow, and their tips drop by 0.08 of the
// length so that the burst seems to sag.
void Firework(cairo_t* cr, Rng& rng, double x, double y, double r, Color c) {
    Glow(cr, x, y, r * 1.2, WithAlpha(c, 0.25));
    const int rays = rng.Int(18, 26);
    for (int i = 0; i < rays; ++i) {
        // The product is already a double when it is divided by rays, so the angles are not
        // truncated. With 26 rays the spacing is about 0.24 radians, and two neighbours can close
        // by at most 0.1, so rays keep their order around the circle.
        const double a = 2 * Pi * i / rays + rng.Range(-0.05, 0.05);
        const double len = r * rng.Range(0.75, 1.0);
        cairo_move_to(cr, x + std::cos(a) * len * 0.25, y + std::sin(a) * len * 0.25);
        cairo_line_to(cr, x + std::cos(a) * len, y + std::sin(a) * len + len * 0.08);
        SetColor(cr, WithAlpha(c, 0.8));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        Circle(cr, x + std::cos(a) * len, y + std::sin(a) * len + len * 0.08, 3);
        FillColor(cr, Lighter(c, 0.5));
    }
}

// x is the middle of the front wall and y its foot. The house is drawn first because the snow has
// to lie over its roof. The snow shape is worked out here from the same w and h, so a change in
// the proportions House uses would have to be matched by hand.
void SnowRoofHouse(cairo_t* cr, Rng& rng, double x, double y, double w, double h, Color wall, Color roof) {
    House(cr, rng, x, y, w, h, wall, roof, true);
    const double left = x - w / 2, top = y - h;
    cairo_move_to(cr, left - w * 0.1, top + 4);
    // The upper edge runs straight from eave to ridge to eave, 0.1w past the walls on both sides.
    // The two curves come back underneath through a point 0.4h above the wall, which leaves the
    // snow 0.22h thick at the ridge.
    cairo_line_to(cr, x, top - h * 0.62);
    cairo_line_to(cr, left + w * 1.1, top + 4);
    cairo_curve_to(cr, left + w * 0.9, top + 12, left + w * 0.8, top - h * 0.05, x, top - h * 0.4);
    cairo_curve_to(cr, left + w * 0.2, top - h * 0.05, left + w * 0.1, top + 12, left - w * 0.1, top + 4);
    cairo_close_path(cr);
    FillPattern(cr, Linear(0, top - h * 0.6, 0, top, {{0, Rgb(0xffffff)}, {1, Rgb(0xd8e4f4)}}));
    // Smoke curling from the chimney.
    for (int i = 0; i < 5; ++i) {
        // Puffs climb 16 units at a time, drift right with a slight sway and grow from radius 6 to
        // 16. Their alpha falls from 0.35 to 0.15, and it would reach zero at an eighth puff, so a
        // longer plume needs a gentler step.
        Circle(cr, left + w * 0.71 + std::sin(i * 1.3) * 8 + i * 6, top - h * 0.6 - i * 16, 6 + i * 2.5);
        FillColor(cr, Color{0.85, 0.88, 0.95, 0.35 - i * 0.05});
    }
}

}  // namespace

void DrawNightCity(cairo_t* cr, Rng& rng) {
    // This is the waterline. The sky gradient and the towers end here, the river starts here, and
    // the bridge arches are placed from it, but the bridge deck at 930 and the lamps at 900 are
    // fixed numbers that would not follow a change.
    const double water = 1010;
    cairo_rectangle(cr, 0, 0, Width, water);
    FillPattern(
        cr, Linear(0, 0, 0, water,
                   {{0, Rgb(0x0b1033)}, {0.45, Rgb(0x2a1d5a)}, {0.75, Rgb(0x7a3a7a)}, {1, Rgb(0xe8788a)}}));
    Glow(cr, 0, 300, 420, Color{0.9, 0.3, 0.6, 0.25});
    Glow(cr, Width, 560, 380, Color{0.2, 0.6, 0.9, 0.22});
    Stars(cr, rng, 0, 0, Width, 640, 360);
    Moon(cr, rng, 790, 170, 62);
    for (const Pt& p : Scatter(rng, 40, 60, Width - 80, 480, 9)) {
        // The points lie between y = 60 and y = 540, so p.y / 540 runs from about 0.11 to 1 and
        // serves directly as the mix factor: high clouds are violet, low ones pinker.
        Cloud(cr, rng, p.x, p.y, rng.Range(110, 200), Mix(Rgb(0x9a7ab8, 0.6), Rgb(0xd890b0, 0.6), p.y / 540),
              Rgb(0x3a2a68, 0.6));
    }
    // An airship with a lit gondola.
    Ellipse(cr, 870, 420, 85, 30);
    FillPattern(cr, Linear(0, 390, 0, 450, {{0, Rgb(0xb8b0d8)}, {1, Rgb(0x5a4a88)}}));
    cairo_move_to(cr, 790, 420);
    cairo_line_to(cr, 770, 395);
    cairo_line_to(cr, 770, 445);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0x6a5a98));
    RoundRect(cr, 845, 448, 50, 14, 4);
    FillColor(cr, Rgb(0x3a2a50));
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, 850 + i * 11, 452, 6, 6);
        FillColor(cr, Rgb(0xffd880));
    }
    // An aeroplane blinking across the sky.
    cairo_move_to(cr, 470, 330);
    cairo_line_to(cr, 530, 318);
    SetColor(cr, Rgb(0x9a9ab8));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Glow(cr, 470, 330, 10, Rgb(0xff4040));
    Glow(cr, 530, 318, 10, Rgb(0x40ff80));
    cairo_move_to(cr, 120, 90);
    cairo_line_to(cr, 330, 190);
    SetColor(cr, Color{1, 1, 1, 0.7});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Glow(cr, 330, 190, 10, Rgb(0xffffff));

    // Searchlights sweeping the sky above the towers.
    for (const auto& [fx, tx] :
         {std::pair{250.0, 980.0}, std::pair{720.0, 380.0}, std::pair{520.0, 1100.0}}) {
        // A beam widens from 12 units at its foot to 120 at the top edge while its alpha fades
        // from 0.22 to 0.02. Its foot at 820 is lower than every tower top, which lies between 260
        // and 720, so the skyline painted next hides where the beams begin.
        cairo_move_to(cr, fx - 6, 820);
        cairo_line_to(cr, tx - 60, 0);
        cairo_line_to(cr, tx + 60, 0);
        cairo_line_to(cr, fx + 6, 820);
        cairo_close_path(cr);
        FillPattern(cr, Linear(0, 820, 0, 0, {{0, Color{0.9, 0.9, 1, 0.22}}, {1, Color{0.9, 0.9, 1, 0.02}}}));
    }
    // Far skyline, then near towers with lit windows and rooftop details.
    for (int layer = 0; layer < 2; ++layer) {
        // The row starts up to 30 units left of the canvas, so the first tower is usually cut by
        // the edge. The loop is sure to end because x grows by at least the tower's width, which
        // is 50 or more.
        double x = -rng.Range(0, 30);
        while (x < Width) {
            const double w = rng.Range(50, 110) + layer * 30;
            const double top = layer == 0 ? rng.Range(480, 720) : rng.Range(260, 700);
            const Color body = layer == 0
                                   ? Rgb(0x3a2a68)
                                   : Hsv(rng.Range(190, 330), rng.Range(0.4, 0.65), rng.Range(0.25, 0.4));
            cairo_rectangle(cr, x, top, w, water - top);
            FillPattern(cr, Linear(x, 0, x + w, 0, {{0, Lighter(body, 0.12)}, {1, Darker(body, 0.25)}}));
            // The share of lit windows and their tint are chosen once per tower, so a building
            // looks consistent while its windows still differ from one another.
            const double lit = rng.Range(0.25, 0.6);
            const Color warm =
                rng.Pick(std::vector<Color>{Rgb(0xffd880), Rgb(0x9ad8ff), Rgb(0xffb070), Rgb(0xf8f0c0)});
            // Far towers take the plain grid without drawing a random number, so the two layers
            // use the generator differently.
            const int style = layer == 0 ? 0 : rng.Int(0, 3);
            if (style == 0) {
                // A plain grid of windows.
                const double ww = layer == 0 ? 5 : 9, wh = layer == 0 ? 7 : 12;
                for (double wy = top + 12; wy < water - 20; wy += wh * 1.9) {
                    // The limit subtracts the window width and 4 more, which keeps the last column
                    // inside the wall. A far tower 50 wide has ww = 5, so offsets start at 8, step
                    // by 10 and stop before 41: 8, 18, 28 and 38, four columns.
                    for (double wx = x + 8; wx < x + w - ww - 4; wx += ww * 2.0) {
                        cairo_rectangle(cr, wx, wy, ww, wh);
                        // The brightness is drawn only for lit windows, since the conditional
                        // evaluates just one branch. Changing the odds therefore also shifts the
                        // random numbers used by everything painted later.
                        FillColor(cr, rng.Chance(lit) ? WithAlpha(warm, rng.Range(0.7, 1.0))
                                                      : Color{0.1, 0.1, 0.2, 0.6});
                    }
                }
            } else if (style == 1) {
                // Glass bands, one lit floor after another.
                for (double wy = top + 10; wy < water - 20; wy += 22) {
                    cairo_rectangle(cr, x + 6, wy, w - 12, 10);
                    FillColor(cr, rng.Chance(lit) ? WithAlpha(warm, rng.Range(0.5, 0.9))
                                                  : Color{0.15, 0.2, 0.35, 0.7});
                }
            } else if (style == 2) {
                // Tall window strips.
                for (double wx = x + 8; wx < x + w - 10; wx += 16) {
                    // Strips run from 14 below the roof to 16 above the waterline and ignore the
                    // lit share. The gradient covers the whole tower, going from the warm tint at
                    // the roof to dim blue at the water.
                    cairo_rectangle(cr, wx, top + 14, 7, water - top - 30);
                    FillPattern(cr, Linear(0, top, 0, water,
                                           {{0, WithAlpha(warm, 0.85)}, {1, Color{0.2, 0.2, 0.4, 0.5}}}));
                }
            } else {
                // Big round-topped windows.
                for (double wy = top + 16; wy < water - 40; wy += 44) {
                    for (double wx = x + 10; wx < x + w - 24; wx += 26) {
                        // A corner radius of 8 is half the 16-unit width, so the ends become half
                        // circles. The loop limits keep windows at least 8 units from the right
                        // wall and 12 above the waterline.
                        RoundRect(cr, wx, wy, 16, 28, 8);
                        FillColor(cr, rng.Chance(lit) ? WithAlpha(warm, 0.9) : Color{0.1, 0.1, 0.2, 0.6});
                    }
                }
            }
            // Rooftop details go on the near layer alone and are painted after the windows, so the
            // sign in the last case can cover the ones behind it.
            if (layer == 1) {
                const int roof = rng.Int(0, 3);
                if (roof == 0) {
                    cairo_rectangle(cr, x + w / 2 - 2, top - 60, 4, 60);
                    FillColor(cr, Rgb(0x5a5a7a));
                    Glow(cr, x + w / 2, top - 60, 12, Rgb(0xff3040));
                } else if (roof == 1) {
                    cairo_move_to(cr, x, top);
                    cairo_line_to(cr, x + w / 2, top - w * 0.6);
                    cairo_line_to(cr, x + w, top);
                    cairo_close_path(cr);
                    FillColor(cr, Darker(body, 0.1));
                } else if (roof == 2) {
                    // The tank's underside is at top - 6, and the two legs fill exactly the 6
                    // units left between it and the roof.
                    cairo_rectangle(cr, x + w * 0.2, top - 30, w * 0.35, 24);
                    FillColor(cr, Rgb(0x6a4a3a));
                    cairo_rectangle(cr, x + w * 0.25, top - 6, 3, 6);
                    cairo_rectangle(cr, x + w * 0.5, top - 6, 3, 6);
                    FillColor(cr, Rgb(0x6a4a3a));
                } else {
                    // The sign spans top + 30 to top + 56, so the glow at top + 43 sits on its
                    // middle.
                    RoundRect(cr, x + 10, top + 30, w - 20, 26, 6);
                    FillColor(cr, Hsv(rng.Range(280, 380), 0.7, 1.0, 0.9));
                    Glow(cr, x + w / 2, top + 43, w * 0.6, Hsv(rng.Range(280, 380), 0.7, 1.0, 0.3));
                }
            }
            x += w + rng.Range(0, 10);
        }
    }
    // Bridge with lamps and car lights.
    cairo_rectangle(cr, 0, 930, Width, 22);
    FillColor(cr, Rgb(0x2a2040));
    for (int i = 0; i < 5; ++i) {
        const double cx = 100 + i * 200;
        cairo_new_sub_path(cr);
        // The negative arc runs from the right foot over the crown to the left foot, because y
        // points down. With the two deck corners it encloses the masonry above the arch and leaves
        // the opening unpainted. The crown is at 1040 - 90 = 950, just inside the deck's lower
        // edge at 952, and neighbouring pieces meet because the corners lie 100 either side of
        // centres 200 apart.
        cairo_arc_negative(cr, cx, water + 30, 90, 0, Pi);
        cairo_line_to(cr, cx - 100, 950);
        cairo_line_to(cr, cx + 100, 950);
        cairo_close_path(cr);
        FillColor(cr, Rgb(0x241a38));
    }
    for (double x = 20; x < Width; x += 60) {
        cairo_rectangle(cr, x, 900, 3, 30);
        FillColor(cr, Rgb(0x5a5a7a));
        Glow(cr, x + 1.5, 900, 16, Rgb(0xffe0a0));
    }
    for (int i = 0; i < 22; ++i) {
        const double x = rng.Range(0, Width);
        Circle(cr, x, 938, 3);
        FillColor(cr, rng.Chance(0.5) ? Rgb(0xff4040) : Rgb(0xfff8e0));
    }
    // The river mirrors the towers and the lights in wavering streaks.
    cairo_rectangle(cr, 0, water, Width, Height - water);
    FillPattern(cr, Linear(0, water, 0, Height, {{0, Rgb(0x3a2a5a)}, {1, Rgb(0x0e1030)}}));
    // Called once the skyline, the bridge and the river's base colour are in place. Streaks and
    // boats come afterwards, so they stay on top of what it paints.
    Reflect(cr, water, Height - water, 0.5, 6);
    const std::vector<Color> lights = {Rgb(0xffd880), Rgb(0x9ad8ff), Rgb(0xff80c0), Rgb(0xffe0a0)};
    for (int i = 0; i < 260; ++i) {
        const double x = rng.Range(0, Width), y = rng.Range(water + 4, Height);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.Range(10, 40), y);
        SetColor(cr,
                 WithAlpha(rng.Pick(lights), rng.Range(0.2, 0.6) * (1.2 - (y - water) / (Height - water))));
        cairo_set_line_width(cr, rng.Range(1.5, 3.5));
        cairo_stroke(cr);
    }
    for (int i = 0; i < 6; ++i) {
        // The boats take three lanes in turn, at 1070, 1155 and 1240, shifted by up to 15. Lanes
        // are 85 apart, so boats in different lanes keep at least 55 units between their centre
        // heights.
        const double x = 90 + i * 160 + rng.Range(-30, 30), y = 1070 + (i % 3) * 85 + rng.Range(-15, 15);
        RoundRect(cr, x - 60, y - 12, 120, 24, 10);
        FillColor(cr, Hsv(200 + i * 40, 0.5, 0.45));
        cairo_rectangle(cr, x - 35, y - 34, 70, 22);
        FillColor(cr, Rgb(0x2a2a48));
        for (int k = 0; k < 5; ++k) {
            Circle(cr, x - 28 + k * 14, y - 23, 3.5);
            FillColor(cr, rng.Pick(lights));
        }
        Glow(cr, x, y, 80, Color{1, 0.85, 0.5, 0.2});
    }
    // A jetty with lamps in the near corner.
    cairo_rectangle(cr, 0, 1230, 230, 20);
    FillColor(cr, Rgb(0x3a2a30));
    for (double x = 10; x < 230; x += 50) {
        cairo_rectangle(cr, x, 1250, 8, 50);
        FillColor(cr, Rgb(0x2a1e24));
    }
    for (double x = 30; x < 230; x += 90) {
        cairo_rectangle(cr, x, 1170, 4, 60);
        FillColor(cr, Rgb(0x5a5a7a));
        Glow(cr, x + 2, 1170, 30, Rgb(0xffe0a0));
    }
}

void DrawDeepSpace(cairo_t* cr, Rng& rng) {
    cairo_rectangle(cr, 0, 0, Width, Height);
    FillPattern(cr,
                Linear(0, 0, Width, Height, {{0, Rgb(0x0a0a24)}, {0.5, Rgb(0x141038)}, {1, Rgb(0x06142a)}}));
    const std::vector<Color> nebula = {Rgb(0x8a3ad8), Rgb(0x2ab0c8), Rgb(0xe04a9a),
                                       Rgb(0xf08a3a), Rgb(0x3a60e0), Rgb(0x40c890)};
    // The scatter area reaches 100 units past the canvas on all sides, so colour also bleeds in
    // from the edges. The clouds come before the stars, which would otherwise be tinted by them.
    for (const Pt& p : Scatter(rng, -100, -100, Width + 200, Height + 200, 22)) {
        Glow(cr, p.x, p.y, rng.Range(180, 360), WithAlpha(rng.Pick(nebula), rng.Range(0.18, 0.35)));
    }
    Stars(cr, rng, 0, 0, Width, Height, 1100);

    // Spiral galaxy.
    for (int arm = 0; arm < 2; ++arm) {
        for (int i = 0; i < 260; ++i) {
            // t runs from 0 at the core to almost 1 at the tip. The arm makes 1.8 turns while its
            // radius grows from 10 to 160, and the second arm starts half a turn later. Halfway,
            // at i = 130, t is 0.5 and the radius 85. The 0.55 on y tilts the disc, and outer dots
            // scatter more, shrink and turn bluer.
            const double t = i / 260.0;
            const double a = arm * Pi + t * 3.6 * Pi;
            const double r = 10 + t * 150;
            const double x = 720 + std::cos(a) * r + rng.Range(-10, 10) * (1 + t);
            const double y = 560 + std::sin(a) * r * 0.55 + rng.Range(-6, 6) * (1 + t);
            Circle(cr, x, y, rng.Range(0.8, 2.6) * (1.2 - t));
            FillColor(cr, Mix(Rgb(0xfff0d0), Rgb(0x9ab8ff), t));
        }
    }
    Glow(cr, 720, 560, 70, Color{1, 0.95, 0.8, 0.7});

    // Ringed planet: back half of the ring, the globe, then the front half.
    const double px = 290, py = 400, pr = 150;
    // Builds one half of the tilted ring. Angles 0 to Pi pass through the bottom of the screen,
    // which is the near side, and Pi to 2 Pi through the top. The half has to be painted in two
    // calls around the globe, or the ring could not pass both behind and in front of it.
    auto ring = [&](bool front) {
        cairo_save(cr);
        cairo_translate(cr, px, py);
        cairo_rotate(cr, -0.35);
        cairo_scale(cr, 1, 0.28);
        cairo_new_sub_path(cr);
        if (front)
            cairo_arc(cr, 0, 0, pr * 1.85, 0, Pi);
        else
            cairo_arc(cr, 0, 0, pr * 1.85, Pi, 2 * Pi);
        cairo_new_sub_path(cr);
        if (front)
            cairo_arc_negative(cr, 0, 0, pr * 1.3, Pi, 0);
        else
            cairo_arc_negative(cr, 0, 0, pr * 1.3, 2 * Pi, Pi);
        // Restoring before the fill keeps the shape, because cairo transforms points as they are
        // added and does not save the path with the graphics state. The flattened ellipse stays,
        // while the fill runs in plain canvas coordinates.
        cairo_restore(cr);
        // The outer and inner half discs overlap, and even-odd counts the inner one twice, which
        // leaves it empty. This is set after the restore, so it has to be put back by hand below,
        // or later overlapping shapes filled together would get holes.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        FillColor(cr, Color{0.95, 0.8, 0.6, 0.75});
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    };
    ring(false);
    cairo_save(cr);
    Circle(cr, px, py, pr);
    // Confines the bands and the shading to the globe until the matching restore. The front half
    // of the ring has to wait for that restore, or it would be cut off at the globe's edge.
    cairo_clip(cr);
    const std::vector<Color> bands = {Rgb(0xe8b878), Rgb(0xd89058), Rgb(0xf0d0a0), Rgb(0xc87848),
                                      Rgb(0xe8c090)};
    for (int i = 0; i < 12; ++i) {
        cairo_save(cr);
        cairo_translate(cr, px, py);
        cairo_rotate(cr, -0.35);
        // Twelve stripes of pr / 6 = 25 units cover the full 300-unit height, and the extra unit
        // hides seams between them. The tilt matches the ring's, and a square of side 2 * pr still
        // covers the disc however it is turned.
        cairo_rectangle(cr, -pr, -pr + i * pr / 6, pr * 2, pr / 6 + 1);
        cairo_restore(cr);
        FillColor(cr, bands[static_cast<std::size_t>(i) % bands.size()]);
    }
    // The circle is added again because clipping consumed the first one. This layer goes over the
    // bands and darkens the side away from the upper-left light.
    Circle(cr, px, py, pr);
    FillPattern(cr,
                Radial(px - pr * 0.4, py - pr * 0.4, pr * 0.2, pr * 1.5,
                       {{0, Color{1, 1, 1, 0.15}}, {0.6, Color{0, 0, 0, 0}}, {1, Color{0, 0, 0.1, 0.7}}}));
    cairo_restore(cr);
    ring(true);

    // Smaller worlds.
    auto planet = [&](double x, double y, double r, Color a, Color b) {
        Glow(cr, x, y, r * 1.6, WithAlpha(a, 0.25));
        Circle(cr, x, y, r);
        FillPattern(
            cr, Radial(x - r * 0.4, y - r * 0.4, r * 0.1, r * 1.3, {{0, Lighter(a, 0.3)}, {0.7, a}, {1, b}}));
    };
    planet(820, 190, 48, Rgb(0xe85a3a), Rgb(0x5a1a10));
    planet(790, 980, 105, Rgb(0x3a8ae8), Rgb(0x0a2050));
    cairo_save(cr);
    // Land and clouds can reach past the globe, for example a patch centred 80 units out with a
    // radius near 40 against the globe's 105, so they are clipped to it. They also cover the
    // shading planet painted, which is why a second shadow layer follows them.
    Circle(cr, 790, 980, 105);
    cairo_clip(cr);
    for (int i = 0; i < 6; ++i) {
        Smooth(cr, Blob(rng, 790 + rng.Range(-80, 80), 980 + rng.Range(-80, 80), rng.Range(20, 40), 0.4, 8),
               true);
        FillColor(cr, Rgb(0x4ab86a, 0.85));
    }
    for (int i = 0; i < 5; ++i) {
        Ellipse(cr, 790 + rng.Range(-90, 90), 980 + rng.Range(-90, 90), rng.Range(30, 60), rng.Range(6, 10),
                0.2);
        FillColor(cr, Color{1, 1, 1, 0.55});
    }
    Circle(cr, 790, 980, 105);
    FillPattern(cr,
                Radial(750, 940, 20, 150,
                       {{0, Color{0, 0, 0, 0}}, {0.6, Color{0, 0, 0, 0.1}}, {1, Color{0, 0, 0.1, 0.75}}}));
    cairo_restore(cr);
    planet(140, 1080, 72, Rgb(0xc8c4bc), Rgb(0x3a3a40));
    for (int i = 0; i < 9; ++i) {
        Circle(cr, 140 + rng.Range(-50, 50), 1080 + rng.Range(-50, 50), rng.Range(5, 14));
        FillColor(cr, Color{0.3, 0.3, 0.35, 0.35});
    }
    planet(520, 170, 26, Rgb(0x8ae8d8), Rgb(0x1a4a50));
    planet(250, 1230, 24, Rgb(0xf0a040), Rgb(0x4a2a10));
    planet(235, 725, 34, Rgb(0xb080f0), Rgb(0x2a1a50));
    Ellipse(cr, 235, 725, 62, 12, -0.3);
    SetColor(cr, Color{0.9, 0.85, 1, 0.8});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);

    // Asteroid belt across the lower middle.
    for (int i = 0; i < 70; ++i) {
        // One random t sets both coordinates, so the rocks form a band that rises from y = 900
        // beyond the left edge to 640 beyond the right one, with 50 units of scatter up or down.
        const double t = rng.Uniform();
        const double x = -40 + t * (Width + 80);
        const double y = 900 - t * 260 + rng.Range(-50, 50);
        Smooth(cr, Blob(rng, x, y, rng.Range(4, 16), 0.35, 7), true);
        FillColor(cr, Vary(rng, Rgb(0x8a7a6a), 10, 0.3));
    }
    // Comet.
    cairo_move_to(cr, 560, 740);
    cairo_line_to(cr, 260, 620);
    cairo_line_to(cr, 250, 660);
    cairo_close_path(cr);
    // The gradient runs from the head to (255, 640), the midpoint of the tail's end, and reaches
    // zero alpha there, so the tail has no visible end.
    FillPattern(cr, Linear(560, 740, 255, 640, {{0, Color{0.8, 0.95, 1, 0.8}}, {1, Color{0.5, 0.8, 1, 0}}}));
    Glow(cr, 560, 740, 26, Rgb(0xe8f8ff));
    // A little rocket with its flame.
    cairo_save(cr);
    // The rocket is drawn around its own origin with the nose at (0, -70) and turned clockwise by
    // 0.6 radians. The fills happen before the restore, so their gradients use these local
    // coordinates too.
    cairo_translate(cr, 420, 1130);
    cairo_rotate(cr, 0.6);
    cairo_move_to(cr, 0, -70);
    cairo_curve_to(cr, 28, -40, 26, 20, 20, 40);
    cairo_line_to(cr, -20, 40);
    cairo_curve_to(cr, -26, 20, -28, -40, 0, -70);
    cairo_close_path(cr);
    FillPattern(cr, Linear(-26, 0, 26, 0, {{0, Rgb(0xffffff)}, {1, Rgb(0xb8c0d0)}}));
    Circle(cr, 0, -20, 10);
    FillColor(cr, Rgb(0x3ab0f0));
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 18, 10);
        cairo_line_to(cr, side * 36, 50);
        cairo_line_to(cr, side * 18, 40);
        cairo_close_path(cr);
        FillColor(cr, Rgb(0xe84a3a));
    }
    cairo_move_to(cr, -14, 42);
    cairo_curve_to(cr, -10, 80, 0, 100, 0, 110);
    cairo_curve_to(cr, 0, 100, 10, 80, 14, 42);
    cairo_close_path(cr);
    FillPattern(cr, Linear(0, 42, 0, 110, {{0, Rgb(0xfff0a0)}, {1, Color{1, 0.4, 0.1, 0}}}));
    cairo_restore(cr);
    // An astronaut drifting on a tether.
    cairo_save(cr);
    cairo_translate(cr, 845, 1190);
    cairo_rotate(cr, -0.3);
    // Arms and legs are collected in one path and share a single fill. The torso is painted after
    // them and hides where they join.
    for (int side = -1; side <= 1; side += 2) {
        RoundRect(cr, side * 30 - 12, -20, 24, 56, 12);
        RoundRect(cr, side * 14 - 11, 30, 22, 56, 11);
    }
    FillColor(cr, Rgb(0xe8ecf4));
    RoundRect(cr, -30, -30, 60, 70, 20);
    FillPattern(cr, Linear(-30, 0, 30, 0, {{0, Rgb(0xffffff)}, {1, Rgb(0xb8c0d0)}}));
    RoundRect(cr, -40, -40, 18, 60, 6);
    FillColor(cr, Rgb(0xa8b0c0));
    Circle(cr, 0, -58, 30);
    FillColor(cr, Rgb(0xf0f4f8));
    Ellipse(cr, 4, -58, 20, 15);
    FillPattern(cr, Linear(-16, -70, 20, -45, {{0, Rgb(0xffd890)}, {1, Rgb(0x3a5a9a)}}));
    RoundRect(cr, -12, -10, 24, 16, 4);
    FillColor(cr, Rgb(0x3a8ae0));
    cairo_restore(cr);
    // The tether is in canvas coordinates, after the restore, so it does not follow the astronaut.
    // Moving the figure means moving this start point as well.
    cairo_move_to(cr, 800, 1210);
    cairo_curve_to(cr, 700, 1260, 650, 1150, 600, 1215);
    SetColor(cr, Rgb(0xd8d8e0, 0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Firework(cr, rng, 120, 1240, 30, Rgb(0x9af0ff));
    // A satellite.
    cairo_save(cr);
    cairo_translate(cr, 580, 1210);
    cairo_rotate(cr, -0.4);
    cairo_rectangle(cr, -15, -12, 30, 24);
    FillColor(cr, Rgb(0xd8c878));
    for (int side = -1; side <= 1; side += 2) {
        // The left panel covers -70 to -20 and the right one 20 to 70, which leaves a gap of 5
        // units on either side of the body.
        cairo_rectangle(cr, side > 0 ? 20 : -70, -10, 50, 20);
        FillColor(cr, Rgb(0x2a4aa8));
    }
    cairo_restore(cr);
}

void DrawWinterVillage(cairo_t* cr, Rng& rng) {
    cairo_rectangle(cr, 0, 0, Width, 760);
    FillPattern(cr, Linear(0, 0, 0, 760, {{0, Rgb(0x081430)}, {0.5, Rgb(0x15305e)}, {1, Rgb(0x3a5a8a)}}));
    Stars(cr, rng, 0, 0, Width, 620, 240);
    // Aurora ribbons.
    const std::vector<Color> aurora = {Rgb(0x40f0a0), Rgb(0xb060f0), Rgb(0x30d0e0), Rgb(0xf070c0)};
    for (int band = 0; band < 4; ++band) {
        const double base = 140 + band * 80;
        const double phase = rng.Range(0, 2 * Pi);
        // A ribbon is a row of upright strips. They are 7 wide but 6 apart, so no gaps show. The
        // lower edge follows two sine waves, the height swings between 50 and 130, and the alpha
        // rises from zero at the top to 0.24 at the lower edge.
        for (double x = -20; x < Width + 20; x += 6) {
            const double y = base + std::sin(x / 140 + phase) * 50 + std::sin(x / 53 + phase * 2) * 18;
            const double h = 90 + std::sin(x / 90 + phase) * 40;
            cairo_rectangle(cr, x, y - h, 7, h);
            // The colour slides from this band's entry to the next one across the picture, and the
            // remainder makes the last band end in the first colour. The clamp is needed because x
            // starts at -20 and runs past the right edge.
            const Color c =
                Mix(aurora[static_cast<std::size_t>(band)], aurora[static_cast<std::size_t>(band + 1) % 4],
                    std::clamp(x / Width, 0.0, 1.0));
            FillPattern(cr, Linear(0, y - h, 0, y, {{0, WithAlpha(c, 0)}, {1, WithAlpha(c, 0.24)}}));
        }
    }
    Moon(cr, rng, 160, 130, 46);
    cairo_move_to(cr, 600, 60);
    cairo_line_to(cr, 760, 120);
    SetColor(cr, Color{1, 1, 1, 0.7});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Glow(cr, 760, 120, 9, Rgb(0xffffff));
    Sparkle(cr, 480, 330, 12, Rgb(0xfff0c0));
    Cloud(cr, rng, 430, 105, 170, Rgb(0x8a9ac8, 0.7), Rgb(0x3a4a78, 0.7));
    Sparkle(cr, 900, 250, 10, Rgb(0xc0e8ff));

    auto far = Ridge(rng, -20, Width + 20, 580, 70, 7, 0.5);
    // Peaks are added to the ridge line before Mountains paints it; adding them afterwards would
    // change nothing in the picture.
    AddPeak(far, 700, 190, 140);
    AddPeak(far, 220, 130, 120);
    AddPeak(far, 470, 70, 90);
    Mountains(cr, far, 800, Rgb(0xb8c8e8), Rgb(0x6a80b0), 560, rng);
    auto hill = Hills(rng, -20, Width + 20, 690, 40, 3);
    BelowLine(cr, hill, Height, true);
    FillPattern(cr, Linear(0, 650, 0, Height, {{0, Rgb(0xdfe8f8)}, {1, Rgb(0xa8bcd8)}}));
    for (int i = 0; i < 30; ++i) {
        const double x = rng.Range(-10, Width + 10);
        // The foot of the tree is read from the same line that shaped the snowfield and then
        // lowered by 5 to 30, so trees stand in the snow and not above it. The x range stays
        // within the 20-unit margin the line was built with.
        PineTree(cr, rng, x, LineY(hill, x) + rng.Range(5, 30), rng.Range(40, 80), Rgb(0x2a4a48));
    }
    // The village, rows of cottages climbing toward the viewer.
    const std::vector<Color> walls = {Rgb(0xc84a3a), Rgb(0xe8b050), Rgb(0x4a7ab8), Rgb(0x8a5a9a),
                                      Rgb(0xe8e0d0), Rgb(0x5a9a6a), Rgb(0xd87a4a)};
    for (int row = 0; row < 3; ++row) {
        // Rows stand at 770, 890 and 1010, with houses about 90, 115 and 140 wide, and are painted
        // back to front so that nearer roofs cover farther walls.
        const double base = 770 + row * 120;
        double x = 40 + rng.Range(-30, 30) + row * 40;
        while (x < Width - 40) {
            const double w = 90 + row * 25 + rng.Range(-10, 10);
            SnowRoofHouse(cr, rng, x, base, w, w * 0.62, rng.Pick(walls), Rgb(0x5a3a30));
            // x is the centre of a house, so the gap has to make room for both eaves. In the front
            // row, houses 130 and 150 wide need 0.6 * 280 = 168 units between centres and get at
            // least 130 + 60 = 190.
            x += w + rng.Range(60, 140);
        }
    }
    // Street lamps, the snowman, a sled, the skating pond.
    for (double x = 60; x < Width; x += 210) {
        cairo_rectangle(cr, x, 1040, 5, 110);
        FillColor(cr, Rgb(0x2a2a3a));
        Glow(cr, x + 2.5, 1040, 50, Color{1, 0.85, 0.5, 0.55});
        Circle(cr, x + 2.5, 1040, 8);
        FillColor(cr, Rgb(0xfff0b0));
    }
    Ellipse(cr, 640, 1210, 230, 50);
    FillPattern(cr, Linear(0, 1160, 0, 1260, {{0, Rgb(0xb8e0f8)}, {1, Rgb(0x7ab0e0)}}));
    for (int i = 0; i < 3; ++i) {
        // The figures stand at x = 520, 630 and 740, and the middle one is 14 units lower, which
        // keeps them from lining up on the ice.
        const double x = 520 + i * 110, y = 1200 + (i % 2) * 14;
        Ellipse(cr, x, y - 26, 10, 22);
        FillColor(cr, rng.Pick(walls));
        Circle(cr, x, y - 56, 9);
        FillColor(cr, Rgb(0xf8d8b8));
        cairo_move_to(cr, x - 8, y - 62);
        cairo_line_to(cr, x, y - 76);
        cairo_line_to(cr, x + 8, y - 62);
        FillColor(cr, rng.Pick(walls));
    }
    const double sx = 200, sy = 1220;
    // The three balls go into one path and share one gradient, so the light falls across the whole
    // figure. The lower two centres are 85 apart while the radii add up to 95, so the balls
    // overlap without a gap.
    Circle(cr, sx, sy - 50, 55);
    Circle(cr, sx, sy - 135, 40);
    Circle(cr, sx, sy - 195, 28);
    FillPattern(cr, Radial(sx - 20, sy - 170, 10, 170, {{0, Rgb(0xffffff)}, {1, Rgb(0xc8d4e8)}}));
    cairo_move_to(cr, sx, sy - 195);
    cairo_line_to(cr, sx + 34, sy - 188);
    cairo_line_to(cr, sx, sy - 185);
    FillColor(cr, Rgb(0xf08a2a));
    for (int side = -1; side <= 1; side += 2) {
        Circle(cr, sx + side * 10, sy - 203, 4);
        FillColor(cr, Rgb(0x1a1a1a));
        cairo_move_to(cr, sx + side * 35, sy - 140);
        cairo_line_to(cr, sx + side * 90, sy - 175);
        SetColor(cr, Rgb(0x5a3a22));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, sx - 30, sy - 222, 60, 8);
    cairo_rectangle(cr, sx - 20, sy - 262, 40, 42);
    FillColor(cr, Rgb(0x2a2a30));
    RoundRect(cr, sx - 36, sy - 165, 72, 14, 6);
    FillColor(cr, Rgb(0xd83a3a));
    for (int i = 0; i < 3; ++i) {
        Circle(cr, sx, sy - 120 + i * 22, 4);
        FillColor(cr, Rgb(0x2a2a30));
    }
    RoundRect(cr, 340, 1235, 130, 14, 4);
    RoundRect(cr, 340, 1205, 130, 12, 4);
    FillColor(cr, Rgb(0x7a4a2a));
    // White strips 4 units wider at both ends go over the brown planks, so this fill has to come
    // after theirs.
    RoundRect(cr, 336, 1196, 138, 12, 6);
    RoundRect(cr, 336, 1228, 138, 10, 5);
    FillColor(cr, Rgb(0xffffff));
    cairo_rectangle(cr, 350, 1249, 8, 30);
    cairo_rectangle(cr, 452, 1249, 8, 30);
    FillColor(cr, Rgb(0x3a3a40));
    for (int i = 0; i < 3; ++i) {
        RoundRect(cr, 360 + i * 34, 1262, 28, 24, 3);
        FillColor(cr, i == 1 ? Rgb(0x3a8a4a) : Rgb(0xd83a3a));
        // The ribbon starts 12 units in and is 4 wide, which centres it on the 28-unit parcel;
        // both use the same step of 34.
        cairo_rectangle(cr, 372 + i * 34, 1262, 4, 24);
        FillColor(cr, Rgb(0xf8d040));
    }
    RoundRect(cr, 820, 1230, 120, 20, 6);
    FillColor(cr, Rgb(0xc84a2a));
    cairo_move_to(cr, 810, 1265);
    cairo_line_to(cr, 950, 1265);
    cairo_curve_to(cr, 965, 1265, 965, 1245, 955, 1240);
    SetColor(cr, Rgb(0x8a8a9a));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        // A coin flip puts a tree at the left or the right edge, which keeps the middle of the
        // scene open and frames it with taller pines.
        PineTree(cr, rng, rng.Chance(0.5) ? rng.Range(0, 120) : rng.Range(860, Width), rng.Range(1000, 1180),
                 rng.Range(130, 200), Rgb(0x2a5a48));
    }
    // Falling snow over everything.
    for (const Pt& p : Scatter(rng, 0, 0, Width, Height, 700)) {
        Circle(cr, p.x, p.y, rng.Range(1.2, 4.0));
        FillColor(cr, Color{1, 1, 1, rng.Range(0.5, 0.95)});
    }
}

void DrawLanternFestival(cairo_t* cr, Rng& rng) {
    const double water = 900;
    cairo_rectangle(cr, 0, 0, Width, water);
    FillPattern(
        cr, Linear(0, 0, 0, water,
                   {{0, Rgb(0x0a1238)}, {0.5, Rgb(0x2a1a58)}, {0.85, Rgb(0x7a3a60)}, {1, Rgb(0xd8705a)}}));
    Stars(cr, rng, 0, 0, Width, 600, 200);
    Moon(cr, rng, 800, 250, 58);
    Firework(cr, rng, 200, 260, 110, Rgb(0xff70a0));
    Firework(cr, rng, 560, 150, 80, Rgb(0x80e0ff));
    Firework(cr, rng, 880, 480, 70, Rgb(0xfff080));

    // Hills and the town across the water.
    auto hills = Hills(rng, -20, Width + 20, 740, 50, 3);
    BelowLine(cr, hills, water, true);
    FillColor(cr, Rgb(0x2a1a40));
    double x = -10;
    while (x < Width) {
        const double w = rng.Range(40, 80);
        const double top = LineY(hills, x) + rng.Range(20, 70);
        cairo_rectangle(cr, x, top, w, water - top);
        FillColor(cr, Mix(Rgb(0x3a2050), Rgb(0x1a1030), rng.Uniform()));
        cairo_move_to(cr, x - 6, top);
        cairo_line_to(cr, x + w / 2, top - w * 0.35);
        cairo_line_to(cr, x + w + 6, top);
        cairo_close_path(cr);
        FillColor(cr, Rgb(0x1a0e28));
        for (double wy = top + 10; wy < water - 10; wy += 18) {
            for (double wx = x + 6; wx < x + w - 10; wx += 16) {
                // Unlit windows are skipped and not painted dark, so about 55 percent of the
                // places show bare wall.
                if (!rng.Chance(0.45)) continue;
                cairo_rectangle(cr, wx, wy, 7, 9);
                FillColor(cr, Rgb(0xffc860));
            }
        }
        x += w + rng.Range(2, 12);
    }
    // Arched bridge on the right.
    cairo_new_sub_path(cr);
    // The outer arc runs from right to left over the top, and the inner one comes back from left
    // to right, enclosing a band 30 units thick. Both ends lie between about 922 and 927, below
    // the waterline at 900, so the water painted later hides them.
    cairo_arc_negative(cr, 760, 960, 220, -0.15, Pi + 0.15);
    cairo_arc(cr, 760, 960, 190, Pi + 0.2, -0.2);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0xa83a2a));
    for (int i = 0; i <= 10; ++i) {
        // Eleven posts divide the arch evenly between 0.2 radians from either end, with their feet
        // on the outer edge. Those with an even index carry a lantern, which makes six.
        const double a = Pi + 0.2 + i * (Pi - 0.4) / 10;
        const double px = 760 + std::cos(a) * 220, py = 960 + std::sin(a) * 220;
        cairo_rectangle(cr, px - 3, py - 26, 6, 26);
        FillColor(cr, Rgb(0xc84a30));
        if (i % 2 == 0) PaperLantern(cr, px, py - 40, 9, Rgb(0xff6a3a));
    }

    // Water with reflected glow.
    cairo_rectangle(cr, 0, water, Width, Height - water);
    FillPattern(cr, Linear(0, water, 0, Height, {{0, Rgb(0x5a2a50)}, {1, Rgb(0x0e1030)}}));
    const std::vector<Color> warm = {Rgb(0xffb040), Rgb(0xff7a3a), Rgb(0xffd870), Rgb(0xff5a6a),
                                     Rgb(0xffa0c0)};
    for (int i = 0; i < 220; ++i) {
        const double px = rng.Range(0, Width), py = rng.Range(water + 4, Height);
        cairo_move_to(cr, px, py);
        cairo_line_to(cr, px + rng.Range(8, 30), py);
        SetColor(cr, WithAlpha(rng.Pick(warm), rng.Range(0.2, 0.55)));
        cairo_set_line_width(cr, rng.Range(1.5, 3));
        cairo_stroke(cr);
    }
    // This comes after the bridge, the town and the glints, and before the floating lanterns, boat
    // and flowers, which are painted over its result.
    Reflect(cr, water, Height - water, 0.4, 5);
    // Floating lanterns on the water.
    for (const Pt& p : Scatter(rng, 20, water + 40, Width - 40, Height - water - 60, 16)) {
        // Size grows with the distance below the waterline to suggest depth: about 17 at 40 units
        // below it and about 28 at 200.
        const double s = 14 + (p.y - water) / 14;
        Glow(cr, p.x, p.y, s * 2.5, Color{1, 0.7, 0.3, 0.35});
        cairo_move_to(cr, p.x - s, p.y);
        cairo_line_to(cr, p.x + s, p.y);
        cairo_line_to(cr, p.x + s * 0.7, p.y + s * 0.35);
        cairo_line_to(cr, p.x - s * 0.7, p.y + s * 0.35);
        cairo_close_path(cr);
        FillColor(cr, Rgb(0x8a4a2a));
        cairo_move_to(cr, p.x - s * 0.7, p.y);
        cairo_line_to(cr, p.x - s * 0.5, p.y - s * 1.1);
        cairo_line_to(cr, p.x + s * 0.5, p.y - s * 1.1);
        cairo_line_to(cr, p.x + s * 0.7, p.y);
        cairo_close_path(cr);
        FillPattern(cr, Linear(0, p.y - s * 1.1, 0, p.y, {{0, rng.Pick(warm)}, {1, Rgb(0xfff4c8)}}));
    }
    // Lotus lanterns and a rowing boat in front.
    for (int i = 0; i < 4; ++i) {
        const double px = 100 + i * 250 + rng.Range(-40, 40), py = 1150 + rng.Range(-60, 100);
        Glow(cr, px, py, 60, Color{1, 0.6, 0.7, 0.35});
        Flower(cr, px, py, 28, 8, Rgb(0xf890b8), Rgb(0xfff0a0), rng.Range(0, Pi));
    }
    cairo_move_to(cr, 300, 1250);
    cairo_curve_to(cr, 360, 1290, 520, 1290, 580, 1250);
    cairo_close_path(cr);
    FillColor(cr, Rgb(0x3a2018));
    Ellipse(cr, 440, 1225, 16, 26);
    FillColor(cr, Rgb(0x2a1a28));
    Circle(cr, 440, 1190, 12);
    FillColor(cr, Rgb(0x2a1a28));
    // A small sky lantern serves here as the boat's light beside the seated figure.
    SkyLantern(cr, 470, 1195, 16, Rgb(0xffb040));
    // Sky lanterns drifting up, small and far above, big and close below.
    for (const Pt& p : Scatter(rng, 20, 80, Width - 40, 760, 46)) {
        // Points range from y = 80 to y = 840, so sizes run from 12 high in the sky to 31 low
        // down.
        SkyLantern(cr, p.x, p.y, 10 + p.y / 40, rng.Pick(warm));
    }
    // Strings of paper lanterns across the top.
    for (int str = 0; str < 2; ++str) {
        const double y0 = 40 + str * 70, sag = 90 + str * 40;
        cairo_move_to(cr, -10, y0);
        cairo_curve_to(cr, Width * 0.3, y0 + sag, Width * 0.7, y0 + sag, Width + 10, y0);
        SetColor(cr, Rgb(0x2a1a1a));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (int i = 0; i < 9; ++i) {
            // Places lanterns at even steps along the string. The extra half step for the second
            // string puts its lanterns between those of the first, and t stays between about 0.05
            // and 0.95, so none hangs at the very ends.
            const double t = (i + 0.5 + str * 0.5) / 9.5;
            const double px = -10 + t * (Width + 20);
            // With both control points at y0 + sag, the curve's height is y0 + 3 * sag * t * (1 -
            // t), which is what this computes, so lanterns follow the string's dip. For the fifth
            // lantern of the first string, t is 4.5 / 9.5, about 0.47, and py is 40 + 67 = 107.
            // The even spacing in px is a close match, as the controls sit near the thirds of the
            // width.
            const double py = y0 + sag * 0.75 * 4 * t * (1 - t);
            PaperLantern(cr, px, py, 20 - str * 4, i % 2 ? Rgb(0xe8402a) : Rgb(0xf8b030));
        }
    }
}

}  // namespace picturegen
