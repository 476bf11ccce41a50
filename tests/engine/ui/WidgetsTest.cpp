// Graphics meshes, text measurement and markup, layout groups and the interactive widgets.
#include <cmath>

#include "CaseNames.h"
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIDrawList.h"

using namespace engine;

namespace {

// Builds widgets under a canvas, drives them with setters or simulated taps, drags and keys, and
// checks the resulting meshes, rectangles, texts and callbacks. Mesh tests sum signed triangle
// areas here, so a gap, an overlap or a flipped triangle changes the total. Text and linear layout
// tests run on fake font metrics, which turns expected sizes into plain arithmetic. Input is
// queued first and takes effect as frames run, so those tests call Frames or Step before they look
// at the result.
float MeshArea(const UIMesh& m) {
    float area = 0;
    // Writing the bound as i + 2 < size avoids subtracting from an unsigned size, which would wrap
    // around for an empty mesh.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                c = m.vertices[m.indices[i + 2]].position;
        // Half the cross product of two edges: positive for counter-clockwise triangles with y up,
        // negative for clockwise ones, so mixed windings would cancel out.
        area += ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

std::shared_ptr<Sprite> SolidSprite(int w, int h, SpriteBorder border = {}) {
    return Sprite::Create(std::make_shared<Texture>(Bitmap(w, h, {255, 255, 255, 255}), "solid"), {},
                          {0.5f, 0.5f}, 100, border);
}

// The linear fills cover a share of the area equal to the amount, such as 20000 * 0.3 = 6000. A
// radial fill sweeps a share of the angle, which in a 200 x 100 rectangle is in general a
// different share of the area, so partial radial cases work out their own expectation.
TEST_F(UiTest, FilledImagesCoverTheirFillAmount) {
    Object* canvas = MakeCanvas("Canvas");
    Image* img = MakeImage(canvas, "Bar", {0, 0}, {200, 100});
    img->SetSprite(SolidSprite(20, 10));
    img->SetType(Image::Type::Filled);
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
    } cases[] = {
        {Image::FillMethod::Horizontal, 0, true, 0.3f}, {Image::FillMethod::Horizontal, 1, true, 0.75f},
        {Image::FillMethod::Vertical, 0, true, 0.5f},   {Image::FillMethod::Radial360, 0, true, 0.25f},
        {Image::FillMethod::Radial360, 2, false, 0.6f}, {Image::FillMethod::Radial360, 1, true, 1.0f},
        {Image::FillMethod::Horizontal, 0, true, 0.0f},
    };
    for (auto& c : cases) {
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillClockwise(c.clockwise);
        img->SetFillAmount(c.amount);
        UIMesh mesh;
        img->BuildMesh(mesh);
        float expected = 200 * 100 * c.amount;
        // One quadrant is 100 x 50 = 5000, which here equals a quarter of the area because the
        // quadrants are the same size.
        if (c.method == Image::FillMethod::Radial360 && c.origin == 0 && c.amount == 0.25f) {
            // From straight down a quarter turn clockwise ends straight left: the lower-left quarter.
            expected = 100 * 50;
        }
        // The last 0.1 turn is 36 degrees. Its ray meets the bottom edge 50 * tan 36 = 36.3 from
        // the middle, so the triangle has about 908 and the total is 10908, not the 12000 that 0.6
        // of the area would give.
        if (c.method == Image::FillMethod::Radial360 && c.origin == 2 && c.amount == 0.6f) {
            // From straight up counter-clockwise: the left half, then 0.1 turn past straight down, a
            // triangle of height 50 under the centre.
            expected = 200 * 100 / 2.0f + 0.5f * 50 * 50 * std::tan(0.1f * 2 * 3.14159265f);
        }
        EXPECT_NEAR(MeshArea(mesh), expected, 1.0f)
            << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
}

TEST_F(UiTest, SlicedImagesKeepTheirBordersAtNativeSize) {
    Object* canvas = MakeCanvas("Canvas");
    Image* img = MakeImage(canvas, "Frame", {0, 0}, {300, 90});
    img->SetSprite(SolidSprite(60, 60, {10, 10, 20, 20}));
    img->SetType(Image::Type::Sliced);
    UIMesh mesh;
    img->BuildMesh(mesh);
    // Three columns by three rows, with four vertices for each piece and none shared.
    ASSERT_EQ(mesh.vertices.size(), 9u * 4);
    EXPECT_NEAR(MeshArea(mesh), 300 * 90, 0.01f);
    // The first column is the left border's 10 units wide; its uv spans 10 of 60 pixels.
    EXPECT_FLOAT_EQ(mesh.vertices[2].position.x - mesh.vertices[0].position.x, 10);
    EXPECT_NEAR(mesh.vertices[2].uv.x - mesh.vertices[0].uv.x, 10.0f / 60, 1e-5);
    // Smaller than the borders: they shrink in proportion instead of overlapping.
    img->Transform().sizeDelta = {15, 15};
    // The mesh from the first build is passed in again. The area of 225 below holds only if
    // BuildMesh replaces the old contents; appending would leave the earlier 27000 in the sum.
    img->BuildMesh(mesh);
    EXPECT_NEAR(MeshArea(mesh), 15 * 15, 0.01f);
    img->SetNativeSize();
    // The native size is the sprite's 60 x 60 pixels at one unit each, whatever size the image had
    // before.
    EXPECT_EQ(img->Transform().Size(), Vector2(60, 60));
}

TEST_F(UiTest, RawImageShowsItsUvWindow) {
    Object* canvas = MakeCanvas("Canvas");
    Object* o = canvas->CreateChild("Pic");
    auto* raw = o->AddComponent<RawImage>();
    raw->SetTexture(std::make_shared<Texture>(Bitmap(975, 1300), "L_12"));
    raw->SetUvRect({0.5f, 0, 0.5f, 0.25f});
    raw->SetNativeSize();
    // The native size counts the pixels inside the uv window: 975 * 0.5 = 487.5 and 1300 * 0.25 =
    // 325.
    EXPECT_EQ(o->Transform().Size(), Vector2(487.5f, 325));
    UIMesh mesh;
    raw->BuildMesh(mesh);
    // Vertices 0 and 2 are opposite corners: the window's origin (0.5, 0), and origin plus size,
    // (0.5 + 0.5, 0 + 0.25).
    EXPECT_EQ(mesh.vertices[0].uv, Vector2(0.5f, 0));
    EXPECT_EQ(mesh.vertices[2].uv, Vector2(1, 0.25f));
    // No sprite is set, so the name reported is that of the texture.
    EXPECT_EQ(raw->SpriteName(), "L_12");
}

TEST(RichTextParse, StylesRunsAndKeepsBrokenTags) {
    TextStyle base;
    base.size = 20;
    struct Case {
        const char* markup;
        std::string plain;
        std::size_t runs;
    } cases[] = {
        {"plain", "plain", 1},
        {"a <b>bold</b> word", "a bold word", 3},
        {"<color=#FF0000>red</color> and <color=yellow>y</color>", "red and y", 3},
        {"<size=65>big</size>", "big", 1},
        {"<b><i>both</i></b>", "both", 1},
        {"1 < 2 and <unknown>tag", "1 < 2 and <unknown>tag", 1},
        {"closing </b> nothing", "closing </b> nothing", 1},
        {"<color=notacolour>x</color>", "<color=notacolour>x</color>", 1},
        {"<b>unclosed", "unclosed", 1},
    };
    // Strip and Parse must agree on what counts as a tag. Unknown tags, bad colour values and
    // stray closing tags stay in the text and do not split a run, while an unclosed tag is still
    // consumed. Nested tags with no text between them leave no empty runs, hence one run for the
    // bold italic case.
    for (auto& c : cases) {
        auto runs = RichText::Parse(c.markup, base);
        EXPECT_EQ(RichText::Strip(c.markup), c.plain) << c.markup;
        EXPECT_EQ(runs.size(), c.runs) << c.markup;
    }
    auto runs = RichText::Parse("x<color=#00FF0080><size=65><b>y</b></size></color>z", base);
    // The runs are x, y and z: three tags opening side by side make a single change of style.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[1].style.bold);
    EXPECT_EQ(runs[1].style.size, 65);
    EXPECT_NEAR(runs[1].style.color.g, 1, 1e-6);
    EXPECT_NEAR(runs[1].style.color.a, 128 / 255.0f, 1e-6);
    // Closing the three tags must restore size, weight and colour together.
    EXPECT_EQ(runs[2].style, base);
}

// Every code point one em wide (bold two), lines one em apart: easy arithmetic.
class FakeMetrics : public FontMetrics {
public:
    float Advance(std::string_view utf8, int size, bool bold, bool) const override {
        float n = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte é counts
        // once and "héllo" at size 10 measures 50, not 60.
        for (unsigned char ch : utf8)
            if ((ch & 0xC0) != 0x80) ++n;
        return n * static_cast<float>(size) * (bold ? 2 : 1);
    }
    float LineHeight(int size) const override { return static_cast<float>(size); }
};

// The installed metrics are static state shared by the whole test program. The destructor resets
// them to null, because otherwise the fake would stay in place for tests that run later.
class TextTest : public UiTest {
protected:
    TextTest() { FontMetrics::Install(std::make_shared<FakeMetrics>()); }
    ~TextTest() override { FontMetrics::Install(nullptr); }
};

TEST_F(TextTest, PreferredSizeComesFromTheMetrics) {
    Object* canvas = MakeCanvas("Canvas");
    Object* o = canvas->CreateChild("Label");
    o->Transform().sizeDelta = {100, 50};
    auto* t = o->AddComponent<Text>();
    t->SetFontSize(10);
    struct Case {
        const char* text;
        HorizontalWrapMode wrap;
        float width, height;
    } cases[] = {
        {"hello", HorizontalWrapMode::Wrap, 50, 10},
        {"two\nlines!", HorizontalWrapMode::Wrap, 60, 20},
        {"aaaa bbbb cccc", HorizontalWrapMode::Wrap, 140, 20},  // wraps after "aaaa bbbb" at 100
        {"aaaa bbbb cccc", HorizontalWrapMode::Overflow, 140, 10},
        {"<b>ab</b>c", HorizontalWrapMode::Wrap, 50, 10},
        {"<size=30>x</size>y", HorizontalWrapMode::Wrap, 40, 30},
        {"héllo", HorizontalWrapMode::Wrap, 50, 10},
        {"", HorizontalWrapMode::Wrap, 0, 10},
    };
    // One Text is reused, so each pass sets both the string and the wrap mode. Preferred width
    // ignores wrapping: 14 characters at 10 are 140 in either mode. Bold doubles the advance, 2 *
    // 20 + 10 = 50. A line is as tall as its largest run, 30 in the size case, and an empty text
    // still has the height of one line.
    for (auto& c : cases) {
        t->SetText(c.text);
        t->SetHorizontalOverflow(c.wrap);
        EXPECT_FLOAT_EQ(t->PreferredWidth(), c.width) << c.text;
        EXPECT_FLOAT_EQ(t->PreferredHeight(), c.height) << c.text;
    }
    t->SetText("<color=red>Go</color>");
    EXPECT_EQ(t->DisplayText(), "Go");
    // With markup off the tags are ordinary characters and are displayed.
    t->SetSupportRichText(false);
    EXPECT_EQ(t->DisplayText(), "<color=red>Go</color>");
}

struct LinearCase {
    const char* name;
    bool vertical;
    bool controlSize, forceExpand;
    // Listed in child order. The test checks as many children as there are entries, so a shorter
    // list would leave the remaining ones unchecked.
    std::vector<Rect> expected;  // children's rectangles in the group's local space (pivot at centre)
};

// Derives from TextTest for the fake metrics, without which the text child's 30 x 10 would depend
// on a real font.
class LinearLayout : public TextTest, public ::testing::WithParamInterface<LinearCase> {};

// A 300 x 100 group (100 x 300 when vertical), padding 10 left/top, 5 right/bottom, spacing 5; children
// prefer 40, 60 and a text of "abc" at size 10 (30 wide, 10 high) along the main axis, the second flexible;
// across, the two elements prefer 50.
TEST_P(LinearLayout, PlacesChildren) {
    const LinearCase& c = GetParam();
    Object* canvas = MakeCanvas("Canvas");
    Object* g = canvas->CreateChild("Group");
    g->Transform().sizeDelta = c.vertical ? Vector2{100, 300} : Vector2{300, 100};
    // The two AddComponent calls return unrelated pointer types. Casting one branch to the common
    // base gives the conditional a single type, to which the other converts.
    HorizontalOrVerticalLayoutGroup* group =
        c.vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(g->AddComponent<VerticalLayoutGroup>())
                   : g->AddComponent<HorizontalLayoutGroup>();
    group->padding = {10, 5, 10, 5};
    group->spacing = 5;
    group->childControlWidth = group->childControlHeight = c.controlSize;
    group->childForceExpandWidth = group->childForceExpandHeight = c.forceExpand;
    auto add = [&](const char* name, float pref, float flex) {
        Object* o = g->CreateChild(name);
        // The starting size of 20 x 20 differs from the preferred sizes, so it shows whether the
        // group resized a child. It must survive when controlSize is false.
        o->Transform().sizeDelta = {20, 20};
        auto* e = o->AddComponent<LayoutElement>();
        (c.vertical ? e->preferredHeight : e->preferredWidth) = pref;
        (c.vertical ? e->flexibleHeight : e->flexibleWidth) = flex;
        (c.vertical ? e->preferredWidth : e->preferredHeight) = 50;
        return o;
    };
    // A's flexible size of -1 gives it no share of the spare room, so B takes it whole: 60 + 145 =
    // 205 wide in a row, 60 + 165 = 225 high in a column.
    add("A", 40, -1);
    add("B", 60, 1);
    Object* t = g->CreateChild("T");
    t->Transform().sizeDelta = {20, 20};
    t->AddComponent<Text>()->SetText("abc");
    t->GetComponent<Text>()->SetFontSize(10);
    // Overflow keeps the text on one line whatever width it is given, so its height stays 10.
    t->GetComponent<Text>()->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    Object* ignored = g->CreateChild("Ignored");
    // Were this child laid out, it would add one more gap of 5 and leave less for B.
    ignored->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    // Lays out at once, so the rectangles can be read without running a frame.
    LayoutRebuilder::ForceRebuildLayoutImmediate(g->Transform());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        RectTransform& rt = g->Child(i)->Transform();
        Vector3 p = rt.LocalPosition();
        Rect r = rt.GetRect();
        // LocalPosition is where the child's pivot lies and GetRect is measured from that pivot,
        // so their sum is the lower-left corner in the group's space. In the column, A starts at
        // 150 - 10 - 40 = 100, B at 100 - 5 - 225 = -130 and the text at -130 - 5 - 10 = -145.
        Rect placed{p.x + r.x, p.y + r.y, r.width, r.height};
        EXPECT_NEAR(placed.x, c.expected[i].x, 1e-3) << c.name << " child " << i;
        EXPECT_NEAR(placed.y, c.expected[i].y, 1e-3) << c.name << " child " << i;
        EXPECT_NEAR(placed.width, c.expected[i].width, 1e-3) << c.name << " child " << i;
        EXPECT_NEAR(placed.height, c.expected[i].height, 1e-3) << c.name << " child " << i;
    }
    EXPECT_EQ(ignored->Transform().anchoredPosition, Vector2(0, 0));
}

// Horizontal: x -150..150, y -50..50; 285 inner minus 10 of gaps leaves 275 for 130 preferred, and the
// extra 145 goes to the flexible child. Vertical: 275 for 110 preferred, 165 extra.
INSTANTIATE_TEST_SUITE_P(
    Groups, LinearLayout,
    ::testing::Values(LinearCase{"horizontal, flexible",
                                 false,
                                 true,
                                 false,
                                 {{-140, -10, 40, 50}, {-95, -10, 205, 50}, {115, 30, 30, 10}}},
                      LinearCase{"horizontal, sizes untouched",
                                 false,
                                 false,
                                 false,
                                 {{-140, 20, 20, 20}, {-115, 20, 20, 20}, {-90, 20, 20, 20}}},
                      LinearCase{"vertical, flexible",
                                 true,
                                 true,
                                 false,
                                 {{-40, 100, 50, 40}, {-40, -130, 50, 225}, {-40, -145, 30, 10}}}),
    testsupport::ByName{});

// A flexible grid 330 wide fits three columns, 3 * 100 + 2 * 10 = 320, since a fourth needs 430.
// Cell 4 is then column 1 of row 1, at (110, 55). With two fixed columns it opens row 2, at y = 2
// * 55 = 110. Starting from the upper right puts cell 0 in column 2 at 220, not flush with the
// right edge at 230. Filling downwards in two rows puts cell 3 in column 1, row 1.
TEST_F(UiTest, GridFillsRowsFromTheStartCorner) {
    Object* canvas = MakeCanvas("Canvas");
    Object* g = canvas->CreateChild("Grid");
    g->Transform().sizeDelta = {330, 400};
    auto* grid = g->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    for (int i = 0; i < 5; ++i) g->CreateChild("Cell" + std::to_string(i));
    struct Case {
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        GridLayoutGroup::Constraint constraint;
        int count;
        int cell;
        Vector2 topLeft;  // from the grid's top-left corner, y down
    } cases[] = {
        {GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::Flexible,
         0,
         4,
         {110, 55}},
        {GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::FixedColumnCount,
         2,
         4,
         {0, 110}},
        {GridLayoutGroup::Corner::UpperRight,
         GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::Flexible,
         0,
         0,
         {220, 0}},
        {GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Vertical,
         GridLayoutGroup::Constraint::FixedRowCount,
         2,
         3,
         {110, 55}},
    };
    for (auto& c : cases) {
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        // The settings are plain fields written directly, so the layout is asked for explicitly
        // before positions are read.
        grid->Rebuild();
        RectTransform& rt = g->Child(static_cast<std::size_t>(c.cell))->Transform();
        Vector3 p = rt.LocalPosition();
        Rect r = rt.GetRect();
        // The grid's left edge is at -330 / 2 = -165 and its top at 400 / 2 = 200. Subtracting
        // from the top turns y-up coordinates into the y-down offsets of the table.
        EXPECT_NEAR(p.x + r.x - (-165), c.topLeft.x, 1e-3) << "cell " << c.cell;
        EXPECT_NEAR(200 - (p.y + r.yMax()), c.topLeft.y, 1e-3) << "cell " << c.cell;
        EXPECT_EQ(rt.Size(), Vector2(100, 50));
    }
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    // Axis 1 is the vertical one. Five cells in two columns need three rows, the last half full:
    // 150 + 10 = 160.
    EXPECT_FLOAT_EQ(grid->PreferredSize(1), 3 * 50 + 2 * 5);
}

TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsGraphic) {
    Object* canvas = MakeCanvas("Canvas");
    Image* bg = MakeImage(canvas, "ToggleCheck");
    auto* toggle = bg->GetObject()->AddComponent<Toggle>();
    Image* check = MakeImage(bg->GetObject(), "Check", {0, 0}, {50, 50});
    // The check lies over the middle of the toggle, so it is taken out of hit testing to let the
    // tap land on the background.
    check->SetRaycastTarget(false);
    toggle->SetCheckGraphic(check);
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    // The toggle starts off, and handing it the graphic hides that graphic at once.
    EXPECT_FALSE(check->Enabled());
    Events().Tap(Centre);
    Frames(3);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->Enabled());
    // The second argument suppresses the callback, so the list still holds just the change made by
    // the tap.
    toggle->SetIsOn(false, false);
    EXPECT_EQ(seen, std::vector<bool>{true});
    toggle->SetInteractable(false);
    Events().Tap(Centre);
    Frames(3);
    // The toggle was already switched off from code, so a tap that got through would turn it on.
    EXPECT_FALSE(toggle->IsOn());
}

TEST_F(UiTest, InputFieldTakesTypedTextWithinItsLimit) {
    Object* canvas = MakeCanvas("Canvas");
    Image* box = MakeImage(canvas, "InputEmail", {0, 0}, {400, 80});
    auto* field = box->GetObject()->AddComponent<InputField>();
    auto* shown = box->GetObject()->CreateChild("Text")->AddComponent<Text>();
    // As with the toggle's check, the label must not catch the tap meant for the box.
    shown->SetRaycastTarget(false);
    field->SetTextComponent(shown);
    field->SetCharacterLimit(6);
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    Input::FeedText("ignored");  // not focused yet
    Events().Tap(Centre);
    Frames(3);
    ASSERT_TRUE(field->IsFocused());
    Input::FeedText("héllo wörld");
    Frames(1);
    // The limit counts characters, not bytes: "héllo " is six characters in seven bytes, and the
    // rest of the typed text is dropped.
    EXPECT_EQ(field->GetText(), "héllo ");
    // Backspace is held for a single frame and removes one character, the trailing space. It is
    // released before Return goes down, so it cannot delete more.
    Input::FeedKey(KeyCode::Backspace, true);
    Frames(1);
    Input::FeedKey(KeyCode::Backspace, false);
    Input::FeedKey(KeyCode::Return, true);
    Frames(1);
    EXPECT_EQ(field->GetText(), "héllo");
    EXPECT_EQ(shown->GetText(), "héllo");
    EXPECT_FALSE(field->IsFocused());
    // Return ends the edit and drops the focus; the list proves that the listener ran exactly
    // once, with the final text.
    EXPECT_EQ(ended, std::vector<std::string>{"héllo"});
}

TEST_F(UiTest, ScrollRectDragsWithinTheContent) {
    Object* canvas = MakeCanvas("Canvas");
    Object* view = MakeImage(canvas, "Scroll", {0, 0}, {400, 400})->GetObject();
    auto* scroll = view->AddComponent<ScrollRect>();
    Object* content = view->CreateChild("Content");
    // Anchors and pivot at the top centre make an anchored y of 0 mean the top of the content,
    // with y growing as the content moves up. The scroll range is 1000 - 400 = 600.
    content->Transform().anchorMin = content->Transform().anchorMax = {0.5f, 1};
    content->Transform().pivot = {0.5f, 1};
    content->Transform().sizeDelta = {400, 1000};
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    // Without inertia the content rests where the drag leaves it, so exact positions can be
    // checked.
    scroll->SetInertia(false);
    std::vector<Vector2> positions;
    scroll->onValueChanged.AddListener([&](Vector2 p) { positions.push_back(p); });
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4);  // at the top
    Events().Drag(Centre, {Centre.x, Centre.y + 300}, 0.2);
    // Runs longer than the 0.2 s drag, so the pointer has been released by the time the position
    // is read.
    Step(0.5);
    EXPECT_NEAR(content->Transform().anchoredPosition.y, 300, 1e-3);
    // Normalized position runs from 1 at the top to 0 at the bottom: 1 - 300 / 600 = 0.5.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4);
    EXPECT_FALSE(positions.empty());
    // From 300 this drag would reach 1200, twice the range. Its 50 units sideways must have no
    // effect because horizontal scrolling is off.
    Events().Drag(Centre, {Centre.x + 50, Centre.y + 900}, 0.2);
    Step(0.5);
    EXPECT_NEAR(content->Transform().anchoredPosition.y, 600, 1e-3);  // clamped at the bottom end
    EXPECT_NEAR(content->Transform().anchoredPosition.x, 0, 1e-3);
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(content->Transform().anchoredPosition.y, 0, 1e-3);
}

TEST_F(UiTest, MaterialsCarryNamedProperties) {
    Object* canvas = MakeCanvas("Canvas");
    Image* img = MakeImage(canvas, "PImgContent");
    auto mat = std::make_shared<Material>(Shader::Find("UI/TileMask"));
    mat->SetRenderQueue(3000);
    auto tex = std::make_shared<Texture>(Bitmap(4, 4), "level");
    mat->SetTexture("_ContentTex", tex);
    mat->SetVector("_UvInfo", {0.1f, 0.2f, 0.3f, 0.4f});
    mat->SetFloat("_Rate", 0.35f);
    mat->SetInt("_OnlyAlpha", 1);
    img->SetMaterial(mat);
    // Finding a shader twice by the same name must give the same object.
    EXPECT_EQ(img->GetMaterial()->GetShader(), Shader::Find("UI/TileMask"));
    EXPECT_EQ(mat->GetTexture("_ContentTex"), tex);
    EXPECT_EQ(mat->GetVector("_UvInfo"), (Vector4{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_FLOAT_EQ(mat->GetFloat("_Rate"), 0.35f);
    EXPECT_EQ(mat->GetInt("_OnlyAlpha"), 1);
    // An integer property can be read as a float, while the reverse falls back to the caller's
    // default, as does a name that was never set.
    EXPECT_FLOAT_EQ(mat->GetFloat("_OnlyAlpha"), 1);
    EXPECT_FLOAT_EQ(mat->GetFloat("_Rate2", 7), 7);
    EXPECT_EQ(mat->GetInt("_Rate", -1), -1);  // a float is not silently truncated
    EXPECT_FALSE(mat->HasProperty("_SubTex"));
}

}  // namespace

namespace {

// What the renderer reads from the draw list: alpha through nested groups and the masks' clip.
TEST_F(UiTest, DrawListCarriesGroupAlphaAndMaskClip) {
    Object* canvas = MakeCanvas("Canvas");
    Object* panel = MakeImage(canvas, "Panel", {0, 0}, {400, 400})->GetObject();
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    panel->AddComponent<RectMask>();
    Object* inner = MakeImage(panel, "Inner", {150, 0}, {200, 100})->GetObject();
    inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto items = UIDrawList::Collect(World());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FLOAT_EQ(items[0].alpha, 0.5f);
    EXPECT_FALSE(items[0].clipped);  // a mask does not clip its own graphic
    // Group alphas multiply down the hierarchy: 0.5 * 0.5 = 0.25. The panel comes first in the
    // list because parents are drawn before their children.
    EXPECT_FLOAT_EQ(items[1].alpha, 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(inner), 0.25f);
    ASSERT_TRUE(items[1].clipped);
    // The clip is in screen coordinates: a 400 x 400 square around (540, 960) starts at (340,
    // 760).
    EXPECT_EQ(items[1].clipRect, (Rect{340, 760, 400, 400}));
    // The inner image pokes out of the mask on the right: no hit there.
    EXPECT_EQ(Events().Raycast({Centre.x + 230, Centre.y}).IsValid(), false);
    // The panel also covers this point; the inner image wins because it is drawn later, on top.
    EXPECT_EQ(Events().Raycast({Centre.x + 150, Centre.y}).object->Name(), "Inner");
}

}  // namespace
