// Launch bookkeeping across starts, and the app-open-ad gate on a return to the app.
#include "AdPluginDouble.h"
#include "GameFixture.h"
#include "ads/AdManager.h"
#include "core/GEvent.h"
#include "core/Settings.h"
#include "startup/LaunchManager.h"
#include "ui/framework/Tarvik.h"

namespace {
// Simulates successive starts of the app and returns to it, under a fixed clock, and checks the
// stored counters, the logged events and the gate's answers. Launch creates the manager if the
// world has none and initialises it; NewRun clears the world between starts while the stored
// status carries over. The gate fixtures build on this with a scripted app-open-ad object, then
// with real popups opened from a temporary data folder. In the gate tests, leaving the app stamps
// the time that the later check measures from.
constexpr double Start = 1'800'000'000;  // 2027-01-15
}  // namespace

class LaunchManagerTest : public GameTest {
protected:
    // The clock and version are fixed before any manager exists, so that the first launch already
    // works from known values.
    LaunchManagerTest() {
        FixClock(Start);
        SetVersion("1.0.0");
    }
    static void SetVersion(const std::string& v) { Settings::Set({{"NetInfoService", {{"AppVersion", v}}}}); }
    LaunchManager* Launch() {
        if (!LaunchManager::Instance()) World().CreateObject("LaunchManager")->AddComponent<LaunchManager>();
        // Init runs on each call, even when the manager already exists, so call Launch once for
        // each simulated start.
        LaunchManager::Instance()->Init();
        return LaunchManager::Instance();
    }
    void NewRun() {
        engine::World::Reset();
        Restart();
        // The log is emptied so that a search for "New Day" sees only the coming launch.
        logs.Clear();
    }
};

TEST_F(LaunchManagerTest, FirstLaunchCountsOneDayAndTheInstallVersion) {
    Launch();
    EXPECT_EQ(StatusUtil::LaunchTime(), 1);
    EXPECT_EQ(StatusUtil::LaunchDay(), 1);
    EXPECT_EQ(StatusUtil::InstallVersion(), "1.0.0");
    EXPECT_EQ(StatusUtil::CurrentVersion(), "1.0.0");
    // There was no earlier version to update from, so the value is 0.0.0 and not the installed
    // version.
    EXPECT_EQ(StatusUtil::UpdateFromVersion(), "0.0.0");
    EXPECT_TRUE(StatusUtil::IsNewPlayer());
    ASSERT_EQ(Events("first_install").size(), 1u);
    ASSERT_EQ(Events("app_startup").size(), 1u);
    EXPECT_TRUE(logs.Any("Launch time:1"));
    EXPECT_TRUE(logs.Any("New Day"));
}

TEST_F(LaunchManagerTest, LaterLaunchesCountDaysByWholeSpansAndVersionsByChange) {
    // A day is measured from the launch that last opened a new day, not from the previous launch.
    // The third launch comes 31 hours after the first and adds one day. The fourth is 20 hours
    // later and adds none. The fifth follows the fourth by only 5 hours, but is 25 hours after the
    // third, so it counts.
    struct Step {
        double after;  // seconds since the previous launch
        const char* version;
        int day;
        const char* updateFrom;
        bool newDay;
    } steps[] = {
        {0, "1.0.0", 1, "0.0.0", true},          {3600, "1.0.0", 1, "0.0.0", false},  // same day
        {30 * 3600, "1.1.0", 2, "1.0.0", true},   // 30 hours: one new day, and an update
        {20 * 3600, "1.1.0", 2, "1.0.0", false},  // 20 hours after the new day: not yet
        {5 * 3600, "1.1.0", 3, "1.0.0", true},
    };
    int launch = 0;
    for (const auto& s : steps) {
        // The fixture is already fresh for the first launch; a new run is needed only between
        // launches.
        if (launch > 0) NewRun();
        // The time and the version must be in place before Launch, which works out the day and the
        // update from them.
        Advance(s.after);
        SetVersion(s.version);
        Launch();
        ++launch;
        EXPECT_EQ(StatusUtil::LaunchTime(), launch);
        EXPECT_EQ(StatusUtil::LaunchDay(), s.day) << "launch " << launch;
        // The update source stays at 1.0.0 in the launches after the update, since an unchanged
        // version leaves it alone.
        EXPECT_EQ(StatusUtil::UpdateFromVersion(), s.updateFrom) << "launch " << launch;
        EXPECT_EQ(StatusUtil::CurrentVersion(), s.version);
        EXPECT_EQ(StatusUtil::InstallVersion(), "1.0.0");
        EXPECT_EQ(StatusUtil::IsNewPlayer(), launch == 1);
        EXPECT_EQ(logs.Any("New Day"), s.newDay) << "launch " << launch;
        EXPECT_EQ(Events("first_install").size(), launch == 1 ? 1u : 0u);
    }
}

class OpenAdGateTest : public LaunchManagerTest {
protected:
    // The launch manager comes first, on the clock and version set by the base fixture. The
    // scripted app-open object is put in its static field before BrynManager is initialised, so
    // the manager can find it from then on.
    OpenAdGateTest() {
        launch = Launch();
        auto* bryn = World().CreateObject("BrynManager")->AddComponent<BrynManager>();
        appOpen = std::make_shared<platform::ScriptedJavaObject>();
        platform::JavaRuntime::SetStaticField("com.mopub.mobileads.MyApplication", "appOpenManager", appOpen);
        bryn->Init();
    }
    // `other` doubles as "no reason to refuse". The check confirms that the returned bool and the
    // reported reason agree, so the tests need only compare the reason.
    OpenAdRestrictStatue Check() {
        auto status = OpenAdRestrictStatue::other;
        bool ok = launch->RequestCheck(status);
        EXPECT_EQ(ok, status == OpenAdRestrictStatue::other);
        return status;
    }
    // Sends the focus loss, which stamps the time, then moves the clock. It does not send the
    // return: tests that want the return handled call NotifyFocus(true) themselves.
    void LeaveAndReturnAfter(double seconds) {
        World().NotifyFocus(false);
        Advance(seconds);
    }
    // Owned by the world it was created in; the fixture must not delete it.
    LaunchManager* launch;
    std::shared_ptr<platform::ScriptedJavaObject> appOpen;
};

TEST_F(OpenAdGateTest, ReasonsInOrder) {
    StatusUtil::FinishGameCount(7);
    appOpen->Answer("isAdAvailable", true);

    LeaveAndReturnAfter(2);
    // Two seconds away is too short, while one more second, three in all, is enough.
    EXPECT_EQ(Check(), OpenAdRestrictStatue::shortinterval);
    Advance(1);
    EXPECT_EQ(Check(), OpenAdRestrictStatue::other);  // allowed

    // Six finished games are refused and seven pass, so seven is the lowest count that lets an ad
    // show.
    StatusUtil::FinishGameCount(6);
    EXPECT_EQ(Check(), OpenAdRestrictStatue::nofinished);
    StatusUtil::FinishGameCount(7);
    appOpen->Answer("isAdAvailable", false);
    EXPECT_EQ(Check(), OpenAdRestrictStatue::nofill);
    EXPECT_TRUE(logs.Any("[OpenAd FailStatue] no fill"));

    // From here the conditions pile up: there is still no fill, yet the user's own leaving is
    // reported, and an ad on screen then outranks both. Clearing a condition between the checks
    // would lose the proof of the order.
    launch->LeaveAppByUser = true;
    EXPECT_EQ(Check(), OpenAdRestrictStatue::userleave);
    AdManager::Instance().AddShow = true;
    EXPECT_EQ(Check(), OpenAdRestrictStatue::adshowing);
}

TEST_F(OpenAdGateTest, FocusLossStampsTheTimeAndHidesTheBanner) {
    AdPluginDouble ads;
    ads.Initialise();
    // Moves the clock off the launch time, so a stamp taken at launch could not pass for one taken
    // at the focus loss.
    Advance(100);
    World().NotifyFocus(false);
    EXPECT_EQ(launch->QuitTime(), static_cast<std::uint32_t>(Start + 100));
    EXPECT_EQ(launch->LastOpenAD_TimeStamp, static_cast<std::int64_t>(Start + 100));
    EXPECT_EQ(ads.Count("hideBanner"), 1u);
}

TEST_F(OpenAdGateTest, ARefusedReturnReportsTheReasonThenShowsTheBannerHalfASecondLater) {
    AdPluginDouble ads;
    ads.Initialise();
    LeaveAndReturnAfter(10);  // 0 finished games: nofinished
    World().NotifyFocus(true);
    auto events = Events("Ad_Open_restricted");
    ASSERT_EQ(events.size(), 1u);
    // The quoted JSON is searched as one piece, so both the key and the reason must match.
    EXPECT_NE(events[0].find("{\"status\":\"nofinished\"}"), std::string::npos);
    // Nothing is shown at the moment of return; the 0.6 s step below then takes the clock past the
    // half-second delay.
    EXPECT_EQ(ads.Count("showBanner"), 0u);
    Step(0.6);
    EXPECT_EQ(ads.Count("showBanner"), 1u);
}

TEST_F(OpenAdGateTest, AnAllowedReturnShowsTheAppOpenAd) {
    // Nine games, an ad ready and ten seconds away pass the conditions for games, fill and
    // interval, so no restriction event may be sent.
    StatusUtil::FinishGameCount(9);
    appOpen->Answer("isAdAvailable", true);
    LeaveAndReturnAfter(10);
    World().NotifyFocus(true);
    EXPECT_EQ(appOpen->CallsOf("showAdIfAvailable").size(), 1u);
    EXPECT_TRUE(BrynManager::Instance()->IsOpenAdsShowing);
    EXPECT_TRUE(Events("Ad_Open_restricted").empty());
}

TEST_F(OpenAdGateTest, QuitSendsTheQuitMessage) {
    int quits = 0;
    engine::EventBus::Global().Subscribe<GEvent_Application_Quit>(
        [&](const GEvent_Application_Quit&) { ++quits; });
    World().NotifyQuit();
    EXPECT_EQ(quits, 1);
}

namespace {
// Stand-ins for the popups the gate looks for; only their names matter to it.
class PanelPopRate : public UIPanel {
protected:
    void OnClose() override {}
};
class PanelPopPersonalize : public UIPanel {
protected:
    void OnClose() override {}
};
}  // namespace

class OpenAdGateDialogTest : public OpenAdGateTest {
protected:
    // Builds a small data folder with the two shipped layer views and a one-component template for
    // each popup, then points the data root at it. The last three lines meet the gate's other
    // conditions, so that an open popup is the only thing left to refuse.
    OpenAdGateDialogTest() {
        namespace fs = std::filesystem;
        fs::create_directories(views);
        for (const char* shipped : {"UIRoot", "UILevelLayer"})
            fs::copy_file(std::string(QUILBEX_SOURCE_DIR) + "/data/views/" + shipped + ".json",
                          views + "/" + shipped + ".json");
        for (const char* name : {"PanelPopRate", "PanelPopPersonalize"})
            std::ofstream(views + "/" + name + ".json")
                << R"({"name": ")" << name << R"(", "components": [{"type": ")" << name << R"("}]})";
        setenv("QUILBEX_DATA_ROOT", (folder / "data").c_str(), 1);
        StatusUtil::FinishGameCount(9);
        appOpen->Answer("isAdAvailable", true);
        LeaveAndReturnAfter(10);
    }
    // The variable belongs to the whole process; left set, it would send later tests to this
    // fixture's folder.
    ~OpenAdGateDialogTest() override { unsetenv("QUILBEX_DATA_ROOT"); }
    // Initialised before the constructor body runs, although it is declared below it, so the body
    // can already use the path.
    std::string views = folder / "data/views";
};

TEST_F(OpenAdGateDialogTest, AnOpenDialogRefusesEvenWithAnAdReady) {
    ASSERT_TRUE(Tarvik::OpenPanel<PanelPopRate>(UILevel::PopUI));
    EXPECT_EQ(Check(), OpenAdRestrictStatue::haddialog);
    Tarvik::ClosePanel<PanelPopRate>();
    // Gives the closing panel time to go before the gate looks for it again.
    Step(0.5);
    EXPECT_EQ(Check(), OpenAdRestrictStatue::other);
}

TEST_F(OpenAdGateDialogTest, ThePersonalisationPopupRefusesOnlyBeforeConsentWasAsked) {
    ASSERT_TRUE(Tarvik::OpenPanel<PanelPopPersonalize>(UILevel::PopUI));
    StatusUtil::PopGDPR(false);
    EXPECT_EQ(Check(), OpenAdRestrictStatue::haddialog);
    // The popup is still open; only the stored flag has changed, and that alone turns the refusal
    // into an allowed return.
    StatusUtil::PopGDPR(true);
    EXPECT_EQ(Check(), OpenAdRestrictStatue::other);
}
