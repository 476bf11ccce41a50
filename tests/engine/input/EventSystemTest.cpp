// The pointer: raycast order, clicks through canvas groups, drags, raycast filters, keys and injection.
#include <functional>

#include "CaseNames.h"
#include "UiFixture.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PolygonHitArea.h"
#include "engine/ui/RectMask.h"

using namespace engine;

namespace {

// Keeps the order of the hits, so a comparison with a list of names checks the sorting as well as
// the set.
std::vector<std::string> HitNames(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.object->Name());
    return names;
}

// Two root canvases and nested ones, all overlapping at the centre:
//   Low (order 0): A1, A2, Nested (no override, order 100), Over (override, order 10)
//   High (order 5): B1
struct Scene {
    // The test fills all four pointers before a case's change runs. They only point at objects
    // that belong to the world.
    Object* low;
    Object* high;
    Object* nested;
    Object* over;
};

// A case is one change to the standard scene and the full list of hits expected after it, topmost
// first.
struct OrderCase {
    const char* name;
    std::function<void(Scene&)> change;
    std::vector<std::string> expected;
};

class RaycastOrder : public UiTest, public ::testing::WithParamInterface<OrderCase> {};

// Canvases are compared by sorting order first, and within one canvas later siblings come first.
// As built, Over has 10 and High has 5. The rest belongs to Low at 0, where Nested comes after A2
// and A2 after A1, which gives O1, B1, N1, A2, A1.
TEST_P(RaycastOrder, TopmostFirstBySortingOrderThenHierarchy) {
    Scene s;
    s.low = MakeCanvas("Low", 0);
    s.high = MakeCanvas("High", 5);
    MakeImage(s.low, "A1");
    MakeImage(s.low, "A2");
    // Without the override the order of 100 is ignored and the canvas sorts at its place among its
    // siblings. The case that turns the override on moves N1 to the very top, as 100 beats 10.
    s.nested = MakeSubCanvas(s.low, "Nested", false, 100);
    MakeImage(s.nested, "N1");
    s.over = MakeSubCanvas(s.low, "Over", true, 10);
    MakeImage(s.over, "O1");
    MakeImage(s.high, "B1");
    // The change comes right before the raycast with no Frames call between them, so the new order
    // has to count at once.
    GetParam().change(s);
    EXPECT_EQ(HitNames(Events().RaycastAll(Centre)), GetParam().expected);
}

// When the override is turned off, Over falls back into Low and stands above Nested only as the
// later sibling. When both roots have order 0, High wins because it was created after Low, so B1
// still precedes all that sorts with Low.
const OrderCase OrderCases[] = {
    {"as built", [](Scene&) {}, {"O1", "B1", "N1", "A2", "A1"}},
    {"first sibling moved last",
     [](Scene& s) { s.low->Find("A1")->SetAsLastSibling(); },
     {"O1", "B1", "A1", "N1", "A2"}},
    {"override turned off",
     [](Scene& s) { s.over->GetComponent<Canvas>()->SetOverrideSorting(false); },
     {"B1", "O1", "N1", "A2", "A1"}},
    {"nested canvas overrides",
     [](Scene& s) { s.nested->GetComponent<Canvas>()->SetOverrideSorting(true); },
     {"N1", "O1", "B1", "A2", "A1"}},
    {"equal root orders follow the roots' order",
     [](Scene& s) { s.high->GetComponent<Canvas>()->SetSortingOrder(0); },
     {"O1", "B1", "N1", "A2", "A1"}},
    {"negative order goes below",
     [](Scene& s) { s.high->GetComponent<Canvas>()->SetSortingOrder(-1); },
     {"O1", "N1", "A2", "A1", "B1"}},
    {"canvas without raycaster is not hit",
     [](Scene& s) { s.nested->GetComponent<GraphicRaycaster>()->SetEnabled(false); },
     {"O1", "B1", "A2", "A1"}},
    {"raycast target off",
     [](Scene& s) { s.low->Find("A2")->GetComponent<Image>()->SetRaycastTarget(false); },
     {"O1", "B1", "N1", "A1"}},
    {"inactive object", [](Scene& s) { s.over->SetActive(false); }, {"B1", "N1", "A2", "A1"}},
    {"group that stops blocking",
     [](Scene& s) { s.nested->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
     {"O1", "B1", "A2", "A1"}},
    {"mask that clips the point away",
     [](Scene& s) {
         Object* a2 = s.low->Find("A2");
         a2->SetParent(s.low->CreateChild("Mask"), false);
         s.low->Find("Mask")->AddComponent<RectMask>();
         s.low->Find("Mask")->Transform().anchoredPosition = {400, 0};
         // CreateChild puts the mask last, above Nested and Over. Index 1 moves it to the place A2
         // had, right after A1.
         s.low->Find("Mask")->SetSiblingIndex(1);
     },
     {"O1", "B1", "N1", "A1"}},
};

INSTANTIATE_TEST_SUITE_P(Scenes, RaycastOrder, ::testing::ValuesIn(OrderCases), testsupport::ByName{});

// A click lands on the topmost interactable button; a panel on top with a blocking group swallows it.
struct ClickCase {
    const char* name;
    // Interactable decides whether buttons inside the group react. Blocking decides whether the
    // group's images can be hit at all.
    bool panelInteractable;
    bool panelBlocks;
    bool expectUnder, expectPanelButton;
};

class ClickThroughGroup : public UiTest, public ::testing::WithParamInterface<ClickCase> {};

// The popup covers the button below it and carries the group, which also governs the button
// inside. A blocking group that is not interactable takes the hit and drops it, so neither counter
// moves. Without blocking the pointer passes through to the lower button, whatever the other flag
// says.
TEST_P(ClickThroughGroup, ClickReachesOnlyTheTopmostInteractable) {
    const ClickCase& c = GetParam();
    Object* canvas = MakeCanvas("Canvas");
    int under = 0, panel = 0;
    MakeImage(canvas, "Under")->GetObject()->AddComponent<Button>()->onClick.AddListener([&] { ++under; });
    Object* popup = MakeImage(canvas, "Popup", {0, 0}, {600, 600})->GetObject();
    auto* group = popup->AddComponent<CanvasGroup>();
    group->SetInteractable(c.panelInteractable);
    group->SetBlocksRaycasts(c.panelBlocks);
    MakeImage(popup, "BtnOk")->GetObject()->AddComponent<Button>()->onClick.AddListener([&] { ++panel; });
    Events().Tap(Centre);
    // A tap is played over several frames, so the counters mean nothing until these have run.
    Frames(3);
    EXPECT_EQ(under, c.expectUnder ? 1 : 0) << c.name;
    EXPECT_EQ(panel, c.expectPanelButton ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Groups, ClickThroughGroup,
                         ::testing::Values(ClickCase{"interactable", true, true, false, true},
                                           ClickCase{"not interactable but blocking", false, true, false,
                                                     false},
                                           ClickCase{"not blocking", true, false, true, false},
                                           ClickCase{"neither", false, false, true, false}),
                         testsupport::ByName{});

// A click needs press and release on the same object. The release lies 400 pixels to the side, off
// the button, so the press is forgotten without a click.
TEST_F(UiTest, ReleasingOutsideThePressedButtonIsNoClick) {
    Object* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    MakeImage(canvas, "Btn")->GetObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // Called for its effect alone: this test feeds Input directly and never uses the event
    // system's own Tap or Drag.
    Events();
    Input::FeedPointer(Centre, true);
    Frames(1);
    Input::FeedPointer({Centre.x + 400, Centre.y}, false);
    Frames(1);
    EXPECT_EQ(clicks, 0);
    Input::FeedPointer(Centre, true);
    Input::FeedPointer(Centre, false);  // a press and release inside one frame still clicks
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

// Records every pointer event it receives.
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
public:
    // Add uses this pointer without checking it, so the test must set it before the first event.
    // The vector has to live as long as events can arrive.
    std::vector<std::string>* log = nullptr;
    void Add(const std::string& e) {
        // Consecutive drags are one entry: their number depends on the frame rate.
        if (e == "Drag" && !log->empty() && log->back() == "Drag") return;
        log->push_back(e);
    }
    void OnPointerDown(PointerEventData&) override { Add("Down"); }
    void OnPointerUp(PointerEventData&) override { Add("Up"); }
    void OnPointerClick(PointerEventData&) override { Add("Click"); }
    void OnPointerEnter(PointerEventData&) override { Add("Enter"); }
    void OnPointerExit(PointerEventData&) override { Add("Exit"); }
    void OnBeginDrag(PointerEventData&) override { Add("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Add("Drag"); }
    void OnEndDrag(PointerEventData&) override { Add("EndDrag"); }
};

// The pointer starts at the centre and goes to the given point; the list is the full sequence
// expected.
struct DragCase {
    const char* name;
    Vector2 to;
    std::vector<std::string> expected;
};

class DragEvents : public UiTest, public ::testing::WithParamInterface<DragCase> {};

// The pressed object owns the gesture, so drags go on after the pointer has left the tile, and the
// Exit splits them into two entries. A release over the tile still clicks after a drag, one
// outside does not. In both cases EndDrag comes last.
TEST_P(DragEvents, ArriveInOrder) {
    Object* canvas = MakeCanvas("Canvas");
    std::vector<std::string> log;
    // The tile reaches 150 pixels from the centre, so a move of 100 stays inside and one of 400
    // leaves it.
    MakeImage(canvas, "Tile", {0, 0}, {300, 300})->GetObject()->AddComponent<Recorder>()->log = &log;
    Events().Drag(Centre, GetParam().to, 0.25);
    // The drag itself takes a quarter of a second, so half a second leaves time for the release
    // and the events after it.
    Step(0.5);
    EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DragEvents,
    ::testing::Values(DragCase{"within",
                               {Centre.x + 100, Centre.y},
                               {"Enter", "Down", "BeginDrag", "Drag", "Up", "Click", "EndDrag"}},
                      DragCase{"out of the tile",
                               {Centre.x + 400, Centre.y},
                               {"Enter", "Down", "BeginDrag", "Drag", "Exit", "Drag", "Up", "EndDrag"}},
                      DragCase{
                          "under the threshold", {Centre.x + 5, Centre.y}, {"Enter", "Down", "Up", "Click"}}),
    testsupport::ByName{});

// The drag begins at the first position at or beyond the threshold, not at the press point. The
// move of 60 pixels has to exceed that threshold, or no drag would be recorded.
TEST_F(UiTest, DragStartsAtTheThresholdAndReportsPositions) {
    Object* canvas = MakeCanvas("Canvas");
    struct Track : Component, BeginDragHandler, DragHandler {
        std::vector<Vector2> at;
        Vector2 begin;
        void OnBeginDrag(PointerEventData& e) override { begin = e.position; }
        void OnDrag(PointerEventData& e) override { at.push_back(e.position); }
    };
    auto* t = MakeImage(canvas, "Tile", {0, 0}, {300, 300})->GetObject()->AddComponent<Track>();
    Events().Drag(Centre, {Centre.x + 60, Centre.y}, 0.1);
    Step(0.3);
    ASSERT_FALSE(t->at.empty());
    EXPECT_GE(t->begin.x - Centre.x, Events().DragThreshold());
    // The last step must land exactly on the target and not merely near it, hence the exact
    // comparison.
    EXPECT_EQ(t->at.back(), Vector2(Centre.x + 60, Centre.y));
}

// A triangle hit area over the lower-left half of a square: the upper-right corner is transparent to the
// pointer.
TEST_F(UiTest, PolygonHitAreaRejectsPointsOutsideTheOutline) {
    Object* canvas = MakeCanvas("Canvas");
    int back = 0, front = 0;
    MakeImage(canvas, "Back", {0, 0}, {400, 400})
        ->GetObject()
        ->AddComponent<Button>()
        ->onClick.AddListener([&] { ++back; });
    Object* tile = MakeImage(canvas, "Tile", {0, 0}, {200, 200})->GetObject();
    tile->AddComponent<Button>()->onClick.AddListener([&] { ++front; });
    auto* poly = tile->AddComponent<PolygonCollider2D>();
    // The points are in the tile's own units around its centre, and the sloping side is the line x
    // + y = 0. Offset (60, 60) has the sum 120 and falls through to Back. (-99, 99) has the sum 0,
    // lies on the line and still counts as a hit.
    poly->SetPoints({{-100, -100}, {100, -100}, {-100, 100}});
    tile->AddComponent<PolygonHitArea>()->SetCollider(poly);
    struct Case {
        Vector2 offset;
        const char* top;
    } cases[] = {{{-50, -50}, "Tile"},
                 {{90, 90}, "Back"},
                 {{-99, 99}, "Tile"},
                 {{99, -99}, "Tile"},
                 {{60, 60}, "Back"}};
    for (auto& c : cases) {
        RaycastResult hit = Events().Raycast(Centre + c.offset);
        // The next line goes through the hit's object, so an empty result must end the test here.
        ASSERT_TRUE(hit.IsValid());
        EXPECT_EQ(hit.object->Name(), c.top) << c.offset.x << "," << c.offset.y;
    }
    // The same filter has to apply to clicks: this point is within the tile's square but outside
    // the triangle, so the button behind gets the tap.
    Events().Tap(Centre + Vector2{90, 90});
    Frames(3);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(front, 0);
}

// Tap by path looks the object up at once and reports failure through its return value and the
// error text. The press and release come later, which is why the system is busy until the frames
// have run.
TEST_F(UiTest, TapByPathHitsTheObjectAndReportsMissingPaths) {
    Object* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Object* btn = MakeImage(canvas, "BtnPlay", {-300, 500}, {100, 80})->GetObject();
    btn->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    std::string error;
    ASSERT_TRUE(Events().Tap("Canvas/BtnPlay", &error)) << error;
    EXPECT_TRUE(Events().Busy());
    Frames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Events().Busy());
    EXPECT_FALSE(Events().Tap("Canvas/BtnMissing", &error));
    EXPECT_NE(error.find("Canvas/BtnMissing"), std::string::npos);
    // An inactive object cannot be tapped, so its path is refused just as a missing one is.
    btn->SetActive(false);
    EXPECT_FALSE(Events().Tap("Canvas/BtnPlay", &error));
}

// Fed keys take effect with the next frame. The down flag holds for that frame only, while GetKey
// stays true until a release is fed.
TEST_F(UiTest, KeysArePressedForOneFrame) {
    Events();
    Input::FeedKey(KeyCode::Escape, true);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::FeedKey(KeyCode::Escape, false);
    // Press and release both fall before one frame. Both edges must still be reported, although
    // the key is no longer held when the frame is read.
    Input::FeedKey(KeyCode::Return, true);
    Input::FeedKey(KeyCode::Return, false);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    // Names match without regard to the case of the first letter, and an unknown name gives None.
    EXPECT_EQ(KeyCodeFromName("escape"), KeyCode::Escape);
    EXPECT_EQ(KeyCodeFromName("Nope"), KeyCode::None);
}

// The click handler removes the button while its own click is being delivered, so the event system
// must not go on using the object as its pressed or hovered target.
TEST_F(UiTest, AHandlerThatDestroysItsObjectEndsTheGestureSafely) {
    Object* canvas = MakeCanvas("Canvas");
    Object* btn = MakeImage(canvas, "Btn")->GetObject();
    btn->AddComponent<Button>()->onClick.AddListener([&] { World().Destroy(btn); });
    std::vector<std::string> log;
    Events().Tap(Centre);
    // Given right after the tap and starting at the same point, this drag passes over the place
    // where the button was.
    Events().Drag(Centre, {Centre.x + 200, Centre.y}, 0.1);
    Step(0.5);
    EXPECT_EQ(canvas->Find("Btn"), nullptr);
}

}  // namespace
