// The drawing kit every art set shares: colours, shapes, blur and shadow, and the writer of sprites with
// their side files. A set is a function that draws a group of sprites; each file registers its own sets.
#pragma once
#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace artgen {

constexpr double Pi = 3.14159265358979323846;

// Where sprites are written (data/sprites by default, --out DIR).
std::string& OutDir();

struct Rgba {
    double r, g, b, a = 1;
};
Rgba Hex(unsigned v, double a = 1);
void Set(cairo_t* cr, Rgba c);
void Stop(cairo_pattern_t* p, double at, Rgba c);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void VerticalGradient(cairo_t* cr, double y0, double y1,
                      std::initializer_list<std::pair<double, Rgba>> stops);
// Box blur of an ARGB32 surface, three passes: close to a Gaussian.
void Blur(cairo_surface_t* s, int radius);
// A soft shadow of `shape` drawn under the current content: the shape filled in `color`, blurred, at an
// offset.
void SoftShadow(cairo_t* cr, int w, int h, const std::function<void(cairo_t*)>& shape, Rgba color, int radius,
                double dy);
void Save(cairo_surface_t* s, const std::string& name, const nlohmann::json& meta = nullptr);
void Draw(int w, int h, const std::string& name, const std::function<void(cairo_t*)>& paint,
          const nlohmann::json& meta = nullptr);
nlohmann::json Border(int l, int b, int r, int t);

// Sets run in the order of their names, so a run does not depend on link order.
struct SetRegistrar {
    SetRegistrar(const char* name, void (*draw)());
};
void RunSets();

}  // namespace artgen

#define ARTGEN_CONCAT2(a, b) a##b
#define ARTGEN_CONCAT(a, b) ARTGEN_CONCAT2(a, b)
// ARTGEN_SET(name) { ...draw... } defines and registers one art set.
#define ARTGEN_SET(name)                                                                                     \
    static void ARTGEN_CONCAT(ArtSet_, name)();                                                              \
    static const artgen::SetRegistrar ARTGEN_CONCAT(artSetReg_, name){#name, &ARTGEN_CONCAT(ArtSet_, name)}; \
    static void ARTGEN_CONCAT(ArtSet_, name)()
