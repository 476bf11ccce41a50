// The recycling grid and list: views only for what is in sight, reuse, scrolling to items, sizes, inertia.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "CaseNames.h"
#include "WorldTest.h"
#include "engine/list/ListLayout.h"
#include "engine/list/RecyclingView.h"

using namespace engine;

namespace {

// Cells are plain objects; fills are counted per item and the last item a holder showed is remembered.
class TestGrid : public RecyclingView {
public:
    std::map<int, float> measuredSizes;  // items that report their own size in the second pass
    int created = 0;
    int fills = 0;

protected:
    // The running count names the root and records how many holders were ever built, so a test can
    // tell reuse from fresh creation. The name is temporary: the first fill replaces it.
    std::unique_ptr<ViewsHolder> CreateViewsHolder(int) override {
        auto h = std::make_unique<ViewsHolder>();
        h->root = World::Current().CreateObject("Cell" + std::to_string(created++));
        return h;
    }
    // Naming the root after the item leaves a trace of the last fill. A holder that moved to
    // another item without a refill would still carry the old name, which ExpectOnlyNearbyItems
    // checks.
    void UpdateViewsHolder(ViewsHolder& h) override {
        ++fills;
        h.root->SetName("Item" + std::to_string(h.itemIndex));
        // An item listed in measuredSizes writes its height to the root before asking for the
        // measuring pass, since the view reads the size back from there. Other items keep the
        // default size.
        if (auto it = measuredSizes.find(h.itemIndex); it != measuredSizes.end()) {
            h.root->Transform().sizeDelta.y = it->second;
            RequestSizeMeasure();
        }
    }
};

// Builds a view whose geometry is easy to work out by hand, so that the tests can state offsets as
// row number times 100.
class RecyclingViewTest : public WorldTest {
protected:
    // A vertical view 400 x 800 with cells of 100 x 100.
    TestGrid* MakeView(int cellsPerGroup, int items, float margin = 100) {
        Object* root = World().CreateObject("List");
        root->Transform().sizeDelta = {400, 800};
        Object* content = root->CreateChild("Content");
        auto* view = root->AddComponent<TestGrid>();
        view->parameters.viewport = root;
        view->parameters.content = content;
        view->parameters.cellsPerGroup = cellsPerGroup;
        view->parameters.defaultItemSize = 100;
        view->parameters.itemCrossSize = 100;
        view->parameters.margin = margin;
        // The items are handed over before the first frame, and the view builds its holders during
        // that frame. Without the Frames call the returned view would still be uninitialised and
        // have nothing to show.
        view->ResetItems(items);
        Frames(1);
        return view;
    }
    // Every holder in use shows an item that overlaps the viewport widened by the margin.
    static void ExpectOnlyNearbyItems(const TestGrid& view, float margin) {
        float from = view.ScrollOffset() - margin, to = view.ScrollOffset() + view.ViewportLength() + margin;
        int per = view.parameters.cellsPerGroup;
        for (auto& h : view.VisibleHolders()) {
            // Integer division turns the item into its row: with 4 cells per row, item 9 is in row
            // 2 and starts at 200.
            float start = (h->itemIndex / per) * 100.f;
            // Both comparisons are strict, so a row that merely touches the end of the widened
            // range counts as out of sight and must not hold a view.
            EXPECT_LT(start, to) << h->itemIndex;
            EXPECT_GT(start + 100, from) << h->itemIndex;
            EXPECT_EQ(h->root->Name(), "Item" + std::to_string(h->itemIndex));
        }
    }
};

TEST_F(RecyclingViewTest, GridOfTenThousandKeepsOnlyVisiblePlusMarginViewsWhileScrolling) {
    TestGrid* view = MakeView(4, 10000, 100);
    // 800 px of viewport and 100 px of margin at each end cover at most 11 rows of 4 cells.
    const std::size_t bound = 11 * 4;
    EXPECT_FLOAT_EQ(view->ContentLength(), 2500 * 100.f);
    // A step of 137 is not a multiple of the row height, so rows are cut at varying places, yet it
    // is shorter than the viewport, so no row is skipped. The last step, 249,888, lies beyond the
    // furthest scroll of 249,200 and tests clamping as well.
    for (float offset = 0; offset <= view->ContentLength(); offset += 137) {
        view->SetScrollOffset(offset);
        ExpectOnlyNearbyItems(*view, 100);
        ASSERT_LE(view->HolderCount(), bound) << "at " << offset;
        // Nine rows is the count at either end of the content, where one margin has nothing to
        // cover: at offset 0 the range 0 to 900 holds rows 0 to 8.
        ASSERT_GE(view->VisibleHolders().size(), 9u * 4) << "at " << offset;
    }
    // Counts holders ever built, not those alive now, so it fails if scrolling creates new ones
    // instead of taking them from the pool.
    EXPECT_LE(view->created, static_cast<int>(bound));
    EXPECT_GE(view->fills, 10000);                      // every item was filled on its way past
    EXPECT_FLOAT_EQ(view->GetNormalizedPosition(), 0);  // clamped at the end
}

struct ScrollCase {
    int item;
    // Both are fractions: the first of the viewport length, the second of the item size. The
    // item's pivot point is brought to that point of the viewport.
    float viewportOffset, itemPivot;
    float expectedOffset;
};

class ScrollToItem : public RecyclingViewTest, public ::testing::WithParamInterface<ScrollCase> {};

// The offset is row start minus viewportOffset x 800 plus itemPivot x 100, then clamped to the
// scroll range. The centred case gives 125,000 - 400 + 50 = 124,650.
TEST_P(ScrollToItem, LandsTheItemInView) {
    const ScrollCase& c = GetParam();
    TestGrid* view = MakeView(4, 10000);
    view->ScrollTo(c.item, c.viewportOffset, c.itemPivot);
    EXPECT_FLOAT_EQ(view->ScrollOffset(), c.expectedOffset);
    // An index past the end scrolls to the last item, so the lookup has to be limited in the same
    // way: 20000 becomes 9999.
    ViewsHolder* h = view->GetItemViewsHolderIfVisible(std::min(c.item, view->ItemCount() - 1));
    ASSERT_NE(h, nullptr);
    // Positions in the content run downwards as negative y. Negating gives the distance from the
    // content's top, and taking off the scroll offset gives the distance from the viewport's top.
    float top = -h->root->Transform().anchoredPosition.y - view->ScrollOffset();
    EXPECT_GE(top, 0);
    EXPECT_LE(top + 100, view->ViewportLength());
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollToItem,
                         ::testing::Values(ScrollCase{5003, 0, 0, 1250 * 100.f},  // row 1250 at the top
                                           ScrollCase{5003, 0.5f, 0.5f, 1250 * 100.f - 350},  // centred
                                           ScrollCase{0, 0.5f, 0, 0},  // clamped at the start
                                           ScrollCase{9999, 0, 0, 2500 * 100.f - 800},  // clamped at the end
                                           ScrollCase{20000, 0, 0, 2500 * 100.f - 800}),
                         testsupport::NamedBy([](const ScrollCase& c) {
                             return "item " + testsupport::Num(c.item) + " at " +
                                    testsupport::Num(c.viewportOffset) + " pivot " +
                                    testsupport::Num(c.itemPivot);
                         }));

TEST_F(RecyclingViewTest, SmoothScrollArrivesAfterItsTimeAndCallsBack) {
    TestGrid* view = MakeView(1, 1000);
    bool arrived = false;
    // Item 300 starts at 300 x 100 = 30,000. The scroll takes 0.2 s, so the first step of 0.1 s
    // must stop strictly between start and target, with the callback still pending.
    view->SmoothScrollTo(300, 0.2, 0, 0, [&] { arrived = true; });
    Step(0.1);
    EXPECT_GT(view->ScrollOffset(), 0);
    EXPECT_LT(view->ScrollOffset(), 30000);
    EXPECT_FALSE(arrived);
    Step(0.1);
    EXPECT_FLOAT_EQ(view->ScrollOffset(), 30000);
    EXPECT_TRUE(arrived);
    EXPECT_NE(view->GetItemViewsHolderIfVisible(300), nullptr);
}

TEST_F(RecyclingViewTest, NormalisedPositionIsOneAtTheTopOfAVerticalList) {
    TestGrid* view = MakeView(1, 100);  // 10,000 px of content, 9,200 px of scroll
    EXPECT_FLOAT_EQ(view->GetNormalizedPosition(), 1);
    view->SetNormalizedPosition(0.5f);
    // The position counts down from the top, so the offset is (1 - position) x 9,200.
    EXPECT_FLOAT_EQ(view->ScrollOffset(), 4600);
    view->SetNormalizedPosition(0);
    EXPECT_FLOAT_EQ(view->ScrollOffset(), 9200);
}

TEST_F(RecyclingViewTest, MeasuredSizesMoveTheItemsAfterThem) {
    Object* root = World().CreateObject("List");
    root->Transform().sizeDelta = {400, 800};
    auto* view = root->AddComponent<TestGrid>();
    view->parameters.viewport = root;
    view->parameters.content = root->CreateChild("Content");
    // The sizes must be in place before the first frame, because the fills that look them up
    // happen there.
    view->measuredSizes = {{1, 250}, {2, 40}};
    view->ResetItems(10);
    Frames(1);
    // Works just for items that have a holder at the moment, as the lookup result is dereferenced
    // unchecked.
    auto top = [&](int i) {
        return -view->GetItemViewsHolderIfVisible(i)->root->Transform().anchoredPosition.y;
    };
    // Item 1 starts at 100 and is 250 high, so item 2 starts at 350. Item 2 is 40 high, which puts
    // item 3 at 390.
    EXPECT_FLOAT_EQ(top(2), 350);
    EXPECT_FLOAT_EQ(top(3), 390);
    EXPECT_FLOAT_EQ(view->ContentLength(), 100 * 8 + 250 + 40);
}

TEST_F(RecyclingViewTest, ResetItemsRefillsEveryVisibleHolder) {
    TestGrid* view = MakeView(1, 50);
    int before = view->fills;
    std::size_t visible = view->VisibleHolders().size();
    // The count is unchanged, but the data behind the items may not be, so a reset must fill each
    // visible holder again, and exactly once.
    view->ResetItems(50);
    EXPECT_EQ(view->fills - before, static_cast<int>(visible));
    view->ResetItems(0);
    EXPECT_TRUE(view->VisibleHolders().empty());
}

TEST_F(RecyclingViewTest, PooledHoldersAreScaledToZeroOrDeactivated) {
    for (bool scaleToZero : {true, false}) {
        SCOPED_TRACE(scaleToZero);
        TestGrid* view = MakeView(1, 100, 0);
        // Has to be set before the scroll below, which sends the first holders to the pool.
        view->parameters.scaleToZeroInsteadOfDisable = scaleToZero;
        view->SetScrollOffset(5000);  // every first holder went to the pool and came back for new items
        view->ResetItems(3);          // holders beyond item 2 wait in the pool
        std::vector<Object*> inUse;
        for (auto& h : view->VisibleHolders()) inUse.push_back(h->root);
        int hidden = 0, shown = 0;
        // Pooled roots stay children of the content, so this walk meets holders in use and waiting
        // ones alike.
        for (Object* o : view->parameters.content->Children()) {
            bool isHidden = scaleToZero ? o->Transform().localScale == Vector3{0, 0, 0} : !o->ActiveSelf();
            bool used = std::find(inUse.begin(), inUse.end(), o) != inUse.end();
            // Two flags that differ mean exactly one holds: a cell is either hidden or in use.
            EXPECT_NE(isHidden, used) << o->Name();
            (isHidden ? hidden : shown)++;
        }
        EXPECT_EQ(shown, 3);
        // HolderCount includes the pooled holders, so taking off the three in use leaves the
        // hidden ones.
        EXPECT_EQ(hidden, static_cast<int>(view->HolderCount()) - 3);
        EXPECT_GT(hidden, 0);
    }
}

TEST_F(RecyclingViewTest, DragScrollsAndInertiaCarriesOnThenSlowsDown) {
    TestGrid* view = MakeView(1, 1000);
    PointerEventData e;
    view->OnBeginDrag(e);
    e.delta = {0, 50};
    for (int i = 0; i < 4; ++i) {
        // A frame passes before each drag event so that the movement is spread over time, from
        // which a speed can be derived. Dragging up by 50 four times scrolls 200 px.
        Frames(1);
        view->OnDrag(e);
    }
    EXPECT_FLOAT_EQ(view->ScrollOffset(), 200);
    view->OnEndDrag(e);
    EXPECT_GT(view->Velocity(), 0);
    Frames(30);
    float after = view->ScrollOffset();
    EXPECT_GT(after, 200);
    Step(5);
    // An exact zero, not a small remainder: the view has to come to rest, or the offset would keep
    // creeping in the step below.
    EXPECT_EQ(view->Velocity(), 0);
    float rest = view->ScrollOffset();
    Step(1);
    EXPECT_EQ(view->ScrollOffset(), rest);
}

TEST_F(RecyclingViewTest, ItemsSetBeforeStartWaitForIt) {
    Object* root = World().CreateObject("List");
    root->Transform().sizeDelta = {400, 800};
    auto* view = root->AddComponent<TestGrid>();
    view->parameters.viewport = root;
    view->parameters.content = root->CreateChild("Content");
    // The view has not started yet, so the count is just remembered. No holder may be created
    // until the first frame.
    view->ResetItems(5);
    EXPECT_FALSE(view->IsInitialized());
    EXPECT_EQ(view->created, 0);
    Frames(1);
    EXPECT_TRUE(view->IsInitialized());
    EXPECT_EQ(view->VisibleHolders().size(), 5u);
}

struct RangeCase {
    // Indices of the first and last group, both inclusive. An empty result is written as 0 and -1,
    // so a loop from first to last runs zero times.
    float from, to;
    int first, last;
};

class LayoutRanges : public ::testing::TestWithParam<RangeCase> {};

// A group that only touches the range is left out: 0 to 10 ends where group 0 starts and finds
// nothing, while 0 to 11 finds it. Group 0 ends at 110 and group 1 starts at 130, so 110 to 130 is
// empty too.
TEST_P(LayoutRanges, GroupsOverlappingARange) {
    // Padding 10, groups of 100 with 20 between: starts at 10, 130, 250, 370, 490.
    ListLayout layout;
    layout.Reset(5, 100);
    layout.SetSpacing(20);
    layout.SetPadding(10, 10);
    int first, last;
    layout.GroupsIn(GetParam().from, GetParam().to, first, last);
    EXPECT_EQ(first, GetParam().first);
    EXPECT_EQ(last, GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutRanges,
                         ::testing::Values(RangeCase{0, 10, 0, -1},  // padding only
                                           RangeCase{0, 11, 0, 0},
                                           RangeCase{110, 130, 0, -1},  // the gap between two groups
                                           RangeCase{109, 131, 0, 1}, RangeCase{-500, 5000, 0, 4},
                                           RangeCase{600, 700, 0, -1}),
                         testsupport::NamedBy([](const RangeCase& c) {
                             return "from " + testsupport::Num(c.from) + " to " + testsupport::Num(c.to);
                         }));  // past the end

}  // namespace
