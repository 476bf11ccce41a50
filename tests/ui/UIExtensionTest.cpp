// The screens' rectangle, grid and scrolling helpers, and the measuring and placing helpers beside them.
#include "CaseNames.h"
#include "LogLines.h"
#include "UiFixture.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/GameObjectExtension.h"
#include "ui/TextExtend.h"
#include "ui/UIExtension.h"

using engine::Vector2;

// The values come in the order top, bottom, left, right. From 10, 20, 30, 40 the left edge gives
// min.x 30, the right edge max.x -40 and the top edge max.y -10. The two forms differ in the sign
// of the bottom: min.y is 20 from four values and -20 from a vector.
TEST_F(UiTest, BorderSetsBothOffsetsInEitherForm) {
    struct Case {
        const char* name;
        bool vector;
        Vector2 min, max;
    } cases[] = {{"four values", false, {30, 20}, {-40, -10}}, {"one vector", true, {30, -20}, {-40, -10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& rt = World().CreateObject("R")->Transform();
        // With the anchors at opposite corners, the offsets are the distances of the rectangle's
        // edges from its parent's edges.
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        if (c.vector)
            UIExtension::Border(rt, engine::Vector4{10, 20, 30, 40});
        else
            UIExtension::Border(rt, 10, 20, 30, 40);
        EXPECT_EQ(rt.OffsetMin(), c.min);
        EXPECT_EQ(rt.OffsetMax(), c.max);
        // The getters undo the signs one by one: Left and Top return the offset as stored, Bottom
        // and Right return it negated.
        EXPECT_FLOAT_EQ(UIExtension::Left(rt), c.min.x);
        EXPECT_FLOAT_EQ(UIExtension::Bottom(rt), -c.min.y);
        EXPECT_FLOAT_EQ(UIExtension::Right(rt), -c.max.x);
        EXPECT_FLOAT_EQ(UIExtension::Top(rt), c.max.y);
    }
}

// One grid set-up along the horizontal axis, with the number of columns expected to fit in the
// viewport.
struct ColumnCase {
    const char* name;
    float viewport, left, right, spacing, cell;
    int columns;
};
class ColumnInRow : public UiTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(ColumnInRow, CountsTheColumnsThatFit) {
    auto* o = World().CreateObject("Grid");
    auto* grid = o->AddComponent<engine::GridLayoutGroup>();
    grid->padding.left = GetParam().left;
    grid->padding.right = GetParam().right;
    grid->spacing = {GetParam().spacing, 0};
    grid->cellSize = {GetParam().cell, 100};
    auto& viewport = World().CreateObject("Viewport")->Transform();
    // Only the width matters for the count; the height is the same in every case.
    viewport.sizeDelta = {GetParam().viewport, 800};
    EXPECT_EQ(UIExtension::ColumnInRow(*grid, viewport), GetParam().columns);
}

// The last column needs no gap after it: four cells of 300 and three gaps of 10 fill 1230 exactly.
// With padding, 1000 leaves 960, where three cells and two gaps take 920 and a fourth does not
// fit. In the last two cases cell plus spacing is 0, which cannot be divided by, and the answer
// must be 0.
INSTANTIATE_TEST_SUITE_P(Grids, ColumnInRow,
                         ::testing::Values(ColumnCase{"three of 300", 1000, 20, 20, 10, 300, 3},
                                           ColumnCase{"exactly four", 1230, 0, 0, 10, 300, 4},
                                           ColumnCase{"narrower than a cell", 200, 0, 0, 10, 300, 0},
                                           ColumnCase{"cells take no room", 1000, 0, 0, 0, 0, 0},
                                           ColumnCase{"negative spacing cancels the cell", 1000, 0, 0, -50,
                                                      50, 0}),
                         [](const auto& info) { return testsupport::TestName(info.param.name); });

class ScrollHelpers : public UiTest {
protected:
    // Builds canvas, scroll view, viewport and content, each the parent of the next. The viewport
    // stretches over the 1000 by 1000 view, so the tests can take 1000 as its size on both axes.
    ScrollHelpers() {
        auto* canvas = MakeCanvas("Canvas");
        view = World().CreateObject("Scroll", canvas);
        view->Transform().sizeDelta = {1000, 1000};
        viewport = World().CreateObject("Viewport", view);
        viewport->Transform().Stretch();
        content = World().CreateObject("Content", viewport);
        // The content hangs from the viewport's top edge at full width. A sizeDelta of {0, 2000}
        // therefore means as wide as the viewport and 2000 tall, and OffsetMax().y tells how far
        // it has been scrolled up.
        content->Transform().anchorMin = {0, 1};
        content->Transform().anchorMax = {1, 1};
        content->Transform().pivot = {0.5f, 1};
        scroll = view->AddComponent<engine::ScrollRect>();
        scroll->SetViewport(viewport);
        scroll->SetContent(content);
    }
    // Set in the constructor and not freed here; the objects are made through the world.
    engine::Object *view, *viewport, *content;
    engine::ScrollRect* scroll;
};

TEST_F(ScrollHelpers, ScrollGridToItemMovesTallContentToTheItemsRowAndLeavesShortContent) {
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {300, 200};
    grid->spacing = {10, 20};
    content->Transform().sizeDelta = {0, 500};
    UIExtension::ScrollGridToItem(*scroll, 7, 0.2f);
    // Longer than the 0.2 s move, so the final position is read.
    Step(0.3);
    EXPECT_FLOAT_EQ(content->Transform().OffsetMax().y, 0) << "content shorter than its viewport";

    content->Transform().sizeDelta = {0, 2000};
    UIExtension::ScrollGridToItem(*scroll, 7, 0.2f);  // 3 columns: row 2
    Step(0.3);
    // Item 7 counts from 0, so with three columns it is in row 2, and two rows of 200 plus 20
    // spacing make 440.
    EXPECT_FLOAT_EQ(content->Transform().OffsetMax().y, 440);
    UIExtension::ScrollGridToItem(*scroll, 30, 0.2f);  // row 10, held at the end
    Step(0.3);
    // Row 10 would start at 2200, but content of 2000 in a viewport of 1000 can scroll by 1000 at
    // most.
    EXPECT_FLOAT_EQ(content->Transform().OffsetMax().y, 1000);
}

TEST_F(ScrollHelpers, ScrollToItemLeavesAnAxisWhoseFirstChildIsAsLargeAsTheViewport) {
    auto* first = World().CreateObject("Item0", content);
    first->Transform().sizeDelta = {1000, 3000};  // as wide as the viewport, three times as tall
    // The first child leaves no spare width (1000 against 1000) but 2000 of spare height, so only
    // the horizontal axis has a zero range.
    content->Transform().sizeDelta = {0, 3000};
    // A normalized y of 1 is the top of the content.
    scroll->SetNormalizedPosition({0.5f, 1});
    float before = scroll->GetNormalizedPosition().x;
    auto* item = World().CreateObject("Item1", content);
    item->Transform().sizeDelta = {100, 100};
    // Off centre on both axes, so a sideways move would show up if that axis were not left alone.
    item->Transform().anchoredPosition = {300, -1500};
    UIExtension::ScrollToItem(*scroll, item->Transform());
    Step(0.7);
    Vector2 at = scroll->GetNormalizedPosition();
    // Dividing by the zero sideways range would give an infinity or NaN, which this catches before
    // the exact comparison.
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
    EXPECT_FLOAT_EQ(at.x, before) << "no room to scroll sideways";
    // Only that the view has left the top is checked, not the exact place it stops at.
    EXPECT_LT(at.y, 1.0f);
}

TEST_F(UiTest, CenterLayoutSplitsTheLeftoverWidthAndKeepsPaddingForCellsOfNoWidth) {
    auto* grid = World().CreateObject("Grid")->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {300, 300};
    grid->spacing = {20, 20};
    grid->childAlignment = engine::TextAnchor::MiddleCenter;
    // One spacing is added to the width because the last column has none after it. Three columns
    // take 940 of 1080, and the 140 left over is split into 70 on each side.
    UIExtension::CenterLayout(*grid);  // root 1080: (1100 mod 320) / 2
    EXPECT_FLOAT_EQ(grid->padding.left, 70);
    // The padding now does the centring, so the alignment goes back to the upper left corner.
    EXPECT_EQ(grid->childAlignment, engine::TextAnchor::UpperLeft);
    // Cell and spacing now add up to 0, which cannot serve as a divisor; the padding of 70 from
    // the first call must stay.
    grid->cellSize = {0, 0};
    grid->spacing = {0, 0};
    UIExtension::CenterLayout(*grid);
    EXPECT_FLOAT_EQ(grid->padding.left, 70);
}

TEST_F(UiTest, GetComponentByChildPathNamesWhatIsMissing) {
    LogLines log;
    auto* root = World().CreateObject("Root");
    // Builds Root/Top/Label; the paths below start under the root and leave its name out.
    World().CreateObject("Label", World().CreateObject("Top", root))->AddComponent<engine::Text>();
    EXPECT_TRUE(GameObjectExtension::GetComponentByChildPath(root, "Top/Label", "Text"));
    // A missing child logs the path that was asked for, while a child without the component logs
    // the component's type name.
    EXPECT_FALSE(GameObjectExtension::GetComponentByChildPath(root, "Top/None", "Text"));
    EXPECT_TRUE(log.Has("childPath Error ! ----Top/None"));
    EXPECT_FALSE(GameObjectExtension::GetComponentByChildPath(root, "Top/Label", "Image"));
    EXPECT_TRUE(log.Has("组件：Image"));
}

TEST_F(UiTest, TextExtendMeasuresInAThousandWideArea) {
    auto* text = World().CreateObject("T")->AddComponent<engine::Text>();
    // Far too narrow for the text, so a measurement taken within the text's own rectangle would
    // break the line.
    text->Transform().sizeDelta = {10, 10};
    text->SetFontSize(40);
    text->SetText("aaaa aaaa");
    // The estimate: 20 per character at size 40, lines 48 apart; 1000 holds the line that 10 would break.
    EXPECT_FLOAT_EQ(TextExtend::GetPreferredWidth(*text), 180);
    EXPECT_FLOAT_EQ(TextExtend::GetPreferredHeight(*text), 48);
    // Measures a bare string at a given size instead of a component: three characters at 20.
    EXPECT_FLOAT_EQ(TextExtend::GetPreferredWidthForFontSize("abc", "", 40), 60);
}
