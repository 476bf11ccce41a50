// Checks the tile layouts, mask sprites and board cut-outs that
// tools/layoutgen wrote into data/.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The build supplies the source directory, so the tests find the data whatever the working
// directory is.
const fs::path kData = fs::path(QUILBEX_SOURCE_DIR) / "data";
// Picture size in pixels. Tile positions count from the centre of this area, and each cut-out must
// have exactly this size.
constexpr double kPicW = 975.0;
constexpr double kPicH = 1300.0;
constexpr double kEdgeTolerance = 1.5;  // picture pixels; anti-aliasing band along outlines

// GameConfig tables that name layouts.
const std::vector<std::string> kGuideLevelBgName = {"L_G_0", "L_G_1", "L_G_2", "L_G_2", "L_G_3"};

// Indexes up to 2 share a guide layout, 3 to 19 alternate, and from 20 on the loop repeats by
// index % 4. As 20 % 4 is 0, the alternation runs on unbroken: 19 gives L_0_0, 20 gives L_1_0 and
// 21 gives L_0_0.
std::string SideLevelLayout(int index) {
    static const std::string loop[4] = {"L_1_0", "L_0_0", "L_1_0", "L_0_0"};
    if (index >= 20) return loop[index % 4];
    if (index <= 2) return "L_G_1";
    return index % 2 == 1 ? "L_0_0" : "L_1_0";
}

// One mask for each form and group, named L_{form}_T_{group}. This list and kGroupsByForm have to
// change together: 1 + 1 + 2 + 4 + 2 = 10 names.
const std::vector<std::string> kSystemMasks = {"L_0_T_0", "L_1_T_0", "L_2_T_0", "L_2_T_1", "L_3_T_0",
                                               "L_3_T_1", "L_3_T_2", "L_3_T_3", "L_4_T_0", "L_4_T_1"};
const int kGroupsByForm[5] = {1, 1, 2, 4, 2};  // square, hexagon, triangle, trapezoid, jigsaw

struct Pt {
    double x, y;
};
using Poly = std::vector<Pt>;

// x and y are the tile's centre, measured from the centre of the picture with y pointing up; w and
// h are picture pixels. group is the digit at the end of name.
struct TileEntry {
    double x, y, w, h;
    std::string name;
    int group;
};

// tiles keeps the order of the file, because the fixed deals address tiles by their index.
struct LayoutFile {
    std::string name;
    int form = 0;         // mask prefix: guide layouts use the square masks
    int difficulty = -1;  // -1 for guide layouts
    int version = 0;
    std::vector<TileEntry> tiles;
};

std::vector<LayoutFile> g_layouts;  // filled once
// Set when a load fails. It stops Layouts from trying again and gives SetUp the text to report.
std::string g_loadError;

// Throws for a file that cannot be opened, naming its path, and for text that is not valid JSON.
nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream f(p);
    if (!f) throw std::runtime_error("missing " + p.string());
    return nlohmann::json::parse(f);
}

// Reads form and difficulty from fixed positions in the name: L_3_2 has form 3 and difficulty 2.
// The name must therefore have the shape that AllLayoutNames builds, with single digits.
LayoutFile LoadLayout(const std::string& name) {
    LayoutFile l;
    l.name = name;
    if (name.rfind("L_G_", 0) == 0) {
        l.form = 0;
    } else {
        l.form = name[2] - '0';
        l.difficulty = name[4] - '0';
    }
    nlohmann::json doc = ReadJson(kData / "Level" / (name + ".json"));
    // Checked before the conversion, since get<int> would quietly turn 1.5 into 1.
    if (!doc.at("LevelVersion").is_number_integer()) throw std::runtime_error(name + ": LevelVersion");
    l.version = doc.at("LevelVersion").get<int>();
    static const std::regex kName("T_[0-9]");
    // at() throws for a missing key, so an incomplete tile fails the load instead of passing with
    // a default value.
    for (const auto& e : doc.at("TileInfoList")) {
        TileEntry t;
        t.x = e.at("X").get<double>();
        t.y = e.at("Y").get<double>();
        t.w = e.at("Width").get<double>();
        t.h = e.at("Height").get<double>();
        t.name = e.at("Name").get<std::string>();
        // The whole name has to match, so T_10 is refused and the single character read below is
        // the complete group number.
        if (!std::regex_match(t.name, kName)) throw std::runtime_error(name + ": bad Name " + t.name);
        t.group = t.name[2] - '0';
        l.tiles.push_back(t);
    }
    return l;
}

// Five forms with three difficulties each and four guide layouts make 19 names.
std::vector<std::string> AllLayoutNames() {
    std::vector<std::string> names;
    for (int f = 0; f < 5; ++f)
        for (int d = 0; d < 3; ++d) names.push_back("L_" + std::to_string(f) + "_" + std::to_string(d));
    for (int g = 0; g < 4; ++g) names.push_back("L_G_" + std::to_string(g));
    return names;
}

// Loads the files on the first call and returns the stored list afterwards. An exception becomes
// text in g_loadError and the list stays empty, so callers outside the fixture must look at that
// text themselves.
const std::vector<LayoutFile>& Layouts() {
    if (g_layouts.empty() && g_loadError.empty()) {
        try {
            for (const std::string& n : AllLayoutNames()) g_layouts.push_back(LoadLayout(n));
        } catch (const std::exception& e) {
            g_loadError = e.what();
            // Drops what was read before the failure, so no test passes on part of the layouts.
            g_layouts.clear();
        }
    }
    return g_layouts;
}

std::string MaskName(const LayoutFile& l, const TileEntry& t) {
    // Guide levels use "L_0_T_0" for every tile; other levels "L_{form}_{Name}".
    if (l.difficulty < 0) return "L_0_T_0";
    return "L_" + std::to_string(l.form) + "_" + t.name;
}

std::string CutoutName(const std::string& layout) {
    return layout + "_Bg";
}

// ---------------------------------------------------------------------------------------------------
// Images

struct Surface {
    // Cairo returns a surface object even when the file cannot be read and keeps the failure in
    // its status. The destructor can therefore release it in either case, but ok() must hold
    // before pixels are read. One object owns one surface, so do not copy it.
    cairo_surface_t* s = nullptr;
    explicit Surface(const fs::path& p) : s(cairo_image_surface_create_from_png(p.c_str())) {}
    ~Surface() { cairo_surface_destroy(s); }
    bool ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(s); }
    int height() const { return cairo_image_surface_get_height(s); }
    // ARGB32, premultiplied, native-endian 32-bit words.
    uint32_t pixel(int x, int y) const {
        // The stride is in bytes and may be larger than four times the width, so rows are stepped
        // in bytes before the 32-bit words are indexed.
        const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
    // Alpha sits in the top eight bits of the word, whatever the byte order of the machine.
    int alpha(int x, int y) const { return int(pixel(x, y) >> 24); }
};

// Bit depth and colour type from the PNG header: 8 and 6 (RGBA) for every sprite here.
std::pair<int, int> PngDepthAndColourType(const fs::path& p) {
    // Depth and colour type follow the 8-byte signature, the chunk's length and name (4 + 4) and
    // width and height (4 + 4), which puts them at bytes 24 and 25. A short file or another format
    // gives {-1, -1}, which equals no expected pair.
    std::ifstream f(p, std::ios::binary);
    std::string head(26, '\0');
    if (!f.read(head.data(), 26) || head.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        head.compare(12, 4, "IHDR") != 0)
        return {-1, -1};
    return {static_cast<unsigned char>(head[24]), static_cast<unsigned char>(head[25])};
}

// ---------------------------------------------------------------------------------------------------
// Geometry

bool Inside(const Poly& poly, Pt p) {
    // Follows a ray to the right and flips the answer at each edge it crosses. The test on y
    // assigns a shared vertex to one side, so a ray through it is not counted wrongly, and it
    // rules out level edges before the division. A point on the outline may come out either way.
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Pt &a = poly[i], &b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

double SegmentDistance(Pt p, Pt a, Pt b) {
    double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // t is the nearest place along the segment. Clamping it to 0..1 measures points beyond an end
    // to that end, and a segment of no length uses its start instead of dividing by zero.
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// j trails i and begins at the last vertex, so the closing edge is included. The distance has no
// sign: it is the same on both sides of the outline.
double EdgeDistance(const Poly& poly, Pt p) {
    double d = 1e30;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        d = std::min(d, SegmentDistance(p, poly[j], poly[i]));
    return d;
}

double SignedArea(const Poly& poly) {  // positive for clockwise on screen (y down)
    // Shoelace sum. The unit square (0,0), (1,0), (1,1), (0,1) runs clockwise on screen; its terms
    // add up to 2, so the area is 1.
    double a = 0;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        a += poly[j].x * poly[i].y - poly[i].x * poly[j].y;
    return a / 2;
}

// Twice the signed area of the triangle o, a, b: the sign tells on which side of the line through
// o and a the point b lies, and zero puts it on that line.
double Cross(Pt o, Pt a, Pt b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool SegmentsCross(Pt a, Pt b, Pt c, Pt d) {  // proper crossing or touching
    // The ends of each segment must lie on different sides of the other's line, or on it. Four
    // points on one line pass that test even when the segments are far apart, so the bounding
    // boxes have to meet as well.
    double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > 0) != (d2 > 0) || d1 == 0 || d2 == 0) && ((d3 > 0) != (d4 > 0) || d3 == 0 || d4 == 0) &&
           std::min(a.x, b.x) <= std::max(c.x, d.x) && std::min(c.x, d.x) <= std::max(a.x, b.x) &&
           std::min(a.y, b.y) <= std::max(c.y, d.y) && std::min(c.y, d.y) <= std::max(a.y, b.y);
}

// Compares the pairs of edges that do not share a vertex. Since touching counts as crossing, an
// outline that merely meets itself at a point is refused too.
bool IsSimple(const Poly& poly) {
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbouring edges share a vertex
            if (SegmentsCross(poly[i], poly[(i + 1) % n], poly[j], poly[(j + 1) % n])) return false;
        }
    return true;
}

// Vertices are fractions of the tile's rectangle, x before y, with y down. The geometry helpers
// join the last vertex to the first themselves.
Poly LoadOutline(const std::string& mask) {
    nlohmann::json doc = ReadJson(kData / "sprites" / (mask + ".json"));
    Poly poly;
    for (const auto& p : doc.at("outline")) poly.push_back({p.at(0).get<double>(), p.at(1).get<double>()});
    return poly;
}

// Built on the first call and shared afterwards. If a file fails to load, the exception leaves the
// static unset and the next call tries again.
const std::map<std::string, Poly>& Outlines() {
    static std::map<std::string, Poly> outlines = [] {
        std::map<std::string, Poly> m;
        for (const std::string& name : kSystemMasks) m[name] = LoadOutline(name);
        return m;
    }();
    return outlines;
}

// The tile's outline in picture pixels, y down.
Poly TileOutline(const TileEntry& t, const Poly& unit) {
    // Moves from a centre origin with y up to a corner origin with y down, which is why t.y is
    // subtracted. A tile of 100 by 100 at (0, 0) gets left = 487.5 - 50 = 437.5 and top = 650 - 50
    // = 600.
    double left = kPicW / 2 + t.x - t.w / 2, top = kPicH / 2 - t.y - t.h / 2;
    Poly out;
    for (const Pt& p : unit) out.push_back({left + p.x * t.w, top + p.y * t.h});
    return out;
}

// The average of the vertices, not the centre of the area. It can fall outside a hollow outline,
// which is what two of the tests look for. The outline must not be empty.
Pt MeanVertex(const Poly& poly) {
    Pt c{0, 0};
    for (const Pt& p : poly) c = {c.x + p.x, c.y + p.y};
    return {c.x / poly.size(), c.y / poly.size()};
}

class LayoutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Layouts();
        // A fatal failure in SetUp keeps the test body from running, so the tests below can use
        // Layouts() without looking at the error.
        ASSERT_TRUE(g_loadError.empty()) << g_loadError;
    }
};

// ---------------------------------------------------------------------------------------------------

TEST_F(LayoutsTest, EveryLayoutNameTheGameAsksForExists) {
    std::set<std::string> names;
    for (const LayoutFile& l : Layouts()) names.insert(l.name);
    std::set<std::string> asked;
    for (int f = 0; f < 5; ++f)
        for (int d = 0; d < 3; ++d) asked.insert("L_" + std::to_string(f) + "_" + std::to_string(d));
    for (const std::string& g : kGuideLevelBgName) asked.insert(g);
    // 0 to 39 reaches each branch of SideLevelLayout and goes round its loop five times.
    for (int side = 0; side < 40; ++side) asked.insert(SideLevelLayout(side));
    for (const std::string& n : asked) {
        EXPECT_TRUE(names.count(n)) << n;
        EXPECT_TRUE(fs::exists(kData / "Level" / (n + ".json"))) << n;
        EXPECT_TRUE(fs::exists(kData / "sprites" / (CutoutName(n) + ".png"))) << n;
    }
    EXPECT_EQ(SideLevelLayout(20), "L_1_0");
    EXPECT_EQ(SideLevelLayout(21), "L_0_0");
}

TEST_F(LayoutsTest, VersionsDiffer) {
    std::map<int, std::string> seen;
    for (const LayoutFile& l : Layouts()) {
        // For a repeated version emplace keeps the earlier entry and returns it, so the message
        // can name both layouts.
        auto [it, fresh] = seen.emplace(l.version, l.name);
        EXPECT_TRUE(fresh) << l.name << " and " << it->second << " share LevelVersion " << l.version;
    }
}

TEST_F(LayoutsTest, TileCountsByDifficulty) {
    // Indexed by difficulty. Guide layouts carry -1 and must take the other branch before these
    // arrays are read.
    const int lo[3] = {20, 35, 60}, hi[3] = {30, 50, 90};
    for (const LayoutFile& l : Layouts()) {
        int n = int(l.tiles.size());
        if (l.difficulty >= 0) {
            EXPECT_GE(n, lo[l.difficulty]) << l.name;
            EXPECT_LE(n, hi[l.difficulty]) << l.name;
        } else {
            EXPECT_GE(n, 4) << l.name;
            EXPECT_LE(n, 20) << l.name;
        }
    }
}

TEST_F(LayoutsTest, GroupsAreContiguousAndHoldTwoTilesEach) {
    for (const LayoutFile& l : Layouts()) {
        std::map<int, int> count;
        for (const TileEntry& t : l.tiles) ++count[t.group];
        // The map is sorted, so its last key is the highest digit in use. With digits 0 and 2
        // alone this gives 3 while the map holds 2 entries, and the next check reports the gap.
        int groups = count.rbegin()->first + 1;
        EXPECT_EQ(int(count.size()), groups) << l.name << ": group digits are not 0.." << groups - 1;
        EXPECT_EQ(groups, l.difficulty < 0 ? 1 : kGroupsByForm[l.form]) << l.name;
        for (auto [g, n] : count) EXPECT_GE(n, 2) << l.name << " group " << g;
        for (const TileEntry& t : l.tiles) {
            EXPECT_GT(t.w, 0) << l.name;
            EXPECT_GT(t.h, 0) << l.name;
        }
    }
}

TEST_F(LayoutsTest, FixedDealsFitTheGuideLayouts) {
    // first guide level {0:1, 1:0, 2:3, 3:2}; first side level (on "L_G_1") the 8-tile deal,
    // whose tutorial also hides tiles 4 and 7.
    const std::map<std::string, std::map<int, int>> deals = {
        {"L_G_0", {{0, 1}, {1, 0}, {2, 3}, {3, 2}}},
        {SideLevelLayout(0), {{0, 1}, {1, 6}, {2, 0}, {3, 5}, {4, 3}, {5, 7}, {6, 2}, {7, 4}}},
    };
    for (const auto& [name, deal] : deals) {
        auto it = std::find_if(Layouts().begin(), Layouts().end(),
                               [&](const LayoutFile& l) { return l.name == name; });
        ASSERT_NE(it, Layouts().end()) << name;
        // Must hold before the loop: tile and slot are used as indexes, and a shorter layout would
        // be read past its end.
        ASSERT_EQ(it->tiles.size(), deal.size()) << name << ": the fixed deal must place every tile";
        // A tile may only go to a place of its own group, because tiles of one group share a mask.
        for (auto [tile, slot] : deal) EXPECT_EQ(it->tiles[tile].group, it->tiles[slot].group) << name;
    }
    for (const std::string& g : kGuideLevelBgName) {
        auto it = std::find_if(Layouts().begin(), Layouts().end(),
                               [&](const LayoutFile& l) { return l.name == g; });
        ASSERT_NE(it, Layouts().end());
        for (const TileEntry& t : it->tiles) EXPECT_EQ(t.name, "T_0") << g;
    }
}

TEST_F(LayoutsTest, EveryMaskNameHasItsSprite) {
    for (const LayoutFile& l : Layouts())
        for (const TileEntry& t : l.tiles) {
            std::string m = MaskName(l, t);
            // A name missing from this list has no entry in Outlines() either, and the tiling test
            // would then throw at its lookup.
            EXPECT_NE(std::find(kSystemMasks.begin(), kSystemMasks.end(), m), kSystemMasks.end())
                << l.name << " uses " << m;
            EXPECT_TRUE(fs::exists(kData / "sprites" / (m + ".png"))) << m;
            EXPECT_TRUE(fs::exists(kData / "sprites" / (m + ".json"))) << m;
        }
}

TEST(MasksTest, OutlinesAreSimpleClockwiseAndSpanTheirRectangle) {
    for (const std::string& name : kSystemMasks) {
        Poly poly = LoadOutline(name);
        // Fatal, because fewer points enclose no area and MeanVertex divides by their number.
        ASSERT_GE(poly.size(), 3u) << name;
        // The extremes start at the opposite ends of the unit range, so the vertices themselves
        // have to move them.
        double minX = 1, maxX = 0, minY = 1, maxY = 0;
        for (const Pt& p : poly) {
            EXPECT_GE(p.x, 0.0) << name;
            EXPECT_LE(p.x, 1.0) << name;
            EXPECT_GE(p.y, 0.0) << name;
            EXPECT_LE(p.y, 1.0) << name;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        // The mask covers its tile's rectangle: the outline reaches all four sides.
        EXPECT_NEAR(minX, 0.0, 1e-4) << name;
        EXPECT_NEAR(maxX, 1.0, 1e-4) << name;
        EXPECT_NEAR(minY, 0.0, 1e-4) << name;
        EXPECT_NEAR(maxY, 1.0, 1e-4) << name;
        EXPECT_GT(SignedArea(poly), 0.0) << name << " is not clockwise";
        EXPECT_TRUE(IsSimple(poly)) << name << " crosses itself";
        EXPECT_TRUE(Inside(poly, MeanVertex(poly))) << name << ": outline centre outside the outline";
    }
}

TEST(MasksTest, PngsDecodeAreWhiteAndAntialiasedAlongTheOutline) {
    for (const std::string& name : kSystemMasks) {
        Surface png(kData / "sprites" / (name + ".png"));
        ASSERT_TRUE(png.ok()) << name;
        EXPECT_EQ(PngDepthAndColourType(kData / "sprites" / (name + ".png")), std::make_pair(8, 6)) << name;
        // pixel() reads 32-bit words with alpha on top, which this format guarantees, so the test
        // stops here for any other.
        ASSERT_EQ(cairo_image_surface_get_format(png.s), CAIRO_FORMAT_ARGB32) << name << " has no alpha";
        ASSERT_GE(png.width(), 16) << name;
        ASSERT_GE(png.height(), 16) << name;
        Poly unit = LoadOutline(name);
        Poly px;
        for (const Pt& p : unit) px.push_back({p.x * png.width(), p.y * png.height()});
        // The outline stays within the unit square, so an area of 1 means that it fills the whole
        // rectangle.
        bool fullRect = std::abs(SignedArea(unit) - 1.0) < 1e-9;
        int partial = 0, wrong = 0, notWhite = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x) {
                uint32_t v = png.pixel(x, y);
                int a = int(v >> 24);
                if (a > 0 && a < 255) ++partial;
                // Premultiplied white: every channel equals alpha.
                int r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
                // A difference of 1 is allowed for rounding when colours are multiplied by alpha.
                // Clear pixels pass as well, with all channels at 0.
                if (std::abs(r - a) > 1 || std::abs(g - a) > 1 || std::abs(b - a) > 1) ++notWhite;
                Pt c{x + 0.5, y + 0.5};
                // Compares at the pixel's centre. Within the tolerance of the outline any alpha
                // will do; farther away it must be exactly 255 inside and 0 outside.
                if (EdgeDistance(px, c) > kEdgeTolerance && a != (Inside(px, c) ? 255 : 0)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << name << ": alpha does not follow the outline";
        EXPECT_EQ(notWhite, 0) << name << " is not white";
        if (fullRect)
            EXPECT_EQ(partial, 0) << name;  // a full rectangle has no edge inside the picture to smooth
        else
            EXPECT_GT(partial, 0) << name << " is not anti-aliased";
    }
}

// The outlines of a layout, mapped to picture pixels, lie inside the picture, do not overlap, and together
// with the cut-out (opaque exactly where no tile lies) show every point of the picture once.
TEST_F(LayoutsTest, OutlinesTileThePictureWithTheCutout) {
    const auto& outlines = Outlines();
    for (const LayoutFile& l : Layouts()) {
        SCOPED_TRACE(l.name);
        std::vector<Poly> polys;
        std::vector<std::array<double, 4>> boxes;
        for (const TileEntry& t : l.tiles) {
            Poly p = TileOutline(t, outlines.at(MaskName(l, t)));
            double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
            for (const Pt& q : p) {
                // The hundredth of a pixel leaves room for rounding in the stored numbers.
                EXPECT_GE(q.x, -0.01);
                EXPECT_LE(q.x, kPicW + 0.01);
                EXPECT_GE(q.y, -0.01);
                EXPECT_LE(q.y, kPicH + 0.01);
                x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y),
                y1 = std::max(y1, q.y);
            }
            EXPECT_TRUE(Inside(p, MeanVertex(p))) << "tile centre outside its outline";
            polys.push_back(std::move(p));
            // Widened by the tolerance, so a sample just outside a tile still finds it and is
            // recognised as lying near its edge.
            boxes.push_back(
                {x0 - kEdgeTolerance, y0 - kEdgeTolerance, x1 + kEdgeTolerance, y1 + kEdgeTolerance});
        }

        Surface cut(kData / "sprites" / (CutoutName(l.name) + ".png"));
        ASSERT_TRUE(cut.ok());
        EXPECT_EQ(PngDepthAndColourType(kData / "sprites" / (CutoutName(l.name) + ".png")),
                  std::make_pair(8, 6));
        // The samples use picture coordinates to index the cut-out, so its size has to match
        // before any alpha is read.
        ASSERT_EQ(cut.width(), int(kPicW));
        ASSERT_EQ(cut.height(), int(kPicH));

        // Buckets of tiles by 50-pixel cells, for the sample lookups.
        constexpr double kCell = 50;
        // 975 / 50 rounds up to 20 columns, and 1300 / 50 gives 26 rows.
        const int bw = int(std::ceil(kPicW / kCell)), bh = int(std::ceil(kPicH / kCell));
        std::vector<std::vector<int>> buckets(bw * bh);
        // Enters a tile in each cell that its widened box touches, so a sample needs to look in
        // one cell only. The limits keep the index on the grid: a box that ends at y = 1301.5
        // would reach row 26, one past the last.
        for (size_t i = 0; i < boxes.size(); ++i)
            for (int by = std::max(0, int(boxes[i][1] / kCell));
                 by <= std::min(bh - 1, int(boxes[i][3] / kCell)); ++by)
                for (int bx = std::max(0, int(boxes[i][0] / kCell));
                     bx <= std::min(bw - 1, int(boxes[i][2] / kCell)); ++bx)
                    buckets[by * bw + bx].push_back(int(i));

        int samples = 0, uncovered = 0, overlaps = 0, cutoutWrong = 0;
        // Not a whole number, so samples fall on varying places within the pixels. The grid has
        // 264 by 352 = 92928 points.
        constexpr double kStep = 3.7;
        for (double y = 0.35; y < kPicH; y += kStep)
            for (double x = 0.35; x < kPicW; x += kStep) {
                Pt p{x, y};
                int inside = 0;
                // The outer border of the picture counts as an edge as well, since outlines end
                // there.
                bool nearEdge = x < kEdgeTolerance || y < kEdgeTolerance || x > kPicW - kEdgeTolerance ||
                                y > kPicH - kEdgeTolerance;
                for (int i : buckets[int(y / kCell) * bw + int(x / kCell)]) {
                    const auto& b = boxes[i];
                    if (x < b[0] || x > b[2] || y < b[1] || y > b[3]) continue;
                    if (EdgeDistance(polys[i], p) <= kEdgeTolerance) {
                        // One close outline is enough to discard the sample, whatever was counted
                        // for other tiles before.
                        nearEdge = true;
                        break;
                    }
                    if (Inside(polys[i], p)) ++inside;
                }
                if (nearEdge) continue;
                ++samples;
                if (inside > 1) ++overlaps;
                if (inside == 0) ++uncovered;
                int a = cut.alpha(int(x), int(y));
                // Opaque where no tile lies, fully clear under a tile: between them, cut-out and
                // tiles leave no sample unshown.
                if (a != (inside == 0 ? 255 : 0)) ++cutoutWrong;
            }
        // Guards the zero counts below: if the tolerance discarded nearly all samples, they would
        // pass without having tested much.
        EXPECT_GT(samples, 50000);
        EXPECT_EQ(overlaps, 0) << "points under two tiles";
        EXPECT_EQ(cutoutWrong, 0) << "cut-out opaque under a tile or transparent where no tile lies";
        // Only the hexagon cut leaves notches along the picture edges (see tools/layoutgen).
        if (l.difficulty >= 0 && l.form == 1)
            EXPECT_LT(uncovered, samples * 0.15);
        else
            EXPECT_EQ(uncovered, 0) << "points under no tile";
    }
}

}  // namespace
