/*
 * Draws named pictures with cairo and writes them as PNG files, some with a JSON file of settings
 * beside them. Drawing sets register themselves by name during static initialisation, and RunSets
 * later calls them in name order. A set calls Draw, which makes a canvas, hands it to the paint
 * callback and passes the result to Save. The shape, gradient and shadow helpers work on the
 * context they are given. A duplicate set, a duplicate picture or a failed PNG write ends the
 * program with status 1.
 */
#include "ArtKit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <vector>

namespace artgen {

// Returns a reference so that the folder can be changed; Save reads it for each picture, so a
// change affects only later ones.
std::string& OutDir() {
    static std::string dir = ARTGEN_DEFAULT_OUT;
    return dir;
}

// Takes 0xRRGGBB and ignores higher bits: 0xFF8000 becomes 1, 0.502 and 0. Opacity is passed
// separately.
Rgba Hex(unsigned v, double a) {
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, a};
}
void Set(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}
void Stop(cairo_pattern_t* p, double at, Rgba c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the arcs overlap; 100 by 40 with radius 30 is
    // drawn with 20.
    r = std::min(r, std::min(w, h) / 2);
    // Starts a separate outline, so no line is drawn from the current point and earlier outlines
    // in the path remain.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -Pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, Pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, Pi / 2, Pi);
    cairo_arc(cr, x + r, y + r, r, Pi, 1.5 * Pi);
    cairo_close_path(cr);
}

void VerticalGradient(cairo_t* cr, double y0, double y1,
                      std::initializer_list<std::pair<double, Rgba>> stops) {
    auto* p = cairo_pattern_create_linear(0, y0, 0, y1);
    for (auto& [at, c] : stops) Stop(p, at, c);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so it stays usable as the source.
    cairo_pattern_destroy(p);
}

// Three rounds of a box blur, each across and then down, come close to a Gaussian. The surface
// must have four bytes per pixel, as ARGB32 does.
void Blur(cairo_surface_t* s, int radius) {
    if (radius < 1) return;
    // Cairo requires a flush before its pixels are touched directly and a dirty mark afterwards.
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<unsigned char> tmp(static_cast<size_t>(stride) * h);
    auto pass = [&](bool horizontal) {
        int n = horizontal ? w : h, lines = horizontal ? h : w;
        for (int line = 0; line < lines; ++line)
            for (int ch = 0; ch < 4; ++ch) {
                auto at = [&](int i) -> unsigned char& {
                    // Positions beyond the edge repeat the edge pixel, so the window always has
                    // its full count of samples.
                    i = std::clamp(i, 0, n - 1);
                    return horizontal ? data[line * stride + i * 4 + ch] : data[i * stride + line * 4 + ch];
                };
                auto out = [&](int i) -> unsigned char& {
                    return horizontal ? tmp[line * stride + i * 4 + ch] : tmp[i * stride + line * 4 + ch];
                };
                int sum = 0;
                for (int i = -radius; i <= radius; ++i) sum += at(i);
                for (int i = 0; i < n; ++i) {
                    out(i) = static_cast<unsigned char>(sum / (2 * radius + 1));
                    // Slides the window by adding the sample that enters and dropping the one that
                    // leaves, so the cost does not grow with the radius. Radius 6 averages 13
                    // samples.
                    sum += at(i + radius + 1) - at(i - radius);
                }
            }
        // Copied back only after the whole pass, because the sliding sum needs the unblurred
        // values.
        std::memcpy(data, tmp.data(), tmp.size());
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
    cairo_surface_mark_dirty(s);
}

// The shape callback should only build a path; colour and fill are applied here. The blurred copy
// is painted dy lower, and anything beyond w by h is cut off.
void SoftShadow(cairo_t* cr, int w, int h, const std::function<void(cairo_t*)>& shape, Rgba color, int radius,
                double dy) {
    auto* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    auto* c = cairo_create(s);
    shape(c);
    Set(c, color);
    cairo_fill(c);
    cairo_destroy(c);
    Blur(s, radius);
    cairo_set_source_surface(cr, s, 0, dy);
    cairo_paint(cr);
    cairo_surface_destroy(s);
}

void Save(cairo_surface_t* s, const std::string& name, const nlohmann::json& meta) {
    // Two sets drawing one name would leave whichever ran last: refuse it.
    std::string path = OutDir() + "/" + name + ".png";
    // Remembers every path for the whole run, across all sets.
    static std::set<std::string> written;
    if (!written.insert(path).second) {
        std::fprintf(stderr, "artgen: %s drawn twice\n", path.c_str());
        std::exit(1);
    }
    if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::string metaPath = OutDir() + "/" + name + ".json";
    // A null meta writes no JSON.
    if (!meta.is_null()) {
        std::ofstream(metaPath) << meta.dump() << "\n";
    }
    std::printf("%s\n", path.c_str());
}

void Draw(int w, int h, const std::string& name, const std::function<void(cairo_t*)>& paint,
          const nlohmann::json& meta) {
    // A new image surface starts fully transparent, so whatever paint leaves untouched stays
    // see-through.
    auto* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    auto* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    paint(cr);
    cairo_destroy(cr);
    Save(s, name, meta);
    cairo_surface_destroy(s);
}

nlohmann::json Border(int l, int b, int r, int t) {
    // The order is left, bottom, right, top; the nested braces make an object whose "border" is an
    // array of four numbers.
    return {{"border", {l, b, r, t}}};
}

namespace {
std::map<std::string, void (*)()>& Registry() {
    // Built on first use, so registrars in other source files can run in any order during static
    // initialisation.
    static std::map<std::string, void (*)()> sets;
    return sets;
}
}  // namespace

SetRegistrar::SetRegistrar(const char* name, void (*draw)()) {
    // emplace keeps the existing entry and reports the clash, so a second set of the same name
    // cannot replace the first.
    if (!Registry().emplace(name, draw).second) {
        std::fprintf(stderr, "artgen: set %s registered twice\n", name);
        std::exit(1);
    }
}

void RunSets() {
    // The map is sorted by name, so the order of drawing does not depend on the order of linking.
    for (auto& [name, draw] : Registry()) draw();
}

}  // namespace artgen
