// The on/off switch: taps, the owner's veto, showing a state at once, and where the knob goes; the spinner.
#include <functional>

#include "CaseNames.h"
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "ui/RotationAniUtil.h"
#include "ui/SwitchBase.h"

// Builds a switch by hand, drives it through its button's click event and compares what it shows
// with its logical state. A tap changes the state and reports it at once while the knob and
// colours follow over AnimTime, so looks are checked only after stepping past that time. An owner
// can hold a tap back until it replies, and InitData bypasses both the animation and the
// callbacks. Reported changes collect in one list that starts empty for each test.
class SwitchBaseTest : public UiTest {
protected:
    // A switch 120 wide with a knob 40 wide: 80 px of travel from the left edge (local x -60 to 20 for a
    // centred knob pivot: -40 off, 40 on).
    SwitchBase* MakeSwitch() {
        engine::Object* o = MakeCanvas("Root")->CreateChild("SwitchBase");
        o->Transform().sizeDelta = {120, 60};
        auto* bg = o->AddComponent<engine::Image>();
        o->AddComponent<engine::Button>();
        engine::Object* knob = o->CreateChild("SelectedIcon");
        knob->Transform().sizeDelta = {40, 40};
        auto* sw = o->AddComponent<SwitchBase>();
        sw->BtnBg = bg;
        sw->SelectedIcon = knob->AddComponent<engine::Image>();
        sw->BgOnColor = {0, 1, 0, 1};
        sw->BgOffColor = {1, 0, 0, 1};
        sw->OnSwitchValueChange = [this](bool on) { changes.push_back(on); };
        // Called last, once the sizes, images and colours are in place. The knob's centre can move
        // from -60 + 20 = -40 to 60 - 20 = 40.
        sw->RefreshAttribute();
        return sw;
    }
    static float KnobX(const SwitchBase& sw) { return sw.SelectedIcon->Transform().LocalPosition().x; }
    // Fires the click event directly, so no pointer position or hit test is involved.
    static void Tap(SwitchBase& sw) { sw.GetComponent<engine::Button>()->onClick.Invoke(); }
    // Holds only for a switch at rest: halfway through an animation the knob is between -40 and
    // 40.
    static void ExpectShows(const SwitchBase& sw, bool on) {
        EXPECT_NEAR(KnobX(sw), on ? 40 : -40, 0.01f);
        EXPECT_EQ(sw.SelectedIcon->GetColor(), on ? sw.IconOnColor : sw.IconOffColor);
        EXPECT_EQ(sw.BtnBg->GetColor(), on ? sw.BgOnColor : sw.BgOffColor);
    }

    std::vector<bool> changes;
};

TEST_F(SwitchBaseTest, TheKnobSitsAtTheOffPositionAndKnowsItsTravel) {
    SwitchBase* sw = MakeSwitch();
    ExpectShows(*sw, false);
    EXPECT_NEAR(sw->OffLocalX(), -40, 0.01f);
    EXPECT_NEAR(sw->OnLocalX(), 40, 0.01f);
}

TEST_F(SwitchBaseTest, ATapFlipsOverTheAnimationAndReportsTheNewState) {
    SwitchBase* sw = MakeSwitch();
    Tap(*sw);
    // The state and the report are checked before any time has passed, because neither waits for
    // the animation.
    EXPECT_TRUE(sw->On());
    EXPECT_EQ(changes, std::vector<bool>{true});
    Step(sw->AnimTime + 0.1);
    ExpectShows(*sw, true);
    Tap(*sw);
    Step(sw->AnimTime + 0.1);
    ExpectShows(*sw, false);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

struct VetoCase {
    const char* name;
    bool reply;
    bool onAfter;
};
const VetoCase VetoCases[] = {{"Refused", false, false}, {"Allowed", true, true}};

class SwitchBaseVeto : public SwitchBaseTest, public ::testing::WithParamInterface<VetoCase> {};

TEST_P(SwitchBaseVeto, OnlyAYesFromTheOwnerFlipsTheSwitch) {
    SwitchBase* sw = MakeSwitch();
    std::vector<bool> asked;
    std::function<void(bool)> pending;
    // The reply is stored instead of being called, which leaves the question open. The test can
    // then check that the switch stays off and reports nothing while it waits.
    sw->CheckIfCanSwitch = [&](bool wanted, std::function<void(bool)> reply) {
        asked.push_back(wanted);
        pending = std::move(reply);
    };
    Tap(*sw);
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_FALSE(sw->On());
    EXPECT_TRUE(changes.empty());
    pending(GetParam().reply);
    Step(sw->AnimTime + 0.1);
    EXPECT_EQ(sw->On(), GetParam().onAfter);
    ExpectShows(*sw, GetParam().onAfter);
    EXPECT_EQ(changes, GetParam().reply ? std::vector<bool>{true} : std::vector<bool>{});
    // A second yes to the same question flips nothing more.
    pending(true);
    // Both cases end on. Allowed was already on and stays there with its one change, while Refused
    // gets its first yes here and flips now. Neither can report more than one change.
    EXPECT_EQ(sw->On(), true);
    EXPECT_LE(changes.size(), 1u);
}

// The suffix comes from the case's name, so each name must be unique and made only of characters
// that GoogleTest accepts in test names.
INSTANTIATE_TEST_SUITE_P(Replies, SwitchBaseVeto, ::testing::ValuesIn(VetoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One start state and one target state. The pairs cover both directions and both repeats, so
// setting a state the switch already has is tested too.
struct InitCase {
    const char* name;
    bool from;
    bool to;
};
const InitCase InitCases[] = {{"OffToOn", false, true},
                              {"OnToOff", true, false},
                              {"OnStaysOn", true, true},
                              {"OffStaysOff", false, false}};

class SwitchBaseInit : public SwitchBaseTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(SwitchBaseInit, InitDataShowsTheStateAtOnceWithoutCallingAnyone) {
    SwitchBase* sw = MakeSwitch();
    int expanded = 0;
    // Counts calls to the second callback, so the test covers this one as well as
    // OnSwitchValueChange, which fills the changes list.
    sw->SwitchUIChangedExpand = [&](bool, float, float, float) { ++expanded; };
    // The first call only puts the switch into its start state. The callback checks below cover
    // both calls, so neither may notify anyone.
    sw->InitData(GetParam().from);
    sw->InitData(GetParam().to);
    EXPECT_EQ(sw->On(), GetParam().to);
    ExpectShows(*sw, GetParam().to);
    EXPECT_NEAR(sw->OffLocalX(), -40, 0.01f);
    EXPECT_NEAR(sw->OnLocalX(), 40, 0.01f);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(expanded, 0);
    // An animation left running from a tap does not carry the knob away afterwards.
    Step(1);
    ExpectShows(*sw, GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(States, SwitchBaseInit, ::testing::ValuesIn(InitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The tap has already turned the switch on and the knob is halfway to 40 when InitData sets it
// off. The extra second gives any leftover movement time to show before the knob is checked at
// -40.
TEST_F(SwitchBaseTest, InitDataDuringATapAnimationStopsIt) {
    SwitchBase* sw = MakeSwitch();
    Tap(*sw);
    Step(sw->AnimTime / 2);
    sw->InitData(false);
    Step(1);
    ExpectShows(*sw, false);
}

// The speed is in degrees per frame, not per second: 10 frames at -3 make -30, however long a
// frame lasts.
TEST_F(UiTest, RotationAniUtilTurnsByItsSpeedEveryFrame) {
    auto* spin = World().CreateObject("Spinner")->AddComponent<RotationAniUtil>();
    spin->SetSpeed(-3);
    Frames(10);
    EXPECT_NEAR(spin->Transform().localRotationZ, -30, 0.001f);
}
