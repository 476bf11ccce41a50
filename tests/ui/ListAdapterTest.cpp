// The game's list adapters over the recycling view: handing data over, grids with a short last row, lists of
// several item kinds, and the banner carousel.
#include <string>
#include <vector>

#include "CaseNames.h"
#include "LogLines.h"
#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/list/CellGridAdapter.h"
#include "ui/list/CellMultiPrefabListAdapter.h"
#include "ui/list/LyxLoopViewAdapter.h"

using engine::Object;

namespace {

// Fills small grids, mixed lists and a banner carousel with generated models and checks which
// holders the recycling view shows, with what text, size and position. The test adapters turn
// models into text, so a holder reused with stale data gives a wrong string. Data can be handed
// over before the view is initialised; the first frame then sets it up. The fixture builds the
// viewport and content objects and inactive templates, and the carousel fixture adds dots, a
// marker and a cover. Scrolling and dragging are done by calls, without real input.
struct QuickMyGridM {
    std::string Des;
};

// A grid whose cells show their model's text; rows of 4 cells of 100 x 100.
class QuickLyxGridAdapter : public CellGridAdapter<engine::Text, QuickMyGridM> {
public:
    // Counts the hook's calls, so a test can check that initialisation ran exactly once.
    int beforeStart = 0;
    void BeforeStart() override {
        ++beforeStart;
        // Four cells of 100 fill the 400 wide viewport, and its height of 800 shows eight rows.
        parameters.cellsPerGroup = 4;
        parameters.defaultItemSize = 100;
        parameters.itemCrossSize = 100;
        parameters.margin = 0;
    }
    void UpdateView(engine::Text* view, const QuickMyGridM& model) override {
        if (view) view->SetText(model.Des);
    }
};

// The base supplies Type, which adapters and holders compare to choose the kind of holder for a
// model.
struct QuickRectangleM : ListItemModel<QuickRectangleM> {
    std::string name;
    float height = 100;
};
struct QuickTriangleM : ListItemModel<QuickTriangleM> {
    std::string name, des;
};

class QuickRectangleVH : public ListItemVH<engine::Text, QuickRectangleM> {
public:
    // Carries the model's height from UpdateViewsByData to UpdateSize, which receives just the
    // base model. The data update must therefore run first, or the previous item's height would be
    // used.
    float height = 100;
    void UpdateViewsByData(engine::Text* view, const QuickRectangleM& model) override {
        // Puts both the index and the model's name into the text, for example "No.3 row" above
        // "r3", so a mismatch between holder and model becomes visible.
        view->SetText("No." + std::to_string(itemIndex) + " row\n" + model.name);
        height = model.height;
    }
    void UpdateSize(const BaseListItemModel&) override { root->Transform().sizeDelta.y = height; }
};
// Does not override UpdateSize, so these items keep the list's default size.
class QuickTriangleVH : public ListItemVH<engine::Text, QuickTriangleM> {
public:
    void UpdateViewsByData(engine::Text* view, const QuickTriangleM& model) override {
        view->SetText(std::to_string(itemIndex) + model.name + model.des);
    }
};
// Its template has no text, so the lookup fails.
class QuickImageVH : public ListItemVH<engine::Image, QuickTriangleM> {
public:
    // Shows that the hook after the lookup runs even when the view was not found.
    int afterGet = 0;
    void ActionAfterGetComponents() override { ++afterGet; }
    void UpdateViewsByData(engine::Image*, const QuickTriangleM&) override {}
};

class QuickLyxListAdapter : public CellMultiPrefabListAdapter {
protected:
    // Chooses the holder by the model's type; the number is the position of its template in
    // PrefabList, so rectangles come first there. A null model or another type gets the triangle
    // holder.
    std::unique_ptr<ListItemViewsHolder> CreateListItemHolder(int itemIndex) override {
        const BaseListItemModel* m = ModelAt(itemIndex);
        if (m && m->Type == typeid(QuickRectangleM)) return MakeHolder<QuickRectangleVH>(0);
        return MakeHolder<QuickTriangleVH>(1);
    }
};

}  // namespace

class ListAdapterTest : public UiTest {
protected:
    // A list root 400 x 800 with "Viewport" and "Viewport/Content" and an inactive template holding a text.
    Object* MakeRoot(engine::Vector2 size) {
        Object* root = World().CreateObject("List");
        root->Transform().sizeDelta = size;
        // The names matter: the adapters and tests find these objects by the paths "Viewport" and
        // "Viewport/Content".
        Object* viewport = root->CreateChild("Viewport");
        viewport->Transform().sizeDelta = size;
        viewport->CreateChild("Content");
        return root;
    }
    Object* MakePrefab(const std::string& name, bool withText = true) {
        Object* prefab = World().CreateObject(name);
        if (withText) prefab->AddComponent<engine::Text>();
        // The template itself stays inactive, so it is not seen next to the items made from it.
        prefab->SetActive(false);
        return prefab;
    }
    QuickLyxGridAdapter* MakeGrid() {
        auto* grid = MakeRoot({400, 800})->AddComponent<QuickLyxGridAdapter>();
        grid->ItemPrefab = MakePrefab("Cell");
        return grid;
    }
    static std::vector<QuickMyGridM> Models(int count) {
        std::vector<QuickMyGridM> out;
        for (int i = 0; i < count; ++i) out.push_back({"cell " + std::to_string(i)});
        return out;
    }
    // Accepts a null holder and one without a root or text, returning a placeholder, so a missing
    // cell shows up as a failed comparison and not as a crash. The search includes inactive
    // children.
    static std::string TextOf(const engine::ViewsHolder* h) {
        auto* t = h && h->root ? h->root->GetComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->GetText() : "<none>";
    }
};

TEST_F(ListAdapterTest, TheAttributesSetUpTheViewFromItsViewportAndContent) {
    auto* grid = MakeGrid();
    // No frame has run yet, so the values below were set while the component was being added.
    Object* root = grid->GetObject();
    ASSERT_NE(grid->LyxAttributes, nullptr);
    EXPECT_EQ(grid->LyxAttributes->Lyx, grid);
    EXPECT_EQ(grid->parameters.viewport, root->Find("Viewport"));
    EXPECT_EQ(grid->parameters.content, root->Find("Viewport/Content"));
    EXPECT_FLOAT_EQ(grid->parameters.inertiaDecelerationRate, 0.95f);
    EXPECT_FLOAT_EQ(grid->parameters.maxSpeed, 10000);
    EXPECT_TRUE(grid->parameters.scaleToZeroInsteadOfDisable);
    EXPECT_FALSE(grid->parameters.transientSpeedBetweenDrags);
}

TEST_F(ListAdapterTest, DataHandedOverBeforeInitialisationShowsOnceReadyAndTheCallersListIsCopied) {
    auto* grid = MakeGrid();
    std::vector<QuickMyGridM> models = Models(6);
    int before = 0;
    grid->RefreshOrInitData(models, [&] { ++before; });
    // Handing over data does not initialise the view; the action is held back as well and runs
    // once in the first frame.
    EXPECT_FALSE(grid->IsInitialized());
    EXPECT_EQ(before, 0);
    // Changing and clearing the list before the first frame shows that the adapter kept its own
    // copy: cell 0 must still read "cell 0".
    models[0].Des = "changed";
    models.clear();
    Frames(1);
    EXPECT_EQ(grid->beforeStart, 1);
    EXPECT_EQ(before, 1);
    ASSERT_EQ(grid->ItemCount(), 6);
    EXPECT_EQ(TextOf(grid->GetItemViewsHolderIfVisible(0)), "cell 0");
    EXPECT_EQ(TextOf(grid->GetItemViewsHolderIfVisible(5)), "cell 5");
}

TEST_F(ListAdapterTest, AnEmptyListEmptiesTheViewAndTheAfterActionRunsAFrameLater) {
    auto* grid = MakeGrid();
    grid->RefreshOrInitData(Models(8));
    Frames(1);
    // Eight cells make two full rows, well inside the viewport, so each of them has a holder.
    ASSERT_EQ(grid->VisibleHolders().size(), 8u);
    int after = 0;
    grid->RefreshOrInitData({}, nullptr, [&] { ++after; });
    // The view empties within the call, but the after action waits for the next frame. The three
    // extra frames show that it does not repeat.
    EXPECT_EQ(grid->ItemCount(), 0);
    EXPECT_TRUE(grid->VisibleHolders().empty());
    EXPECT_EQ(grid->LastHolder(), nullptr);
    EXPECT_EQ(after, 0);
    Frames(1);
    EXPECT_EQ(after, 1);
    Frames(3);
    EXPECT_EQ(after, 1);
}

// Rows of 4: the last row holds 1 to 4 cells, 10 rows in all, 8 in sight.
class GridLastRow : public ListAdapterTest, public ::testing::WithParamInterface<int> {};

TEST_P(GridLastRow, EveryCellOfAPartlyFilledLastRowShowsOnceTheRowIsInSight) {
    // 36 cells fill nine rows, and the parameter adds 1 to 4 cells in the tenth. A parameter of 2
    // gives 38 cells, with 37 as the last index.
    const int count = 36 + GetParam();
    auto* grid = MakeGrid();
    grid->RefreshOrInitData(Models(count));
    Frames(1);
    // At the top rows 0 to 7 are in sight, so the last cell has no holder yet.
    EXPECT_EQ(grid->LastHolder(), nullptr);
    // The content is 1000 long and the viewport 800, so this asks for more than the 200 that can
    // be scrolled; the last row must be in sight all the same.
    grid->SetScrollOffset(grid->ContentLength());
    ASSERT_NE(grid->LastHolder(), nullptr);
    EXPECT_EQ(grid->LastHolder()->itemIndex, count - 1);
    for (int i = 36; i < count; ++i) {
        const engine::ViewsHolder* h = grid->GetItemViewsHolderIfVisible(i);
        ASSERT_NE(h, nullptr) << i;
        EXPECT_EQ(TextOf(h), "cell " + std::to_string(i));
        const auto& rt = h->root->Transform();
        // Hidden items are scaled to zero instead of being disabled, so a scale of 1 is what shows
        // that the cell is visible.
        EXPECT_EQ(rt.localScale.x, 1) << i;
        EXPECT_FLOAT_EQ(rt.anchoredPosition.x, (i - 36) * 100.f) << i;
        // Nine rows of 100 lie above the last row, which puts its cells at -900.
        EXPECT_FLOAT_EQ(rt.anchoredPosition.y, -900) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(CellsInLastRow, GridLastRow, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Cells" + std::to_string(info.param); });

TEST_F(ListAdapterTest, AListOfSeveralKindsReusesAHolderOnlyForItsOwnKindAndSizesItemsByTheirModel) {
    auto* list = MakeRoot({400, 800})->AddComponent<QuickLyxListAdapter>();
    // The order must match the numbers used in CreateListItemHolder: 0 for rectangles, 1 for
    // triangles.
    list->PrefabList = {MakePrefab("Rect"), MakePrefab("Tri")};
    list->SetDefaultSize(100);
    list->parameters.margin = 0;
    std::vector<CellMultiPrefabListAdapter::Model> models;
    for (int i = 0; i < 40; ++i) {
        // Every third item is a rectangle, indices 0, 3 up to 39, so both kinds are in sight
        // together and recycled side by side.
        if (i % 3 == 0) {
            auto m = std::make_shared<QuickRectangleM>();
            m->name = "r" + std::to_string(i);
            m->height = 150;
            models.push_back(m);
        } else {
            auto m = std::make_shared<QuickTriangleM>();
            m->name = "t", m->des = std::to_string(i);
            models.push_back(m);
        }
    }
    list->RefreshOrInitData(models);
    Frames(1);
    // Steps of 230 are shorter than the 800 viewport, so no item is jumped over. The last offset
    // is 3910, which reaches the end of the 4700 long content.
    for (float offset = 0; offset < 4000; offset += 230) {
        list->SetScrollOffset(offset);
        for (auto& h : list->VisibleHolders()) {
            const auto& model = *models[static_cast<std::size_t>(h->itemIndex)];
            // The cast relies on CreateListItemHolder being the source of the holders in this
            // list.
            auto& holder = static_cast<ListItemViewsHolder&>(*h);
            ASSERT_TRUE(holder.CanPresentModelType(model.Type)) << h->itemIndex << " at " << offset;
            bool rect = model.Type == typeid(QuickRectangleM);
            EXPECT_EQ(TextOf(h.get()),
                      rect ? "No." + std::to_string(h->itemIndex) + " row\nr" + std::to_string(h->itemIndex)
                           : std::to_string(h->itemIndex) + "t" + std::to_string(h->itemIndex));
            EXPECT_FLOAT_EQ(h->root->Transform().sizeDelta.y, rect ? 150 : 100) << h->itemIndex;
        }
    }
    // 14 rectangles of 150 and 26 triangles of 100, every one measured on the way down.
    EXPECT_FLOAT_EQ(list->ContentLength(), 14 * 150 + 26 * 100);
}

TEST_F(ListAdapterTest, AHolderWhoseTemplateLacksItsViewLogsAndStillFinishesItsLookup) {
    LogLines log;
    QuickImageVH holder;
    // This template holds a text but no image, so the search for engine::Image finds nothing.
    holder.root = MakePrefab("NoImage");
    holder.CollectViews();
    EXPECT_EQ(holder.View, nullptr);
    EXPECT_EQ(holder.afterGet, 1);
    EXPECT_TRUE(log.Has(
        "Error : there is no script you want in child,you can ignore this mes if you hava own solution."));
    QuickTriangleM triangle;
    // Matching goes by model type and does not depend on the view having been found.
    EXPECT_TRUE(holder.CanPresentModelType(triangle.Type));
    EXPECT_FALSE(holder.CanPresentModelType(QuickRectangleM{}.Type));
}

// The carousel: pages as wide as its 1080 viewport, under a 1080-wide root, so it starts at page 0.
class CarouselTest : public ListAdapterTest {
protected:
    LyxLoopViewAdapter* MakeCarousel(int pages) {
        Object* canvas = MakeCanvas("UIRoot");
        Object* root = MakeRoot({1080, 400});
        root->SetParent(canvas, false);
        auto* view = root->AddComponent<LyxLoopViewAdapter>();
        view->ItemPrefab = MakePrefab("Banner");
        view->parameters.defaultItemSize = 1080;
        view->parameters.itemCrossSize = 400;
        view->parameters.margin = 0;
        // Viewport and content are assigned by hand here, before InitData, whereas the grids find
        // theirs by themselves.
        view->parameters.viewport = root->Find("Viewport");
        view->parameters.content = root->Find("Viewport/Content");
        view->PointContent = root->CreateChild("Points");
        view->ImgPoint = MakePrefab("ImgPoint", false);
        view->ImgPointSelect = root->CreateChild("ImgPointSelect");
        view->BannerHide = root->CreateChild("BannerHide");
        std::vector<MyLoopData> data;
        for (int i = 0; i < pages; ++i) data.push_back({"page " + std::to_string(i)});
        // The data goes in after the dots' parent, templates, marker and cover are set, because it
        // places the dots and marker and hides the cover.
        view->InitData(data);
        Frames(1);
        return view;
    }
    // The marker shows the current page by being a child of that page's dot. The range check comes
    // first because the dot is then read by index; a fatal assertion also requires a function
    // returning void.
    static void ExpectMarkerOn(const LyxLoopViewAdapter& view, int page) {
        ASSERT_LT(page, static_cast<int>(view.Points.size()));
        EXPECT_EQ(view.ImgPointSelect->Parent(), view.Points[static_cast<std::size_t>(page)]);
    }
    void Drag(LyxLoopViewAdapter& view, float dx) {
        engine::PointerEventData e;
        e.position = {500, 100};
        view.OnBeginDrag(e);
        // The delta and the position describe the same movement: -300 takes the pointer from 500
        // to 200. The half second after the release lets the snap finish.
        e.delta = {dx, 0};
        e.position.x += dx;
        view.OnDrag(e);
        view.OnEndDrag(e);
        Step(0.5);
    }
};

// With four pages, 4 wraps to 0 and -1 to 3; a single page leads back to itself. Without pages
// there is no valid index, so the answer is -1.
TEST_F(CarouselTest, LoopIndicesWrapAroundAndAnEmptyCarouselHasNone) {
    auto* four = MakeCarousel(4);
    EXPECT_EQ(four->GetLoopIndex(4), 0);
    EXPECT_EQ(four->GetLoopIndex(-1), 3);
    EXPECT_EQ(four->GetLoopIndex(2), 2);
    auto* one = MakeCarousel(1);
    EXPECT_EQ(one->GetLoopIndex(1), 0);
    EXPECT_EQ(one->GetLoopIndex(-1), 0);
    auto* none = MakeCarousel(0);
    EXPECT_EQ(none->GetLoopIndex(1), -1);
}

TEST_F(CarouselTest, InitDataPlacesThePageDotsAndTheMarkerAndHidesTheCover) {
    auto* view = MakeCarousel(4);
    ASSERT_EQ(view->Points.size(), 4u);
    for (Object* dot : view->Points) EXPECT_EQ(dot->Parent(), view->PointContent);
    ExpectMarkerOn(*view, 0);
    EXPECT_FALSE(view->BannerHide->ActiveSelf());
    EXPECT_TRUE(view->_loop);
    EXPECT_EQ(TextOf(view->GetItemViewsHolderIfVisible(0)), "page 0");
}

TEST_F(CarouselTest, TheLoopAdvancesAPageAfterItsDelayAndWrapsToTheFirst) {
    auto* view = MakeCarousel(4);
    // Starting on the last page makes the first automatic advance the wrapping one.
    view->ScrollTo(3);
    // Each step of 5.5 seconds covers one delay and its scroll but not a second advance: page 3
    // goes to 0, then 0 to 1, at offset 1080.
    Step(5.5);
    EXPECT_FLOAT_EQ(view->ScrollOffset(), 0);
    ExpectMarkerOn(*view, 0);
    Step(5.5);
    EXPECT_FLOAT_EQ(view->ScrollOffset(), 1080);
    ExpectMarkerOn(*view, 1);
}

TEST_F(CarouselTest, WithOnePageTheAdvanceDoesNothing) {
    auto* view = MakeCarousel(1);
    // Longer than two of the 5.5 second steps in the test above, so an advance would have had time
    // to happen.
    Step(12);
    EXPECT_FLOAT_EQ(view->ScrollOffset(), 0);
    ExpectMarkerOn(*view, 0);
}

TEST_F(CarouselTest, WithNoPagesTheLoopDragsAndMarkerDoNothing) {
    auto* view = MakeCarousel(0);
    EXPECT_FALSE(view->_loop);
    EXPECT_TRUE(view->Points.empty());
    Drag(*view, -600);
    // Asking for the loop directly must not start it either when there is no page to move to.
    view->StartLoop();
    view->StartAutoLoopAndShow();
    Step(12);
    EXPECT_FALSE(view->_loop);
    // With no dot to sit on, the marker rests in the dots' container.
    EXPECT_EQ(view->ImgPointSelect->Parent(), view->PointContent);
}

struct DragCase {
    const char* name;
    int from;
    float dx;  // pointer movement, pixels; 15 % of the viewport is 162
    int to;
};
// The distances lie on both sides of the 162 threshold: 150 returns to the same page, 300 moves on
// by one. A drag to the left goes forward, and going back from page 0 leads to index -1, which
// wraps to 3.
const DragCase DragCases[] = {
    {"ShortLeftSnapsBack", 1, -150, 1},
    {"ShortRightSnapsBack", 2, 150, 2},
    {"LongLeftGoesToTheNext", 1, -300, 2},
    {"LongRightGoesToThePrevious", 2, 300, 1},
    {"LongRightFromTheFirstWrapsToTheLast", 0, 300, 3},
};

class CarouselDrag : public CarouselTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(CarouselDrag, ADragSnapsToAPageAndMovesTheMarker) {
    auto* view = MakeCarousel(4);
    view->ScrollTo(GetParam().from);
    Drag(*view, GetParam().dx);
    EXPECT_FLOAT_EQ(view->ScrollOffset(), GetParam().to * 1080.f);
    ExpectMarkerOn(*view, GetParam().to);
    // The drag must not leave the automatic advance switched off.
    EXPECT_TRUE(view->_loop);
}

// The row's name becomes the test name, and GoogleTest does not accept spaces there, so these
// names are written as one word.
INSTANTIATE_TEST_SUITE_P(Drags, CarouselDrag, ::testing::ValuesIn(DragCases),
                         [](const auto& info) { return std::string(info.param.name); });
