// The common button: its layouts, its disabled state and press effect, and the rewarded-video binding
// against the recording ad plugin.
#include "AdPluginDouble.h"
#include "GameFixture.h"
#include "ads/AdManager.h"
#include "ads/GAnalyticKey.h"
#include "core/GEvent.h"
#include "core/LanguageService.h"
#include "core/TestManager.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/tween/Tweens.h"
#include "ui/BtnCommon.h"
#include "ui/MessageManager.h"

// Builds one button from the btncommon template and drives it from binding to reward: a test
// answers a video as loaded, binds a callback, taps, and then plays the ad plugin's closing
// messages. The recording double replaces the plugin, so tests choose the isRvReady answer and
// count showRv calls. Callbacks report into a vector owned by the fixture. Order matters: the ad
// manager is started and told that its SDK is ready before the button is made, and readiness must
// be answered before the tap that depends on it. The last tests need no video and check insets,
// icon parts, press scaling and title colour.
class BtnCommonTest : public GameTest {
protected:
    BtnCommonTest() {
        // The component registration comes before Make, which instantiates the template and then
        // looks up BtnCommon on the result.
        BtnCommon::RegisterTemplateComponents();
        auto* obj = World().CreateObject("TestManager");
        auto* test = obj->AddComponent<TestManager>();
        // Both switches are set before InitSDK, so the manager starts with ads shown and not
        // skipped automatically.
        test->ShowAd = true;
        test->AutoSkipAd = false;
        manager.InitSDK();
        manager.OnFirebaseFetchSuccess();
        // The plugin's own ready message is played by hand, followed by one frame, before a button
        // exists to react to it.
        ads.Send({{"type", "OnSdkInitializedCallback"}});
        Frames(1);
        button = Make("BtnTheme");
    }
    // Needs the template to load: a failure is reported with the loader's error text, and the
    // lines below it use the object.
    BtnCommon* Make(const char* name) {
        std::string error;
        engine::Object* obj = engine::ViewTemplate::Instantiate("btncommon", nullptr, nullptr, &error);
        EXPECT_TRUE(obj) << error;
        obj->SetName(name);
        return obj->GetComponent<BtnCommon>();
    }
    // With true, the readiness answer is set before the loaded callback goes out, so code reacting
    // to the callback already finds a video. With false, just the answer changes and no message is
    // sent.
    void Loaded(bool loaded) {
        ads.Calls().Answer("isRvReady", loaded);
        if (loaded) ads.Send("OnRvLoadedCallback", AdPluginDouble::MaxRewarded);
    }
    void Tap() { button->Btn->onClick.Invoke(); }
    // Looks the tween up by the button's own animation name, so tweens running under other names
    // do not count.
    bool Breathing() const { return engine::Tweens::IsTweening(button->AniName()); }
    // The plugin answering a shown video: closed, with or without the reward first.
    void Close(bool rewarded) {
        const char* id = AdPluginDouble::MaxRewarded;
        ads.Send("OnRvDisplayedCallback", id);
        if (rewarded)
            ads.Send({{"type", "OnRvRewardedCallback"},
                      {"ad_id", id},
                      {"reward_label", "x"},
                      {"reward_amount", 1}});
        ads.Send("OnRvClosedCallback", id);
    }

    // Members are initialised in declaration order, so the double exists before
    // AdManager::Instance() is first called here, and it is destroyed after the members below it.
    AdPluginDouble ads;
    AdManager& manager = AdManager::Instance();
    BtnCommon* button = nullptr;
    std::vector<bool> results;
};

TEST_F(BtnCommonTest, BindingWhileAVideoIsLoadedLogsTheOfferAndBreathesWithoutALoadedMessage) {
    Loaded(true);
    button->AddRewardedVideoListener(
        RewardedVideoType::Theme, [&](bool r) { results.push_back(r); }, true);
    // The offer is logged by the binding itself, because nothing has been tapped yet.
    EXPECT_EQ(Events(GAnalyticKey::Ad_theme_show).size(), 1u);
    EXPECT_TRUE(Breathing());
    Step(0.1);
    EXPECT_NE(button->ImgBtnAnimation->Transform().localScale.x, 1.0f) << "the breathing scales the button";
}

TEST_F(BtnCommonTest, ALoadedMessageToAnUnboundButtonChangesNothing) {
    button->Interactable(false);
    Loaded(true);
    // The event is sent directly on the bus, so the test does not rest on the plugin callback
    // alone to reach the button.
    engine::EventBus::Global().Send(GEvent_Ad_Rewarded_Video_Loaded{});
    EXPECT_FALSE(button->Btn->IsInteractable());
    EXPECT_FALSE(Breathing());
    // ImgBtnInteractable is the overlay of the disabled state: active while the button cannot be
    // pressed, inactive once it can.
    EXPECT_TRUE(button->ImgBtnInteractable->ActiveSelf());
}

TEST_F(BtnCommonTest, ALoadedMessageEnablesABoundButtonAndStartsItBreathing) {
    button->AddRewardedVideoListener(
        RewardedVideoType::Theme, [&](bool r) { results.push_back(r); }, true);
    // Disabling after the binding gives the loaded message something to undo; otherwise the button
    // would already be enabled.
    button->Interactable(false);
    EXPECT_FALSE(Breathing());
    Loaded(true);
    engine::EventBus::Global().Send(GEvent_Ad_Rewarded_Video_Loaded{});
    EXPECT_TRUE(button->Btn->IsInteractable());
    EXPECT_FALSE(button->ImgBtnInteractable->ActiveSelf());
    EXPECT_TRUE(Breathing());
}

TEST_F(BtnCommonTest, AVideoClosedWithoutRewardReArmsOrCalmsTheButtonAndReportsFalse) {
    struct Case {
        const char* name;
        bool anotherLoaded;
    } cases[] = {{"another video loaded", true}, {"none loaded", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same button and vector, so without the clear the second would compare
        // {false, false} with {false}.
        results.clear();
        Loaded(true);
        button->AddRewardedVideoListener(
            RewardedVideoType::Theme, [&](bool r) { results.push_back(r); }, true);
        Tap();
        EXPECT_FALSE(Breathing()) << "a click stops the breathing";
        // The answer changes while the video is on screen and decides what the button finds when
        // it closes: true starts the breathing again, false leaves it calm. In both cases it stays
        // enabled and reports false once.
        ads.Calls().Answer("isRvReady", c.anotherLoaded);
        Close(false);
        EXPECT_EQ(results, std::vector<bool>{false});
        EXPECT_EQ(Breathing(), c.anotherLoaded);
        EXPECT_TRUE(button->Btn->IsInteractable());
        Step(0.5);
    }
}

TEST_F(BtnCommonTest, ARewardedVideoReportsTrueToTheOwner) {
    Loaded(true);
    // This binding passes false as its last argument, where the other tests pass true; the tap and
    // the reward report are still expected to work.
    button->AddRewardedVideoListener(
        RewardedVideoType::Theme, [&](bool r) { results.push_back(r); }, false);
    Tap();
    // One tap logs two events, one for the Theme placement and one shared by rewarded videos, each
    // exactly once.
    EXPECT_EQ(Events(GAnalyticKey::Ad_theme_click).size(), 1u);
    EXPECT_EQ(Events(GAnalyticKey::Ad_rewarded_video_click).size(), 1u);
    Close(true);
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(BtnCommonTest, ABindingMadeTwiceStartsOneVideoPerTapAndCallsTheNewCallbackOnce) {
    Loaded(true);
    int first = 0;
    button->AddRewardedVideoListener(
        RewardedVideoType::Theme, [&](bool) { ++first; }, true);
    // The second binding replaces the first instead of joining it: one tap gives one showRv, first
    // stays 0 and the new callback gets a single true.
    button->AddRewardedVideoListener(
        RewardedVideoType::Theme, [&](bool r) { results.push_back(r); }, true);
    Tap();
    EXPECT_EQ(ads.Count("showRv"), 1u);
    Close(true);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(results, std::vector<bool>{true});
    engine::EventBus::Global().Send(GEvent_Ad_Rewarded_Video_Loaded{});
    // A count of 1 shows that rebinding left no second listener behind, which would handle each
    // loaded message twice.
    EXPECT_EQ(engine::EventBus::Global().ListenerCount<GEvent_Ad_Rewarded_Video_Loaded>(), 1u);
}

TEST_F(BtnCommonTest, ATapWithoutAVideoShowsThePreparingMessageAndStartsNothing) {
    Loaded(false);
    button->AddRewardedVideoListener(
        RewardedVideoType::Theme, [&](bool r) { results.push_back(r); }, true);
    Tap();
    EXPECT_EQ(ads.Count("showRv"), 0u);
    // The owner hears nothing, not even false, because no video was started.
    EXPECT_TRUE(results.empty());
    // The view is asserted first since the next check reads through its pointer.
    ASSERT_TRUE(MessageManager::Instance().View());
    EXPECT_EQ(MessageManager::Instance().View()->TextContent->GetText(),
              LanguageService::Instance().GetText("toast_video_preparing"));
    EXPECT_TRUE(logs.Has("[RV Check] [BtnCommon] _adStatus :True Loaded:False"));
}

TEST_F(BtnCommonTest, AnUnboundButtonNoLongerStartsVideos) {
    Loaded(true);
    button->AddRewardedVideoListener(
        RewardedVideoType::Theme, [&](bool r) { results.push_back(r); }, true);
    button->RemoveRewardedVideoListener();
    EXPECT_FALSE(Breathing());
    Tap();
    EXPECT_EQ(ads.Count("showRv"), 0u);
    // Removing the binding also takes the button off the event bus, so later loaded messages
    // cannot make it breathe again.
    EXPECT_EQ(engine::EventBus::Global().ListenerCount<GEvent_Ad_Rewarded_Video_Loaded>(), 0u);
}

TEST_F(BtnCommonTest, SizesSetTheInsetsOfContentAndTitle) {
    struct Case {
        BtnCommon::Size size;
        engine::Vector2 contentMin, contentMax, titleMin, titleMax;
    } cases[] = {{BtnCommon::Size::Medium, {5, 0}, {-7, -18}, {24, 26}, {-24, -6}},
                 {BtnCommon::Size::Small, {9, 11}, {-7, -14}, {4, 19}, {-6, -7}}};
    for (const auto& c : cases) {
        button->SetBtnSize(c.size);
        EXPECT_EQ(button->RTContentBg->Transform().OffsetMin(), c.contentMin);
        EXPECT_EQ(button->RTContentBg->Transform().OffsetMax(), c.contentMax);
        EXPECT_EQ(button->TextTitle->Transform().OffsetMin(), c.titleMin);
        EXPECT_EQ(button->TextTitle->Transform().OffsetMax(), c.titleMax);
    }
    // The loop ends with Small, so the title's offset here is {4, 19}; Custom must keep it,
    // leaving hand-set sizes alone.
    engine::Vector2 before = button->TextTitle->Transform().OffsetMin();
    button->SetBtnSize(BtnCommon::Size::Custom);
    EXPECT_EQ(button->TextTitle->Transform().OffsetMin(), before);
}

TEST_F(BtnCommonTest, IconLayoutsShowTheirParts) {
    struct Case {
        BtnCommon::Icon icon;
        bool iconShown, titleShown;
    } cases[] = {{BtnCommon::Icon::Text, false, true},
                 {BtnCommon::Icon::Icon, true, false},
                 {BtnCommon::Icon::IconAndText, true, true}};
    for (const auto& c : cases) {
        button->SetBtnIcon(c.icon);
        EXPECT_EQ(button->ImgIcon->GetObject()->ActiveSelf(), c.iconShown);
        EXPECT_EQ(button->TextTitle->GetObject()->ActiveSelf(), c.titleShown);
    }
}

TEST_F(BtnCommonTest, ThePressShrinksAnEnabledButtonOnlyAndTheTitleIsWhiteUnlessCustom) {
    engine::PointerEventData e;
    button->OnPointerDown(e);
    // A quarter of a second outlasts the press tween, so the scale can be compared with its end
    // value 0.8 and not with a value on the way.
    Step(0.25);
    EXPECT_FLOAT_EQ(button->ImgBtnAnimation->Transform().localScale.x, 0.8f);
    button->OnPointerUp(e);
    Step(0.25);
    EXPECT_FLOAT_EQ(button->ImgBtnAnimation->Transform().localScale.x, 1);
    button->Interactable(false);
    // The disabled button starts from scale 1 again, so any shrinking seen after this press would
    // come from the press itself.
    button->OnPointerDown(e);
    Step(0.25);
    EXPECT_FLOAT_EQ(button->ImgBtnAnimation->Transform().localScale.x, 1);

    // Red differs from the white that presets apply, so it shows whether the colour call touched
    // the title: Custom keeps Red, Sub turns it White.
    button->TextTitle->SetColorType(TextBase::TextColor::Red);
    button->SetBtnColor(BtnCommon::Color::Custom);
    EXPECT_EQ(button->TextTitle->ColorType(), TextBase::TextColor::Red);
    button->SetBtnColor(BtnCommon::Color::Sub);
    EXPECT_EQ(button->TextTitle->ColorType(), TextBase::TextColor::White);
}
