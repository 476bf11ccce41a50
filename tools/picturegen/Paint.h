// tools/picturegen/Paint.h: colours, gradients, paths and the small set of painted objects that the
// scenes are built from. All drawing goes to a cairo context sized Width x Height.
#pragma once
#include <cairo.h>

#include <initializer_list>
#include <vector>

#include "Random.h"

namespace picturegen {

constexpr int Width = 975;
constexpr int Height = 1300;

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

struct Pt {
    double x = 0, y = 0;
};

struct Stop {
    double offset;
    Color color;
};

Color Rgb(int hex, double alpha = 1.0);
// Hue in degrees, saturation and value in [0, 1].
Color Hsv(double hue, double sat, double val, double alpha = 1.0);
Color Mix(Color a, Color b, double t);
Color Lighter(Color c, double t);
Color Darker(Color c, double t);
Color WithAlpha(Color c, double alpha);
// A colour nudged at random in hue and brightness, so repeated objects never match exactly.
Color Vary(Rng& rng, Color c, double hueSpread, double valSpread);

void SetColor(cairo_t* cr, Color c);
void FillColor(cairo_t* cr, Color c);  // fills and clears the current path
cairo_pattern_t* Linear(double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
cairo_pattern_t* Radial(double cx, double cy, double r0, double r1, std::initializer_list<Stop> stops);
void FillPattern(cairo_t* cr, cairo_pattern_t* pattern);  // fills, clears the path, releases the pattern

// Paths (added to the current path; nothing is filled).
void Circle(cairo_t* cr, double x, double y, double r);
void Ellipse(cairo_t* cr, double x, double y, double rx, double ry, double angle = 0.0);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Polygon(cairo_t* cr, const std::vector<Pt>& pts);
// A Catmull-Rom curve through the points.
void Smooth(cairo_t* cr, const std::vector<Pt>& pts, bool closed);
void StarPath(cairo_t* cr, double x, double y, double outer, double inner, int points, double angle);

// A ridge line from x0 to x1 by midpoint displacement: 2^levels segments, roughness in (0, 1).
std::vector<Pt> Ridge(Rng& rng, double x0, double x1, double y, double amp, int levels, double roughness);
// A gently rolling line from x0 to x1 from a few random sine waves.
std::vector<Pt> Hills(Rng& rng, double x0, double x1, double y, double amp, int waves);
// Path from the line down to `bottom` (or up, when bottom is above the line).
void BelowLine(cairo_t* cr, const std::vector<Pt>& line, double bottom, bool smooth);
// The height of a polyline at x, by linear interpolation.
double LineY(const std::vector<Pt>& line, double x);
// Raises a ridge into a summit: a smooth bump of the given height and half-width around x.
void AddPeak(std::vector<Pt>& ridge, double x, double height, double halfWidth);
// A mountain range below the ridge, shaded on the right of each peak and snow-capped above snowLine
// (no snow when snowLine is 0).
void Mountains(cairo_t* cr, const std::vector<Pt>& ridge, double bottom, Color top, Color base,
               double snowLine, Rng& rng);
// An irregular round outline of n points.
std::vector<Pt> Blob(Rng& rng, double x, double y, double r, double wobble, int n);

// Painted objects. y is the ground line where an object stands on it.
void Cloud(cairo_t* cr, Rng& rng, double x, double y, double w, Color light, Color shade);
void PineTree(cairo_t* cr, Rng& rng, double x, double y, double h, Color leaf);
void RoundTree(cairo_t* cr, Rng& rng, double x, double y, double h, Color leaf);
void PalmTree(cairo_t* cr, Rng& rng, double x, double y, double h, double lean, Color leaf);
void Flower(cairo_t* cr, double x, double y, double r, int petals, Color petal, Color centre, double angle);
void Tulip(cairo_t* cr, double x, double y, double h, Color petal, Color stem);
void GrassTuft(cairo_t* cr, Rng& rng, double x, double y, double h, Color c);
// A pointed oval leaf with a midrib, s its half-length.
void Leaf(cairo_t* cr, double x, double y, double s, double angle, Color c);
void Butterfly(cairo_t* cr, double x, double y, double s, double angle, Color wing, Color spot);
void Bird(cairo_t* cr, double x, double y, double s, Color c);
void Fish(cairo_t* cr, double x, double y, double len, bool facingRight, Color body, Color fin, Color stripe);
void Bubble(cairo_t* cr, double x, double y, double r);
void House(cairo_t* cr, Rng& rng, double x, double y, double w, double h, Color wall, Color roof, bool lit);
void Boat(cairo_t* cr, double x, double y, double w, Color hull, Color sail, bool facingRight);
// A hot-air balloon whose envelope (centre x, y, radius r) is striped in the given colours.
void Balloon(cairo_t* cr, double x, double y, double r, const std::vector<Color>& stripes);
void Rock(cairo_t* cr, Rng& rng, double x, double y, double r, Color c);
void Glow(cairo_t* cr, double x, double y, double r, Color c);
void Sparkle(cairo_t* cr, double x, double y, double r, Color c);

// Mirrors the `depth` pixels above waterY into the water below it, in thin strips that waver more with
// distance from the shore line.
void Reflect(cairo_t* cr, double waterY, double depth, double alpha, double wobble);

// Scatters `count` points over a rectangle on a jittered grid, so that every part gets its share.
std::vector<Pt> Scatter(Rng& rng, double x, double y, double w, double h, int count);

// The shared last touch: a soft painterly mottle, light from the top left and a faint vignette, so that no
// region is flat and two similar regions still differ in tone.
void Finish(cairo_surface_t* surface, Rng& rng, double mottle);

}  // namespace picturegen
