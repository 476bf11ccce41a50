// The panel framework: layers and sorting orders, reuse, the open and close sequences, focus, renumbering,
// the input blocker, and closes made from inside the framework's own callbacks.
#include "PanelFixture.h"
#include "engine/ui/Button.h"

using engine::Object;

namespace {

// Opens and closes small recording panels and checks what the framework does with them: sorting
// orders, the sequence of hooks, focus and touch blocking. The panels append each hook call to one
// shared list, and Take() empties it, so a test calls Take() to drop earlier calls before the step
// it wants to examine. This recorder does the same for focus events, noting true for a gain and
// false for a loss from the moment it is constructed. Many checks depend on frames: a closed panel
// leaves the lookup at once, but its object lives on until a later frame.
struct FocusRecorder {
    // Declared before sub, so it exists before events can arrive and is destroyed only after the
    // subscription has ended.
    std::vector<bool> flags;
    engine::Subscription sub{engine::EventBus::Global().Subscribe<GEvent_Panel_Focus_Change>(
        [this](const GEvent_Panel_Focus_Change& e) { flags.push_back(e.IsGetFocus); })};
};

TEST_F(PanelTest, LayerRootsAndBaseOrders) {
    struct Case {
        UILevel level;
        int first, second;
        const char* root;
    };
    // Orders go up in tens from each layer's base: 0 for Panel and Bg, 2000 for PopUI and 10000
    // for AlwayTop. Panel and Bg share numbers and differ by their root.
    for (Case c :
         {Case{UILevel::Panel, 10, 20, "RTPanelLayer"}, Case{UILevel::PopUI, 2010, 2020, "RTPopUILayer"},
          Case{UILevel::AlwayTop, 10010, 10020, "RTAlwayTopLayer"}, Case{UILevel::Bg, 10, 20, "RTBgLayer"}}) {
        auto* a = Tarvik::OpenPanel<PanelTestA>(c.level);
        auto* b = Tarvik::OpenPanel<PanelTestB>(c.level);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(OrderOf(a), c.first) << c.root;
        EXPECT_EQ(a->Layer(), c.first) << c.root;
        EXPECT_EQ(OrderOf(b), c.second) << c.root;
        EXPECT_EQ(a->GetObject()->Path(), std::string("UIRoot/UILayerRoot/") + c.root + "/PanelTestA");
        Tarvik::ClosePanel<PanelTestA>();
        Tarvik::ClosePanel<PanelTestB>();
        // Lets the closed pair be destroyed, so the next layer starts with new panels and not
        // leftovers.
        Frames(1);
    }
}

TEST_F(PanelTest, TemplateWithItsOwnCanvasKeepsItsOrder) {
    auto* p = Tarvik::OpenPanel<PanelTestCanvas>(UILevel::PopUI);
    ASSERT_TRUE(p);
    EXPECT_EQ(OrderOf(p), 5);
    // The framework assigned no order, so Layer() stays 0 and the child canvas ends at 0 + 3, not
    // 5 + 3.
    EXPECT_EQ(p->Layer(), 0);
    EXPECT_EQ(OrderOf(p->GetObject()->Find("Top")), 3);  // the offset alone
    // A panel opened above it counts its order among the layer's.
    auto* a = Tarvik::OpenPanel<PanelTestA>(UILevel::PopUI);
    // An own order of 5 lies far below the PopUI base, so the next panel still gets that layer's
    // first number.
    EXPECT_EQ(OrderOf(a), 2010);
}

TEST_F(PanelTest, ClosedPopupFreesItsOrderOnceDestroyed) {
    Tarvik::OpenPanel<PanelTestA>(UILevel::PopUI);
    Tarvik::OpenPanel<PanelTestB>(UILevel::PopUI);
    Tarvik::ClosePanel<PanelTestB>();
    // The lookup forgets the panel at once even though its object still holds order 2020, hence
    // 2030 for the next one.
    EXPECT_EQ(Tarvik::GetPanel<PanelTestB>(), nullptr);
    EXPECT_EQ(OrderOf(Tarvik::OpenPanel<PanelTestAnim>(UILevel::PopUI)),
              2030);  // B is still there this frame
    Tarvik::ClosePanel<PanelTestAnim>();
    // Long enough for the hide animation and the destruction that follows. Only A at 2010 is left,
    // so B gets 2020 again.
    Step(0.5);
    EXPECT_EQ(OrderOf(Tarvik::OpenPanel<PanelTestB>(UILevel::PopUI)), 2020);
}

TEST_F(PanelTest, ReopeningReusesThePanelWithNewData) {
    auto* a = Tarvik::OpenPanel<PanelTestA>();
    auto* b = Tarvik::OpenPanel<PanelTestB>();
    Take();
    auto data = std::make_shared<UIPanelData>();
    // Created after both first openings, so it records only the events of the reopening.
    FocusRecorder focus;
    // Reusing the panel skips OnInit, which is why the hook list below begins with OnOpen. The
    // order also stays at 10, below B's 20: reopening does not raise a panel.
    EXPECT_EQ(Tarvik::OpenPanel<PanelTestA>(data), a);
    EXPECT_EQ(a->Data, data);
    EXPECT_EQ(OrderOf(a), 10);
    EXPECT_EQ(Tarvik::GetLastButIndexPanel(0), b);  // creation order is unchanged
    EXPECT_EQ(Take(), (std::vector<std::string>{"PanelTestA:OnOpen", "PanelTestA:OnLanguageChange",
                                                "PanelTestA:ShowAnimationStart",
                                                "PanelTestA:ShowAnimationComplete"}));
    EXPECT_EQ(focus.flags,
              (std::vector<bool>{true, false}));  // A gets focus, then the second newest (A) loses it
    // Data of another class is replaced by a default one.
    class OtherData : public IUIData {};
    Tarvik::OpenPanel<PanelTestA>(std::make_shared<OtherData>());
    ASSERT_NE(a->Data, nullptr);
    EXPECT_NE(a->Data, data);
}

TEST_F(PanelTest, OpenAndCloseRunTheirStepsInOrder) {
    auto* a = Tarvik::OpenPanel<PanelTestA>();
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          "PanelTestA:OnInit", "PanelTestA:OnOpen", "PanelTestA:OnLanguageChange",
                          "PanelTestA:ShowAnimationStart", "PanelTestA:ShowAnimationComplete"}));
    a->OnClosed([&] {
        Calls().push_back("OnClosedAction");
        EXPECT_TRUE(a->GetObject()->ActiveSelf());
        EXPECT_FALSE(a->GetObject()->IsDestroyed());  // runs before the object goes
    });
    a->OnCloseHook = [&] { EXPECT_TRUE(a->IsClosed()); };
    // A handle turns false once its object is destroyed; the raw pointer could not show that.
    engine::Handle<Object> object(a->GetObject());
    Tarvik::ClosePanel<PanelTestA>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"PanelTestA:HideAnimationStart", "OnClosedAction",
                                                "PanelTestA:OnClose", "PanelTestA:HideAnimationComplete"}));
    // Read before the next frame, while the closed panel still exists.
    EXPECT_EQ(a->mUIData, nullptr);
    Frames(1);
    EXPECT_FALSE(object);
    Tarvik::ClosePanel<PanelTestA>();  // not open: nothing happens
    EXPECT_TRUE(Take().empty());
}

TEST_F(PanelTest, AnimatedShowAndHideTakeTheirTimeOnUnscaledClock) {
    // Scaled time stands still here, so any progress must come from the unscaled clock.
    World().Time().timeScale = 0;
    auto* p = Tarvik::OpenPanel<PanelTestAnim>(UILevel::PopUI);
    Object* frame = p->GetObject()->Find("PanelBase/ImgBaseUI");
    // Drops the hooks of the opening itself. An animated panel reports ShowAnimationStart only
    // once frames run, so that call still appears below; a plain panel reports it inside
    // OpenPanel.
    Take();
    Step(0.1);
    ASSERT_TRUE(p->CanvasGroup);
    // Partway through, the frame is larger than its final size; it settles at exactly 1 later.
    EXPECT_GT(frame->Transform().localScale.x, 1.0f);
    EXPECT_EQ(Take(), std::vector<std::string>{"PanelTestAnim:ShowAnimationStart"});
    Step(0.25);
    EXPECT_FLOAT_EQ(frame->Transform().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(p->CanvasGroup->GetAlpha(), 1.0f);
    EXPECT_EQ(Take(), std::vector<std::string>{"PanelTestAnim:ShowAnimationComplete"});
    bool closed = false;
    p->OnClosed([&] { closed = true; });
    p->CloseSelf();
    // The hide is still running after 0.2 and must be over by 0.35, and the closed callback waits
    // for its end.
    Step(0.2);
    EXPECT_FALSE(closed);
    Step(0.15);
    EXPECT_TRUE(closed);
    EXPECT_EQ(Take(), (std::vector<std::string>{"PanelTestAnim:HideAnimationStart", "PanelTestAnim:OnClose",
                                                "PanelTestAnim:HideAnimationComplete"}));
}

TEST_F(PanelTest, CloseDuringTheShowEndsTheShow) {
    Tarvik::OpenPanel<PanelTestA>();
    auto* p = Tarvik::OpenPanel<PanelTestAnim>(UILevel::PopUI);
    Step(0.1);
    FocusRecorder focus;
    p->CloseSelf();
    // Far longer than both animations, so a show that was still alive would have reported its
    // completion by now.
    Step(1);
    std::vector<std::string> calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PanelTestAnim:ShowAnimationComplete"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PanelTestAnim:OnClose"), 1);
    // The closing panel loses focus, then A, the newest left, gets it; nobody loses it afterwards.
    EXPECT_EQ(focus.flags, (std::vector<bool>{false, true}));
}

TEST_F(PanelTest, FocusGoesToTheNewestPanelLeft) {
    auto* a = Tarvik::OpenPanel<PanelTestA>();
    auto* b = Tarvik::OpenPanel<PanelTestB>(UILevel::PopUI);
    int aGot = 0, aLost = 0;
    // Hooked up after B opened, so the focus A lost at that point is not counted.
    a->OnGetFocusAction = [&] { ++aGot; };
    a->OnLossFocusAction = [&] { ++aLost; };
    Tarvik::OpenPanel<PanelTestCanvas>(UILevel::PopUI);
    EXPECT_EQ(aLost, 0);  // the second newest is B
    Tarvik::ClosePanel<PanelTestCanvas>();
    EXPECT_EQ(aGot, 0);  // B is the newest left
    Tarvik::ClosePanel<PanelTestB>();
    EXPECT_EQ(aGot, 1);
    EXPECT_EQ(Tarvik::GetLastButIndexPanel(0), a);
    // An index past the last open panel gives null.
    EXPECT_EQ(Tarvik::GetLastButIndexPanel(1), nullptr);
    (void)b;
    Tarvik::ClosePanel<PanelTestA>();
    EXPECT_EQ(Tarvik::GetLastButIndexPanel(0), nullptr);
}

TEST_F(PanelTest, ClosingFromItsOwnCloseCallbacks) {
    auto* a = Tarvik::OpenPanel<PanelTestA>();
    int closedRuns = 0;
    // This callback runs before OnClose, as the order test shows, so B is already open when the
    // hook below tries to close it. B's whole close then runs nested inside A's.
    a->OnClosed([&] {
        ++closedRuns;
        a->CloseSelf();  // already out of the table: nothing
        Tarvik::OpenPanel<PanelTestB>();
    });
    a->OnCloseHook = [&] {
        Tarvik::ClosePanel<PanelTestA>();
        Tarvik::ClosePanel<PanelTestB>();  // closes the panel its own close callback opened
    };
    Tarvik::ClosePanel<PanelTestA>();
    EXPECT_EQ(closedRuns, 1);
    EXPECT_EQ(Tarvik::GetPanel<PanelTestA>(), nullptr);
    EXPECT_EQ(Tarvik::GetPanel<PanelTestB>(), nullptr);
    Frames(1);
    std::vector<std::string> calls = Take();
    // Despite the nested close requests, each panel's OnClose must run exactly once.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PanelTestA:OnClose"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PanelTestB:OnClose"), 1);
    EXPECT_EQ(World().Find("UIRoot/UILayerRoot/RTPanelLayer")->ChildCount(), 0u);
}

TEST_F(PanelTest, PanelClosedFromItsOwnOpenStopsOpening) {
    auto* p = Tarvik::OpenPanel<PanelTestAnim>(UILevel::PopUI);
    // Set after the first opening, so it fires on the reopening below.
    p->OnOpenHook = [&] { p->CloseSelf(); };
    Take();
    EXPECT_EQ(Tarvik::OpenPanel<PanelTestAnim>(UILevel::PopUI), p);
    Step(1);
    std::vector<std::string> calls = Take();
    // The close happens inside OnOpen, so the steps that normally come next are skipped. The zero
    // for ShowAnimationStart covers the first opening too: no frame had run, so its show was still
    // pending and must be dropped as well.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PanelTestAnim:OnLanguageChange"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PanelTestAnim:ShowAnimationStart"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PanelTestAnim:OnClose"), 1);
    EXPECT_EQ(Tarvik::GetPanel<PanelTestAnim>(), nullptr);
}

TEST_F(PanelTest, PanelOpenedFromACloseCallbackGetsTheReopenedClass) {
    auto* a = Tarvik::OpenPanel<PanelTestA>();
    UIPanel* reopened = nullptr;
    // Installed on the old panel alone; the reopened one has no hook, so this does not repeat when
    // that one closes.
    a->OnCloseHook = [&] { reopened = Tarvik::OpenPanel<PanelTestA>(); };
    Tarvik::ClosePanel<PanelTestA>();
    ASSERT_NE(reopened, nullptr);
    // Compared before a frame runs, while the old panel still exists and its address cannot have
    // been reused.
    EXPECT_NE(reopened, a);
    Frames(1);
    // Destroying the old object must not remove the new panel that is registered under the same
    // class.
    EXPECT_EQ(Tarvik::GetPanel<PanelTestA>(), reopened);
    EXPECT_EQ(OrderOf(reopened), 10);
}

TEST_F(PanelTest, RenumberingMovesChildCanvasesAndParticles) {
    auto* a = Tarvik::OpenPanel<PanelTestA>();
    auto* s = Tarvik::OpenPanel<PanelTestSorted>();
    EXPECT_EQ(OrderOf(s), 20);
    // Children follow the panel by their template offsets: 20 + 5 for Top and 20 + 1 for the
    // particles. After the renumbering to 10 they must be 15 and 11.
    EXPECT_EQ(OrderOf(s->GetObject()->Find("Top")), 25);
    EXPECT_EQ(s->GetObject()->Find("Fx")->GetComponent<engine::ParticleSystem>()->sortingOrder, 21);
    (void)a;
    Tarvik::ClosePanel<PanelTestA>();
    // Renumbering happens within the close call, before any frame has run.
    EXPECT_EQ(OrderOf(s), 10);
    EXPECT_EQ(s->Layer(), 10);
    EXPECT_EQ(OrderOf(s->GetObject()->Find("Top")), 15);
    EXPECT_EQ(s->GetObject()->Find("Fx")->GetComponent<engine::ParticleSystem>()->sortingOrder, 11);
    // A new panel lands above everything of the renumbered one.
    Frames(1);
    auto* b = Tarvik::OpenPanel<PanelTestB>();
    EXPECT_EQ(OrderOf(b), 20);
    EXPECT_GT(OrderOf(b), s->GetObject()->Find("Fx")->GetComponent<engine::ParticleSystem>()->sortingOrder);
    // Reopening applies the moved orders again rather than the old ones.
    Tarvik::OpenPanel<PanelTestSorted>();
    // 10 + 5 again; going back to the stale base of 20 would give 25.
    EXPECT_EQ(OrderOf(s->GetObject()->Find("Top")), 15);
}

TEST_F(PanelTest, BlockerSwallowsTouchesUntilReleased) {
    UIRoot::Instance()->SetResolution(1080, 1920, 0);
    Tarvik::InitPointHolder();
    // The button sits in the AlwayTop layer, so the blocker has to cover even the highest panels.
    auto* a = Tarvik::OpenPanel<PanelTestA>(UILevel::AlwayTop);
    int clicks = 0;
    MakeImage(a->GetObject(), "BtnOk")->GetObject()->AddComponent<engine::Button>()->onClick.AddListener([&] {
        ++clicks;
    });
    Frames(1);
    auto tap = [&] {
        Events().Tap(Centre);
        Frames(3);
    };
    tap();
    EXPECT_EQ(clicks, 1);
    Tarvik::SetPointEnable(false);
    // Blocking twice on purpose: a single release further down must be enough.
    Tarvik::SetPointEnable(false);
    EXPECT_FALSE(Tarvik::GetPointEnable());
    tap();
    EXPECT_EQ(clicks, 1);
    Tarvik::SetPointEnable(true);  // a switch, not a counter
    EXPECT_TRUE(Tarvik::GetPointEnable());
    tap();
    EXPECT_EQ(clicks, 2);

    bool released = false;
    // With scaled time stopped, the timed block can end only on the unscaled clock.
    World().Time().timeScale = 0;
    // Blocks at once and lifts itself after the delay, then calls back. The tap that follows runs
    // a few frames, which must not use up the 0.5.
    Tarvik::ClosePointEnable(0.5, [&] { released = true; });
    tap();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(released);
    Step(0.5);
    EXPECT_TRUE(released);
    tap();
    EXPECT_EQ(clicks, 3);
}

TEST_F(PanelTest, ResolutionReadsBack) {
    UIRoot::Instance()->SetResolution(1800, 2880, 1);
    EXPECT_EQ(UIRoot::Instance()->GetResolution().x, 1800);
    EXPECT_EQ(UIRoot::Instance()->GetResolution().y, 2880);
    EXPECT_EQ(UIRoot::Instance()->GetMatchOrWidthOrHeight(), 1);
}

TEST_F(PanelTest, MissingTemplateOpensNothing) {
    // The fixture writes no template for this class. The open must return null and also leave
    // nothing behind in the list of open panels.
    class PanelTestMissing : public TestPanel {};
    EXPECT_EQ(Tarvik::OpenPanel<PanelTestMissing>(), nullptr);
    EXPECT_EQ(Tarvik::GetLastButIndexPanel(0), nullptr);
}

}  // namespace
