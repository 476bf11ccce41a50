// tools/layoutgen/layoutgen.cpp: writes the tile layouts, the mask sprites and the board cut-outs of the
// game into data/. Deterministic: the same build writes the same
// bytes. Its output is committed; the game build never runs it.
//
//   layoutgen [--out DIR]      DIR defaults to the source tree's data/
//
// Writes
//   DIR/Level/<layout>.json     text resource "Level/<layout>": {"LevelVersion", "TileInfoList": [{X, Y,
//                               Width, Height, Name}]}; X/Y = tile centre offset from the picture centre
//                               (Y up), Width/Height = the tile's rectangle, all in picture pixels, rounded
//                               to 1/1000; tiles in reading order (top row first, left to right).
//   DIR/sprites/<mask>.png      mask sprite "L_{form}_T_{group}": 8-bit RGBA PNG, white (also where fully
//                               transparent), alpha = shape, anti-aliased; the whole PNG is stretched over
//                               the tile's Width x Height. Its pixel size is that rectangle at Normal.
//   DIR/sprites/<mask>.json     {"outline": [[x, y], ...]}: the mask's outline polygon in the rectangle's
//                               normalised coordinates, x right and y down in [0, 1], clockwise on screen,
//                               not closed (last vertex != first). The PNG is rendered from this polygon.
//                               Curved outlines are sampled at even spacing, so the mean of the vertices
//                               (the "outline centre") lies near the middle of the shape.
//   DIR/sprites/<layout>_Bg.png board cut-out "<layout>_Bg", 975 x 1300 8-bit RGBA, white:
//                               alpha 255 where no tile outline covers the picture (the picture shows there
//                               as it is, through "_CutoutTex"), alpha 0 under the tiles, anti-aliased
//                               along the tiles' outlines.
//
// Layouts: "L_{form}_{difficulty}" for the five forms of GEnum.FormType (0 Square, 1 Hexagon, 2 Triangle,
// 3 Trapezoid, 4 Jigsaw) and difficulties 0 Normal, 1 Hard, 2 Expert; the guide layouts "L_G_0".."L_G_3"
// (square cut, masks "L_0_T_0"). The side-level tables use "L_G_1", "L_0_0" and "L_1_0", all among them.
// "L_G_0" has exactly the 4 tiles of the first level's fixed deal {0:1, 1:0, 2:3, 3:2}, "L_G_1" exactly the
// 8 tiles of the first side level's fixed deal (which also hides tiles 4 and 7); "L_G_2" has
// 12 and "L_G_3" 16. LevelVersion: see kLayoutRevision.
//
// Geometry choices
// - A tile shows the picture under its rectangle ("_UvInfo" = the rectangle as fractions of the picture)
//   and every layout coordinate is in picture pixels of the 975 x 1300 picture.
//   Outside the picture there is nothing to show, so no outline (and no rectangle) extends past the edge.
// - The tiles of one form group share one mask and may trade places, so within a group every tile has the
//   same outline (the mask stretched over rectangles of one size). A mask name carries no difficulty, so
//   its normalised outline is the same at every difficulty; only the stretch differs a little.
// - Square: a grid of rectangles, one group. Full cover.
// - Triangle: a grid of rectangles, each cut along the diagonal from its top-right to its bottom-left
//   corner; T_0 the upper-left half, T_1 the lower-right half, so the two orientations alternate along
//   every row. Full cover.
// - Trapezoid: rows of isosceles trapezoids (halves of hexagons: short side half the long side) alternating
//   wide-bottom T_0 and wide-top T_1, closed at the left and right picture edges by the two halves of a
//   wide-top trapezoid cut down its axis (T_2 left end, T_3 right end): four groups. Full cover.
// - Jigsaw: rows of horizontal pairs. T_0, the left tile of a pair, pushes a tab into T_1 in the upper half
//   of their common side and takes T_1's tab in the lower half; every other side is straight. Nothing more
//   can interlock with two outlines and full cover: a side that lies on a picture edge for one tile is
//   straight for its whole group; both groups meet the top edge, so every horizontal seam is straight, and
//   the group at the left edge has a straight left side, so the seams between pairs are straight too. The
//   rectangles include the tabs. Full cover.
// - Hexagon: flat-topped hexagons (corners at x = 0 and 1 of the rectangle at mid-height) in columns,
//   every other column shifted by half a hexagon, all inside the picture. Translates of one convex hexagon
//   cannot fill a rectangle exactly, and the single group rules out clipped border tiles, so the notches
//   along the picture edges stay uncovered. There the board cut-out "L_1_{d}_Bg" is opaque: the picture
//   itself is shown in place, so the board still shows the whole picture. Every other layout covers the
//   picture and its cut-out is fully transparent.
#include <cairo.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr double kPicW = 975.0;
constexpr double kPicH = 1300.0;

// Bump whenever any layout's geometry changes: a saved game is restored only while the version of its
// layout is unchanged. LevelVersion = revision * 1000 + form * 10 + difficulty for the
// normal layouts, revision * 1000 + 900 + n for "L_G_n".
constexpr int kLayoutRevision = 1;

struct Pt {
    double x, y;
};
using Poly = std::vector<Pt>;

struct Tile {
    double left, top, w, h;  // picture pixels, y down
    int group;
};

struct Layout {
    std::string name;
    int version = 0;
    int form = 0;  // mask prefix "L_{form}_"
    std::vector<Tile> tiles;
};

struct Mask {
    std::string name;
    Poly outline;  // normalised, y down
    int pxW = 0, pxH = 0;
};

double Round(double v, double unit) {  // unit 1e-3 or 1e-6: the nearest double to the decimal
    const double inv = std::round(1 / unit);
    double r = std::round(v * inv) / inv;
    return r == 0.0 ? 0.0 : r;  // no "-0"
}

// ---------------------------------------------------------------------------------------------------
// Outlines

const Poly kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Poly kHexagon = {{0.25, 0}, {0.75, 0}, {1, 0.5}, {0.75, 1}, {0.25, 1}, {0, 0.5}};
const Poly kTriangleUpperLeft = {{0, 0}, {1, 0}, {0, 1}};
const Poly kTriangleLowerRight = {{1, 0}, {1, 1}, {0, 1}};
const Poly kTrapezoidWideBottom = {{0.25, 0}, {0.75, 0}, {1, 1}, {0, 1}};
const Poly kTrapezoidWideTop = {{0, 0}, {1, 0}, {0.75, 1}, {0.25, 1}};
const Poly kTrapezoidLeftEnd = {{0, 0}, {1, 0}, {0.5, 1}, {0, 1}};
const Poly kTrapezoidRightEnd = {{0, 0}, {1, 0}, {1, 1}, {0.5, 1}};

// Jigsaw seam. The knob is the classic three-Bézier jigsaw edge without jitter, on a unit edge
// (u along, v the bulge). Each half of the pair's common side carries one knob; the bulge is scaled by
// kKnobDepthScale of the cell width, the length by half the cell height.
constexpr double kKnobT = 0.1;
constexpr double kKnobDepthScale = 0.5;
constexpr double kSeamStep = 0.01;  // vertex spacing of the jigsaw outlines, in cell units

Pt Bezier(const Pt& a, const Pt& b, const Pt& c, const Pt& d, double s) {
    double r = 1 - s;
    double k0 = r * r * r, k1 = 3 * r * r * s, k2 = 3 * r * s * s, k3 = s * s * s;
    return {k0 * a.x + k1 * b.x + k2 * c.x + k3 * d.x, k0 * a.y + k1 * b.y + k2 * c.y + k3 * d.y};
}

Poly KnobProfile() {
    const double t = kKnobT;
    const Pt p[10] = {
        {0, 0},       {0.2, 0},  {0.5, -t}, {0.5 - t, t}, {0.5 - 2 * t, 3 * t}, {0.5 + 2 * t, 3 * t},
        {0.5 + t, t}, {0.5, -t}, {0.8, 0},  {1, 0}};
    Poly out = {p[0]};
    constexpr int kSamples = 400;
    for (int c = 0; c < 3; ++c)
        for (int i = 1; i <= kSamples; ++i)
            out.push_back(Bezier(p[3 * c], p[3 * c + 1], p[3 * c + 2], p[3 * c + 3], double(i) / kSamples));
    return out;
}

// Points along a polyline at (nearly) equal arc-length spacing, both ends kept.
Poly Resample(const Poly& line, double step) {
    std::vector<double> acc = {0};
    for (size_t i = 1; i < line.size(); ++i)
        acc.push_back(acc.back() + std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y));
    int n = std::max(1, int(std::ceil(acc.back() / step)));
    Poly out;
    size_t j = 1;
    for (int k = 0; k <= n; ++k) {
        double target = acc.back() * k / n;
        while (j + 1 < line.size() && acc[j] < target) ++j;
        double seg = acc[j] - acc[j - 1];
        double f = seg > 0 ? std::clamp((target - acc[j - 1]) / seg, 0.0, 1.0) : 0.0;
        out.push_back({line[j - 1].x + f * (line[j].x - line[j - 1].x),
                       line[j - 1].y + f * (line[j].y - line[j - 1].y)});
    }
    out.front() = line.front();
    out.back() = line.back();
    return out;
}

// The common side of a pair in the left tile's cell coordinates (U right, V down, cell = unit square),
// from (1, 0) down to (1, 1): tab to the right in the upper half, to the left in the lower half.
struct Seam {
    Poly points;
    double depth = 0;  // how far the seam strays from U = 1, in cell widths
};

Seam MakeSeam() {
    Poly profile = KnobProfile();
    Poly seam;
    for (const Pt& p : profile) seam.push_back({1 + kKnobDepthScale * p.y, 0.5 * p.x});
    for (size_t i = 1; i < profile.size(); ++i)
        seam.push_back({1 - kKnobDepthScale * profile[i].y, 0.5 + 0.5 * profile[i].x});
    Seam s;
    s.points = Resample(seam, kSeamStep);
    for (const Pt& p : s.points) s.depth = std::max(s.depth, std::abs(p.x - 1));
    return s;
}

void AppendEdge(Poly& poly, Pt a, Pt b, double step) {  // a included, b not
    int n = std::max(1, int(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / step)));
    for (int i = 0; i < n; ++i) poly.push_back({a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n});
}

// Left tile of a pair (T_0): its cell plus its tab, in its rectangle [0, 1 + depth] x [0, 1].
Poly JigsawLeft(const Seam& seam) {
    Poly cell;
    AppendEdge(cell, {0, 0}, {1, 0}, kSeamStep);
    for (size_t i = 0; i + 1 < seam.points.size(); ++i) cell.push_back(seam.points[i]);
    AppendEdge(cell, {1, 1}, {0, 1}, kSeamStep);
    AppendEdge(cell, {0, 1}, {0, 0}, kSeamStep);
    Poly out;
    for (const Pt& p : cell) out.push_back({p.x / (1 + seam.depth), p.y});
    return out;
}

// Right tile of a pair (T_1): cell coordinates U - 1, rectangle [-depth, 1] x [0, 1].
Poly JigsawRight(const Seam& seam) {
    Poly cell;
    AppendEdge(cell, {0, 0}, {1, 0}, kSeamStep);
    AppendEdge(cell, {1, 0}, {1, 1}, kSeamStep);
    AppendEdge(cell, {1, 1}, {0, 1}, kSeamStep);
    for (size_t i = seam.points.size() - 1; i > 0; --i)
        cell.push_back({seam.points[i].x - 1, seam.points[i].y});
    Poly out;
    for (const Pt& p : cell) out.push_back({(p.x + seam.depth) / (1 + seam.depth), p.y});
    return out;
}

// ---------------------------------------------------------------------------------------------------
// Layouts

std::vector<Tile> Grid(int cols, int rows) {
    std::vector<Tile> tiles;
    double w = kPicW / cols, h = kPicH / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) tiles.push_back({c * w, r * h, w, h, 0});
    return tiles;
}

// Flat-topped hexagons: `cols` columns, `full` hexagons in even columns, one fewer in odd ones.
std::vector<Tile> Hexagons(int cols, int full) {
    std::vector<Tile> tiles;
    double w = kPicW / (1 + 0.75 * (cols - 1)), h = kPicH / full;
    for (int c = 0; c < cols; ++c) {
        bool odd = c % 2 == 1;
        for (int i = 0; i < full - (odd ? 1 : 0); ++i)
            tiles.push_back({0.75 * w * c, (odd ? h / 2 : 0) + i * h, w, h, 0});
    }
    return tiles;
}

std::vector<Tile> Triangles(int cols, int rows) {
    std::vector<Tile> tiles;
    for (const Tile& cell : Grid(cols, rows)) {
        tiles.push_back({cell.left, cell.top, cell.w, cell.h, 0});
        tiles.push_back({cell.left, cell.top, cell.w, cell.h, 1});
    }
    return tiles;
}

// Rows of `middle` (odd) whole trapezoids between two end halves. Seam j is centred at s/2 + j*s and
// leans by d = s/6 to either side: even seams "/" (top at +d), odd seams "\" (top at -d).
std::vector<Tile> Trapezoids(int middle, int rows) {
    if (middle % 2 == 0) throw std::runtime_error("trapezoid rows need an odd count of whole pieces");
    std::vector<Tile> tiles;
    double s = kPicW / (middle + 1), d = s / 6, h = kPicH / rows;
    auto seam = [&](int j) { return s / 2 + j * s; };
    for (int r = 0; r < rows; ++r) {
        double top = r * h;
        tiles.push_back({0, top, seam(0) + d, h, 2});
        for (int k = 1; k <= middle; ++k)
            tiles.push_back({seam(k - 1) - d, top, s + 2 * d, h, k % 2 == 1 ? 0 : 1});
        tiles.push_back({seam(middle) - d, top, kPicW - seam(middle) + d, h, 3});
    }
    return tiles;
}

std::vector<Tile> Jigsaw(int cols, int rows, double depth) {
    if (cols % 2 != 0) throw std::runtime_error("jigsaw rows need an even column count");
    std::vector<Tile> tiles;
    double w = kPicW / cols, h = kPicH / rows;
    for (int r = 0; r < rows; ++r)
        for (int p = 0; p < cols / 2; ++p) {
            tiles.push_back({2 * p * w, r * h, (1 + depth) * w, h, 0});
            tiles.push_back({(2 * p + 1 - depth) * w, r * h, (1 + depth) * w, h, 1});
        }
    return tiles;
}

// ---------------------------------------------------------------------------------------------------
// Output

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot write " + path.string());
    f << text;
}

void CheckCairo(cairo_status_t st, const std::string& what) {
    if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error(what + ": " + cairo_status_to_string(st));
}

// PNG writer: cairo writes a fully opaque surface as RGB without alpha and turns fully transparent pixels
// black, so the PNGs are encoded here instead, with zlib: always 8-bit RGBA (colour type 6), straight
// alpha, and transparent pixels keep the white of the images.
std::string EncodePng(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> raw;  // per row: filter byte 0 (none), then RGBA
    raw.reserve(size_t(h) * (1 + 4 * size_t(w)));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t v = row[x];  // premultiplied ARGB
            const unsigned a = v >> 24;
            auto straight = [a](unsigned c) { return a == 0 ? 255u : std::min(255u, (c * 255 + a / 2) / a); };
            raw.push_back(static_cast<unsigned char>(straight((v >> 16) & 255)));
            raw.push_back(static_cast<unsigned char>(straight((v >> 8) & 255)));
            raw.push_back(static_cast<unsigned char>(straight(v & 255)));
            raw.push_back(static_cast<unsigned char>(a));
        }
    }
    uLongf zlen = compressBound(uLong(raw.size()));
    std::string z(zlen, '\0');
    if (compress2(reinterpret_cast<Bytef*>(z.data()), &zlen, raw.data(), uLong(raw.size()), 9) != Z_OK)
        throw std::runtime_error("zlib failed");
    z.resize(zlen);

    auto put32 = [](std::string& s, uint32_t v) {
        for (int sh = 24; sh >= 0; sh -= 8) s.push_back(char((v >> sh) & 255));
    };
    auto chunk = [&](std::string& png, const char* type, const std::string& body) {
        put32(png, uint32_t(body.size()));
        const std::string typed = std::string(type) + body;
        png += typed;
        put32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
    };
    std::string ihdr;
    put32(ihdr, uint32_t(w));
    put32(ihdr, uint32_t(h));
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    return png;
}

void WritePng(cairo_surface_t* surface, const fs::path& path) {
    WriteText(path, EncodePng(surface));
}

void AddPolygon(cairo_t* cr, const Poly& poly, double ox, double oy, double sx, double sy) {
    cairo_move_to(cr, ox + poly[0].x * sx, oy + poly[0].y * sy);
    for (size_t i = 1; i < poly.size(); ++i) cairo_line_to(cr, ox + poly[i].x * sx, oy + poly[i].y * sy);
    cairo_close_path(cr);
}

void WriteMask(const Mask& m, const fs::path& dir) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m.pxW, m.pxH);
    CheckCairo(cairo_surface_status(s), "mask surface");
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    AddPolygon(cr, m.outline, 0, 0, m.pxW, m.pxH);
    cairo_fill(cr);
    cairo_destroy(cr);
    WritePng(s, dir / (m.name + ".png"));
    cairo_surface_destroy(s);

    Json outline = Json::array();
    for (const Pt& p : m.outline) outline.push_back({p.x, p.y});
    WriteText(dir / (m.name + ".json"), Json{{"outline", outline}}.dump() + "\n");
}

void WriteCutout(const Layout& l, const std::map<std::string, Mask>& masks, const fs::path& dir) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kPicW), int(kPicH));
    CheckCairo(cairo_surface_status(s), "cut-out surface");
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_paint(cr);
    // One path for all tiles, filled once: the outlines do not overlap and all run clockwise, so the
    // non-zero fill is their union and shared edges leave no seam.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (const Tile& t : l.tiles) {
        const Mask& m = masks.at("L_" + std::to_string(l.form) + "_T_" + std::to_string(t.group));
        AddPolygon(cr, m.outline, t.left, t.top, t.w, t.h);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_destroy(cr);
    WritePng(s, dir / (l.name + "_Bg.png"));
    cairo_surface_destroy(s);
}

void WriteLayout(const Layout& l, const fs::path& dir) {
    Json list = Json::array();
    for (const Tile& t : l.tiles) {
        Json e;
        e["X"] = Round(t.left + t.w / 2 - kPicW / 2, 1e-3);
        e["Y"] = Round(kPicH / 2 - (t.top + t.h / 2), 1e-3);
        e["Width"] = Round(t.w, 1e-3);
        e["Height"] = Round(t.h, 1e-3);
        e["Name"] = "T_" + std::to_string(t.group);
        list.push_back(e);
    }
    Json doc;
    doc["LevelVersion"] = l.version;
    doc["TileInfoList"] = list;
    WriteText(dir / (l.name + ".json"), doc.dump(2) + "\n");
}

// Tiles in reading order (top to bottom by centre, then left to right); rectangles rounded to what the
// layout file holds, so that cut-outs and layouts agree to the last digit.
void Normalise(Layout& l) {
    for (Tile& t : l.tiles) {
        double cx = Round(t.left + t.w / 2, 1e-3), cy = Round(t.top + t.h / 2, 1e-3);
        t.w = Round(t.w, 1e-3);
        t.h = Round(t.h, 1e-3);
        t.left = cx - t.w / 2;
        t.top = cy - t.h / 2;
    }
    std::stable_sort(l.tiles.begin(), l.tiles.end(), [](const Tile& a, const Tile& b) {
        double ay = std::round(a.top + a.h / 2), by = std::round(b.top + b.h / 2);
        if (ay != by) return ay < by;
        return a.left + a.w / 2 < b.left + b.w / 2;
    });
}

int Run(const fs::path& out) {
    const fs::path levelDir = out / "Level", spriteDir = out / "sprites";
    fs::create_directories(levelDir);
    fs::create_directories(spriteDir);

    const Seam seam = MakeSeam();

    // Mask outlines by form and group digit.
    const std::map<int, std::vector<Poly>> outlines = {
        {0, {kSquare}},
        {1, {kHexagon}},
        {2, {kTriangleUpperLeft, kTriangleLowerRight}},
        {3, {kTrapezoidWideBottom, kTrapezoidWideTop, kTrapezoidLeftEnd, kTrapezoidRightEnd}},
        {4, {JigsawLeft(seam), JigsawRight(seam)}},
    };

    // Grid sizes by form and difficulty (Normal, Hard, Expert) and the tile counts they give.
    struct Size {
        int a, b;
    };
    const Size sizes[5][3] = {
        {{4, 6}, {6, 8}, {8, 10}},  // square: cols x rows                  24, 48, 80
        {{5, 6}, {6, 7}, {8, 9}},   // hexagon: columns, hexagons per full column 28, 39, 68
        {{3, 4}, {4, 5}, {5, 7}},   // triangle: cells cols x rows, 2 each      24, 40, 70
        {{3, 5}, {5, 6}, {7, 8}},   // trapezoid: whole pieces per row, rows    25, 42, 72
        {{4, 6}, {6, 7}, {8, 10}},  // jigsaw: cols (pairs x 2) x rows          24, 42, 80
    };

    std::vector<Layout> layouts;
    for (int form = 0; form < 5; ++form)
        for (int diff = 0; diff < 3; ++diff) {
            Layout l;
            l.name = "L_" + std::to_string(form) + "_" + std::to_string(diff);
            l.version = kLayoutRevision * 1000 + form * 10 + diff;
            l.form = form;
            Size z = sizes[form][diff];
            switch (form) {
                case 0:
                    l.tiles = Grid(z.a, z.b);
                    break;
                case 1:
                    l.tiles = Hexagons(z.a, z.b);
                    break;
                case 2:
                    l.tiles = Triangles(z.a, z.b);
                    break;
                case 3:
                    l.tiles = Trapezoids(z.a, z.b);
                    break;
                case 4:
                    l.tiles = Jigsaw(z.a, z.b, seam.depth);
                    break;
            }
            layouts.push_back(l);
        }
    // Guide layouts, square cut: 4 and 8 tiles for the two fixed deals, then 12 and 16.
    const Size guide[4] = {{2, 2}, {2, 4}, {3, 4}, {4, 4}};
    for (int g = 0; g < 4; ++g) {
        Layout l;
        l.name = "L_G_" + std::to_string(g);
        l.version = kLayoutRevision * 1000 + 900 + g;
        l.form = 0;
        l.tiles = Grid(guide[g].a, guide[g].b);
        layouts.push_back(l);
    }
    for (Layout& l : layouts) Normalise(l);

    // Side-level layouts of GameConfig.SideModeDic / SideModeLoop must be among them.
    for (const char* side : {"L_G_1", "L_0_0", "L_1_0"})
        if (std::none_of(layouts.begin(), layouts.end(), [&](const Layout& l) { return l.name == side; }))
            throw std::runtime_error(std::string("missing side-level layout ") + side);

    // Masks: sized after the tile rectangle of the Normal layout, so that they show 1:1 there.
    std::map<std::string, Mask> masks;
    for (const auto& [form, polys] : outlines)
        for (size_t g = 0; g < polys.size(); ++g) {
            Mask m;
            m.name = "L_" + std::to_string(form) + "_T_" + std::to_string(g);
            for (const Pt& p : polys[g]) m.outline.push_back({Round(p.x, 1e-6), Round(p.y, 1e-6)});
            const Layout& normal = layouts[form * 3];
            for (const Tile& t : normal.tiles)
                if (t.group == int(g)) {
                    m.pxW = int(std::ceil(t.w - 1e-6));
                    m.pxH = int(std::ceil(t.h - 1e-6));
                    break;
                }
            masks[m.name] = m;
        }

    for (const auto& [name, m] : masks) WriteMask(m, spriteDir);
    for (const Layout& l : layouts) {
        WriteLayout(l, levelDir);
        WriteCutout(l, masks, spriteDir);
        std::printf("%-6s version %d, %zu tiles\n", l.name.c_str(), l.version, l.tiles.size());
    }
    std::printf("jigsaw tab depth %.4f of a cell width; %zu masks written to %s\n", seam.depth, masks.size(),
                spriteDir.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out = LAYOUTGEN_DEFAULT_OUT;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--out DIR]\n", argv[0]);
            return 2;
        }
    }
    try {
        return Run(out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "layoutgen: %s\n", e.what());
        return 1;
    }
}
