// The rate popup driven by pointer events over the real game: a hover takes no score, a slide takes the star
// it ends on, four stars turn into the form, five go to the store once and close 2 s later, and the form's
// submit sends a rating entry while the opener waits for the thanks popup. Key A opens the popup except while
// a text input has focus.
#include "AppFixture.h"
#include "DevServerProcess.h"
#include "NetWait.h"
#include "core/GameConfig.h"
#include "core/TestManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "online/FeedbackNetWorkTool.h"
#include "online/NetworkUtil.h"
#include "online/PanelPopFeedback.h"
#include "ui/BtnStar.h"
#include "ui/PanelPopRate.h"
#include "ui/PanelPopThanks.h"

namespace {

// Runs the whole app against a local dev server and opens the popup with a callback that counts
// how often the opener is answered. The raw pointer to the popup is only good while the popup is
// open, so tests that close it must ask RateOpen() instead.
class RatePopup : public AppTest {
protected:
    // The server is a member, so it exists before this body runs and its address can go into the
    // settings that Start() hands to the lambda. The client's key is set to the server's key
    // before the popup opens, and so before anything is submitted.
    RatePopup() {
        Start([this](nlohmann::json& s) {
            s["GameConfig"]["FEEDBACK_URL"] = dev.Base() + "api/v2/feedbackinsert";
        });
        NetworkUtil::MD5Key() = DevServerProcess::Md5Key;
        auto data = std::make_shared<PanelPopRateData>();
        data->Callback = [this] { ++callbacks; };
        rate = Open<PanelPopRate>(data);
    }
    engine::Vector2 Star(int i) { return Centre(rate->Stars().at(static_cast<std::size_t>(i))->GetObject()); }
    // Counts only links equal to the store URL, so a test can tell "opened once" from "opened
    // again" even if the game opens other links.
    std::size_t StoreOpenings() {
        auto links =
            std::dynamic_pointer_cast<platform::RecordingLinkOpener>(platform::LinkOpener::Current());
        std::size_t n = 0;
        for (const auto& url : links->Opened()) n += url == GameConfig::URL_Store ? 1 : 0;
        return n;
    }
    // Looks the panel up afresh each time, so it stays valid after the popup has closed, unlike
    // the stored pointer.
    bool RateOpen() { return Tarvik::GetPanel<PanelPopRate>() != nullptr; }
    int Lit() {
        int n = 0;
        for (auto* star : rate->Stars()) n += star->ImgLight->GetObject()->ActiveSelf() ? 1 : 0;
        return n;
    }

    DevServerProcess dev;
    PanelPopRate* rate = nullptr;
    int callbacks = 0;
};

// The tap on the icon comes after the hover, so a score remembered from hovering over the fourth
// star would show up here as 4 instead of 0.
TEST_F(RatePopup, AHoverLightsNothingAndALaterClickTakesNoScore) {
    ASSERT_TRUE(rate);
    Hover(Star(3));
    EXPECT_EQ(Lit(), 0);
    Tap(rate, "PanelBase/ImgBaseUI/ImgIcon");
    EXPECT_EQ(rate->RateScore(), 0);
    EXPECT_FALSE(rate->Submited());
    Tap(rate, "PanelBase/ImgBaseUI/BtnClose");
    Step(0.2);
    EXPECT_FALSE(RateOpen());
    EXPECT_TRUE(Events("rate_us_cil").empty());
    EXPECT_EQ(StoreOpenings(), 0u);
    EXPECT_EQ(callbacks, 1) << "closing without a score still answers the opener";
}

TEST_F(RatePopup, SlidingToTheFourthStarTurnsIntoTheFormWithoutTheStore) {
    ASSERT_TRUE(rate);
    // Star indices start at 0, so a slide from 0 to 3 ends on the fourth star, lights four and
    // reports a score of 4.
    Drag(Star(0), Star(3));
    EXPECT_EQ(Lit(), 4);
    EXPECT_TRUE(rate->Submited());
    ASSERT_EQ(Events("rate_us_cil").size(), 1u);
    EXPECT_NE(Events("rate_us_cil")[0].find("\"star\":4"), std::string::npos) << Events("rate_us_cil")[0];
    // The turn is still running after 1.1 s, so the tap on the close button must do nothing. The
    // next 0.3 s carries it past its end.
    Step(1.1);
    EXPECT_TRUE(rate->InAni());
    Tap(rate, "PanelBase/ImgBaseUI/BtnClose");
    EXPECT_TRUE(RateOpen()) << "the close button waits for the turn";
    Step(0.3);
    EXPECT_FALSE(rate->InAni());
    EXPECT_TRUE(Active(rate, "PanelBase/ImgBaseUI/BtnRate"));
    EXPECT_FLOAT_EQ(rate->FeedbackContent->GetAlpha(), 1);
    EXPECT_EQ(StoreOpenings(), 0u);
}

// The store opens as soon as the slide ends, but the opener is answered only when the popup
// closes. The steps of 1.6 s and 0.4 s add up to the 2 s delay.
TEST_F(RatePopup, FiveStarsOpenTheStoreOnceAndCloseTwoSecondsLater) {
    ASSERT_TRUE(rate);
    Drag(Star(0), Star(4));
    EXPECT_EQ(StoreOpenings(), 1u);
    EXPECT_EQ(Events("rate_us_show_5star_cli").size(), 1u);
    Tap(rate, "PanelBase/ImgBaseUI/BtnClose");
    Step(1.6);
    EXPECT_TRUE(RateOpen()) << "the close button and the stars are dead meanwhile";
    EXPECT_EQ(callbacks, 0);
    Step(0.4);
    EXPECT_FALSE(RateOpen());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(StoreOpenings(), 1u);
}

TEST_F(RatePopup, AnEmptySubmitSendsARatingEntryAndTheOpenerWaitsForTheThanks) {
    ASSERT_TRUE(rate);
    Drag(Star(0), Star(1));
    // Waits out the turn first, because the submit button belongs to the form that the popup turns
    // into.
    Step(1.3);
    Tap(rate, "PanelBase/ImgBaseUI/BtnRate");
    Step(0.2);
    EXPECT_FALSE(RateOpen());
    auto* thanks = Tarvik::GetPanel<PanelPopThanks>();
    ASSERT_TRUE(thanks);
    // The report travels over a real connection, so the test pumps until the server has it rather
    // than stepping a fixed time.
    ASSERT_TRUE(PumpUntil([this] { return !dev.Reports("feedback").empty(); }));
    auto body = dev.Reports("feedback")[0];
    EXPECT_EQ(body["content"], nlohmann::json::parse(R"([{"title":"1","answer":[""]}])"));
    // other_infor is itself JSON held in a string, so it has to be parsed a second time before its
    // feedback_type can be read.
    EXPECT_EQ(nlohmann::json::parse(body["other_infor"].get<std::string>())["feedback_type"], 0);
    EXPECT_EQ(callbacks, 0);
    Tap(thanks, "PanelBase/ImgBaseUI/BtnOK");
    // The opener is answered at the tap on OK, before the thanks popup has gone. The second check,
    // 0.5 s later, shows that its closing does not answer again.
    EXPECT_EQ(callbacks, 1);
    Step(0.5);
    EXPECT_FALSE(Tarvik::GetPanel<PanelPopThanks>());
    EXPECT_EQ(callbacks, 1);
}

class KeyA : public AppTest {
protected:
    KeyA() { Start(); }
    // A frame runs between key down and key up, so the game sees the key held for at least one
    // update. The two frames afterwards let the popup open.
    void PressA() {
        engine::Input::FeedKey(engine::KeyCode::A, true);
        Frames(1);
        engine::Input::FeedKey(engine::KeyCode::A, false);
        Frames(2);
    }
};

TEST_F(KeyA, OpensTheRatePopup) {
    EXPECT_FALSE(Tarvik::GetPanel<PanelPopRate>());
    PressA();
    EXPECT_TRUE(Tarvik::GetPanel<PanelPopRate>());
}

// Typing feeds both the text and the key, as a real keyboard does. The field must receive the
// letter while the same key press, with the field focused, opens no popup.
TEST_F(KeyA, TypingTheLetterIntoATextInputOpensNothing) {
    auto* form = Open<PanelPopFeedback>();
    ASSERT_TRUE(form);
    form->InputContent->ActivateInputField();
    engine::Input::FeedText("a");
    PressA();
    EXPECT_FALSE(Tarvik::GetPanel<PanelPopRate>());
    EXPECT_EQ(form->ContentStr(), "a");
}

}  // namespace
