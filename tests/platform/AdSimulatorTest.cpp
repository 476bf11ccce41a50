// The desktop ad plugin: scripted fills, the cards, consent, the kept lifetime value and its log.
#include <fstream>

#include "GameFixture.h"
#include "ads/AdConfig.h"
#include "ads/QyAdHandler.h"
#include "ads/QySdkCallbacks.h"
#include "engine/ui/Button.h"
#include "platform/ads/AdSimulator.h"

using platform::AdSimulator;
using platform::AdSimulatorSettings;

class AdSimulatorTest : public GameTest {
protected:
    AdSimulatorTest() {
        // The same ids are listed as units in Settings; an id missing there is answered with
        // "unknown ad unit".
        AdConfig::Configure({{"MaxBannerId", "b1"}, {"MaxInterstitialId", "i1"}, {"MaxRewardedId", "r1"}});
    }
    // The listeners added by the tests capture local variables, so they must be gone before
    // another test can raise the events.
    ~AdSimulatorTest() override { QySdkCallbacks::ClearAllEvents(); }
    // Short times that the steps in the tests are matched to: 0.6 s outlasts a load of 0.5 s, and
    // 2.1 s outlasts the countdown of 2 s.
    AdSimulatorSettings Settings() {
        AdSimulatorSettings s;
        s.initSeconds = 0.5;
        s.loadSeconds = 0.5;
        s.countdownSeconds = 2;
        s.revenuePerImpression = 0.25;
        // The folder is the same for each Install within a test, which lets a second simulator
        // read what the first one kept.
        s.dataFolder = folder.Path();
        s.units = {{"b1", "banner"}, {"i1", "interstitial"}, {"r1", "rewarded"}};
        return s;
    }
    std::shared_ptr<AdSimulator> Install(AdSimulatorSettings s) {
        sim = AdSimulator::Install(std::move(s));
        return sim;
    }
    platform::JavaValue Call(const std::string& method, platform::JavaArgs args = {}) {
        return sim->CallStatic(method, args);
    }
    // The handler started over the simulator and given time to initialise and load.
    void Started() {
        QyAdHandler::Instance().InitSDK();
        // Initialising and one load take 0.5 s each, so 1.5 s is enough for the banner. Tests that
        // need the interstitial or the rewarded ad step one more second.
        Step(1.5);
    }
    void Tap(const char* name) {
        auto* o = World().FindByName(name);
        // A failed ASSERT leaves only this helper, and the calling test goes on with its next
        // line.
        ASSERT_TRUE(o) << name;
        auto* b = o->GetComponent<engine::Button>();
        ASSERT_TRUE(b) << name;
        // Invokes the click handler directly, so neither the button's position nor its visibility
        // plays a part. Tests check ActiveSelf themselves where that matters.
        b->onClick.Invoke();
    }
    std::shared_ptr<AdSimulator> sim;
};

TEST_F(AdSimulatorTest, LoadsFollowTheScriptAndAnswerLater) {
    auto s = Settings();
    // Each load of a format takes the next entry, so the first banner load fails and the second
    // succeeds.
    s.script["banner"] = {"fail", "ok"};
    s.script["interstitial"] = {"timeout"};
    Install(s);
    std::vector<std::string> heard;
    QySdkCallbacks::Banner::OnBannerLoadFailedCallback.Add([&](const std::string& id, const AdErrorText& e) {
        heard.push_back("failed " + id + " " + e.value_or(""));
    });
    QySdkCallbacks::Banner::OnBannerLoadedCallback.Add(
        [&](const std::string& id) { heard.push_back("loaded " + id); });
    QySdkCallbacks::Interstitial::OnInterstitialAdLoadFailedCallback.Add(
        [&](const std::string& id, const AdErrorText& e) {
            heard.push_back("failed " + id + " " + e.value_or(""));
        });
    QySdkCallbacks::Interstitial::OnInterstitialAdLoadedCallback.Add(
        [&](const std::string& id) { heard.push_back("loaded " + id); });
    QySdkAndroid::AndroidPlugin();

    Call("loadBanner", {std::string("b1"), 0, platform::JavaNull{}});
    // Nothing may be reported from inside the call itself; the answer comes once time has been
    // stepped.
    EXPECT_TRUE(heard.empty());
    Step(0.6);
    Call("loadBanner", {std::string("b1"), 0, platform::JavaNull{}});
    Call("loadInterstitial", {std::string("i1"), platform::JavaNull{}});
    Call("loadInterstitial", {std::string("nope"), platform::JavaNull{}});
    Step(0.6);
    // The interstitial is absent because a scripted timeout sends neither a loaded nor a failed
    // callback. The unknown id fails although no script mentions it.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"failed b1 no fill", "loaded b1", "failed nope unknown ad unit"}));
    EXPECT_TRUE(platform::JavaBool(Call("isBannerReady", {std::string("b1")})));
    EXPECT_FALSE(platform::JavaBool(Call("isInterstitialReady", {std::string("i1")})));
}

TEST_F(AdSimulatorTest, ItsTextsDriveTheHandler) {
    Install(Settings());
    Started();
    auto& h = QyAdHandler::Instance();
    EXPECT_TRUE(h.Initialized());
    EXPECT_EQ(h.GetStatusBydId("b1"), LoadAdStatus::Success);
    Step(1);
    EXPECT_EQ(h.GetStatusBydId("i1"), LoadAdStatus::Success);
    EXPECT_EQ(h.GetStatusBydId("r1"), LoadAdStatus::Success);
    h.ShowAd(AdType::Banner::Default);
    EXPECT_TRUE(sim->BannerVisible());
    h.HideAd(AdType::Banner::Default);
    EXPECT_FALSE(sim->BannerVisible());
}

TEST_F(AdSimulatorTest, ARewardedCardRewardsAfterItsCountdownAndTakesTheFocus) {
    Install(Settings());
    Started();
    Step(1);
    // Records each focus change in order. It writes through a bare pointer to the test's vector,
    // which is set right after creation, before any frame runs.
    struct Focus : engine::Component {
        std::vector<bool>* seen;
        void OnApplicationFocus(bool f) override { seen->push_back(f); }
    };
    std::vector<bool> focus;
    World().CreateObject("FocusProbe")->AddComponent<Focus>()->seen = &focus;
    std::vector<std::string> order;
    QyAdHandler::RewardedVideoCloseCallBack.Add([&](const std::string&) { order.push_back("closed"); });
    QyAdHandler::Instance().ShowAd(AdType::RewardedVideo::MainRewarded, std::string("Hint"),
                                   [&](bool earned) { order.push_back(earned ? "earned" : "none"); });
    EXPECT_EQ(sim->OpenCard(), "rewarded");
    Frames(2);
    // Exactly one loss of focus while the card is up, and no gain until it has been closed.
    EXPECT_EQ(focus, std::vector<bool>{false});
    // The button object already exists but is inactive, so the lookup succeeds before the
    // countdown ends.
    EXPECT_FALSE(World().FindByName("AdSimClose")->ActiveSelf());
    Tap("AdSimBody");  // a tap is a click
    Step(2.1);
    EXPECT_TRUE(World().FindByName("AdSimClose")->ActiveSelf());
    Tap("AdSimClose");
    Frames(2);
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    // The reward has to arrive before the close notice, so code that reacts to the closing already
    // knows the result.
    EXPECT_EQ(order, (std::vector<std::string>{"earned", "closed"}));
    EXPECT_EQ(sim->OpenCard(), "");
    // This callback belongs to the handler and not to QySdkCallbacks, which is what the fixture's
    // destructor clears. Left in place it would keep a reference to the local order vector.
    QyAdHandler::RewardedVideoCloseCallBack.Clear();
}

TEST_F(AdSimulatorTest, TheLifetimeValueSurvivesARestartAndEveryCallIsLogged) {
    Install(Settings());
    Started();
    Step(1);
    QyAdHandler::Instance().ShowAd(AdType::Interstitial::Default, std::string("GameComplete"));
    // One impression at the 0.25 set in Settings. The value is exact in binary.
    EXPECT_DOUBLE_EQ(sim->LifetimeValue(), 0.25);
    sim->BackToGame(500);
    Step(0.6);
    EXPECT_EQ(sim->OpenCard(), "");
    // A new simulator over the same folder stands for a restart, so 0.25 has to come from what was
    // kept on disk.
    Install(Settings());
    EXPECT_DOUBLE_EQ(platform::JavaDouble(Call("getLtAdValue")), 0.25);

    std::ifstream in(std::filesystem::path(folder.Path()) / AdSimulator::LogFile);
    std::string line;
    int calls = 0, revenue = 0;
    while (std::getline(in, line)) {
        // With exceptions turned off, a bad line gives a discarded value, which is not an object,
        // and the ASSERT then prints the line.
        auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        calls += j.contains("call");
        if (j.contains("revenue")) {
            ++revenue;
            EXPECT_TRUE(j["revenue"].contains("name") && j["revenue"].contains("amount"));
        }
    }
    // Only a lower bound, so the handler may make more calls without breaking the test, while the
    // number of revenue entries is exact.
    EXPECT_GT(calls, 5);
    EXPECT_EQ(revenue, 2);
}

TEST_F(AdSimulatorTest, ConsentAsksOnceUnlessForcedAndKeepsTheAnswer) {
    struct Case {
        const char* gdpr;
        const char* country;
        bool subject;
    } cases[] = {
        {"true", "US", true}, {"false", "DE", false}, {"locale", "DE", true}, {"locale", "US", false}};
    // "true" and "false" override the country, as US with "true" and DE with "false" show. Only
    // "locale" looks at it, giving true for DE and false for US.
    for (auto c : cases) {
        auto s = Settings();
        s.gdpr = c.gdpr;
        // Set before Install, so the simulator sees the country from its start.
        platform::JavaRuntime::SetDefaultLocaleCountry(c.country);
        Install(s);
        EXPECT_EQ(platform::JavaBool(Call("isSubjectToGDPR")), c.subject) << c.gdpr << c.country;
    }
    auto s = Settings();
    s.gdpr = "true";
    Install(s);
    bool subject = false;
    QySdkCallbacks::OnConsentCheckResultCallback.Add([&](bool v) { subject = v; });
    int dismissed = 0;
    QySdkCallbacks::OnConsentDialogDismissCallback.Add([&] { ++dismissed; });
    QySdkAndroid::AndroidPlugin();
    Call("initConsentManager", {1, std::string("https://privacy")});
    Step(0.3);
    EXPECT_TRUE(subject);
    // The argument says whether to force the dialog. With no answer kept yet, it opens even
    // unforced.
    EXPECT_TRUE(platform::JavaBool(Call("showConsentDialog", {false})));
    EXPECT_EQ(sim->OpenCard(), "consent");
    Tap("AdSimDecline");
    Frames(2);
    EXPECT_EQ(dismissed, 1);
    Install(s);  // a restart keeps the answer
    // Declining counts as an answer too, so an unforced request is turned down after the restart,
    // while a forced one still opens the dialog.
    EXPECT_FALSE(platform::JavaBool(Call("showConsentDialog", {false})));
    EXPECT_TRUE(platform::JavaBool(Call("showConsentDialog", {true})));
}

// Each value is judged on its own: the text for LoadSeconds leaves 2 and the unknown Gdpr word
// leaves "locale", yet InitSeconds still becomes 3.
TEST(AdSimulatorSettingsTest, BadValuesKeepTheirDefaults) {
    auto s = AdSimulatorSettings::FromJson({{"LoadSeconds", "fast"},
                                            {"Gdpr", "maybe"},
                                            {"Script", {{"banner", {"ok", "never", "fail"}}}},
                                            {"InitSeconds", 3}});
    EXPECT_EQ(s.loadSeconds, 2);
    EXPECT_EQ(s.gdpr, "locale");
    EXPECT_EQ(s.initSeconds, 3);
    // An unknown script word is dropped by itself and the rest keep their order, so "fail" moves
    // up to answer the second load.
    EXPECT_EQ(s.script["banner"], (std::vector<std::string>{"ok", "fail"}));
}
