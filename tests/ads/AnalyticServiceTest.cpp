// The analytics fan-out over the recording services: which service gets what, in which form, and when.
#include <gtest/gtest.h>

#include "NetWait.h"
#include "TempFolder.h"
#include "WorldTest.h"
#include "ads/AnalyticService.h"
#include "core/MobileService.h"
#include "core/StatusUtil.h"
#include "core/TemplateService.h"
#include "engine/core/Paths.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/firebase/ScriptedFirebase.h"

namespace {

using Json = nlohmann::ordered_json;

// Drives AnalyticService against recording doubles and reads back what each service received. The
// constructor prepares a temporary data folder, the templates and the installed doubles, all
// before a test calls InitSDK. Start then brings the services up and empties the recording, so a
// test counts its own calls alone. An event passes from LogEvent to the services, and Services and
// Got read the shared recording by event name, or by service and kind. Firebase becomes ready
// after some frames and Facebook when the test completes it, which lets tests log events on either
// side of readiness.
class FanOut : public WorldTest {
protected:
    FanOut() {
        engine::Paths::SetPersistentDataPath(folder.Path());
        Loom::Initialize();
        TemplateService::Instance().Init();
        platform::Firebase::Install(firebase);
        platform::analytics::Services::Install(analytics->AsServices());
    }
    // Two frames are enough for Firebase to become ready, while Facebook stays pending until
    // CompleteFacebookInit. Passing false leaves it pending for a test that completes it later.
    // The final Clear drops whatever start-up itself recorded.
    void Start(bool facebookReady = true) {
        AnalyticService::Instance().InitSDK();
        Frames(2);
        if (facebookReady) analytics->CompleteFacebookInit();
        analytics->Clear();
    }
    // Lists the services in the order they were called. Adjust events are recorded under their
    // token and not the event name, so any Adjust event counts here; clear the recording between
    // events or an earlier one is listed again.
    std::vector<std::string> Services(const std::string& name) {
        std::vector<std::string> out;
        for (const auto& c : analytics->Calls())
            if (c.name == name || (c.service == "adjust" && c.kind == "event")) out.push_back(c.service);
        return out;
    }
    // Gives parameters only when exactly one call matches. None or several give a null Json, whose
    // size is 0, so expecting a non-zero size or certain values also proves that the event arrived
    // once.
    Json Got(const std::string& service, const std::string& kind, const std::string& name) {
        auto calls = analytics->CallsOf(service, kind, name);
        return calls.size() == 1 ? calls[0].parameters : Json();
    }
    TempFolder folder;
    // Kept by the test as well as installed, so that a test can change the dependency status
    // before InitSDK.
    std::shared_ptr<platform::ScriptedFirebase> firebase = std::make_shared<platform::ScriptedFirebase>();
    std::shared_ptr<platform::analytics::RecordingAnalytics> analytics =
        std::make_shared<platform::analytics::RecordingAnalytics>();
    LogLines logs;
};

// The missing log line shows that an empty name is turned away before the event is even written to
// the log, not merely before it is sent.
TEST_F(FanOut, AnEmptyNameReachesNoServiceAndWritesNoLine) {
    Start();
    AnalyticService::Instance().LogEvent("");
    EXPECT_TRUE(analytics->Calls().empty());
    EXPECT_FALSE(logs.Has("LogEvent:"));
}

// The Adjust token comes from the analytic table's row, else the ad-analytic table's; no token, no Adjust.
TEST_F(FanOut, EveryServiceInOrderAndAdjustOnlyWithAToken) {
    Start();
    struct Case {
        const char* name;
        const char* token;  // empty: Adjust gets nothing
    } cases[] = {{"first_install", "gavjsg"},
                 {"Total_Ads_Revenue_m", "llqyck"},
                 {"stage_start", ""},
                 {"no_such_event", ""}};
    // The four services without tokens get every case, the unknown name included. For
    // first_install the expected order is adjust, engine, firebase, facebook, thinkinganalytics;
    // for stage_start the same list without adjust.
    for (const auto& c : cases) {
        analytics->Clear();
        AnalyticService::Instance().LogEvent(c.name);
        std::vector<std::string> expected = {"engine", "firebase", "facebook", "thinkinganalytics"};
        if (*c.token) expected.insert(expected.begin(), "adjust");
        EXPECT_EQ(Services(c.name), expected) << c.name;
        EXPECT_EQ(AnalyticService::Instance().AdjustToken(c.name), c.token) << c.name;
        EXPECT_EQ(analytics->CallsOf("adjust", "event").size(), *c.token ? 1u : 0u) << c.name;
    }
    // An unknown name is not refused: it went to the other four services in the loop above, and
    // only left this line.
    EXPECT_TRUE(logs.Has("Cannot find event name:no_such_event"));
}

// The engine takes at most ten parameters. With eleven it still gets the event, but with the whole
// set left out and not cut to ten, while the other three services get all eleven.
TEST_F(FanOut, ElevenParametersReachTheEngineAsNone) {
    Start();
    ParamMap eleven;
    for (int i = 0; i < 11; ++i) eleven.Add("p" + std::to_string(i), std::int32_t{i});
    AnalyticService::Instance().LogEvent("stage_start", eleven);
    EXPECT_TRUE(Got("engine", "event", "stage_start").empty());
    for (auto [service, kind] : {std::pair{"firebase", "event"}, std::pair{"facebook", "appEvent"},
                                 std::pair{"thinkinganalytics", "track"}})
        EXPECT_EQ(Got(service, kind, "stage_start").size(), 11u) << service;

    // Ten is the limit itself and must pass whole. A different event name keeps this call apart
    // from the one above, since Got wants a single match.
    ParamMap ten;
    for (int i = 0; i < 10; ++i) ten.Add("p" + std::to_string(i), std::int32_t{i});
    AnalyticService::Instance().LogEvent("hint_use", ten);
    EXPECT_EQ(Got("engine", "event", "hint_use").size(), 10u);
}

TEST_F(FanOut, FirebaseGetsIntegersDoublesAndTexts) {
    Start();
    ParamMap p;
    p.Add("count", std::int32_t{5});
    // 2 to the power of 40 does not fit in 32 bits, so narrowing the value on the way would show.
    p.Add("big", std::int64_t{1} << 40);
    p.Add("half", 0.5f);
    // Widening 0.1f directly gives about 0.1000000015, which is not equal to the double 0.1
    // expected below. 0.5f is exact in binary and would pass with either conversion, so this is
    // the value that tests it.
    p.Add("tenth", 0.1f);
    p.Add("ratio", 2.25);
    p.Add("flag", true);
    p.Add("text", std::string("abc"));
    AnalyticService::Instance().LogEvent("stage_end", p);
    Json got = Got("firebase", "event", "stage_end");
    Json expected = {{"count", 5},    {"big", std::int64_t{1} << 40},
                     {"half", 0.5},   {"tenth", 0.1},
                     {"ratio", 2.25}, {"flag", "True"},
                     {"text", "abc"}};
    EXPECT_EQ(got, expected);
    // The JSON library treats 5 and 5.0 as equal, so the comparison above cannot tell integers
    // from doubles; these two checks do.
    EXPECT_TRUE(got["count"].is_number_integer());
    EXPECT_TRUE(got["half"].is_number_float());
}

TEST_F(FanOut, AdjustGetsTextsAndTheRevenueWhenAsked) {
    Start();
    ParamMap p;
    p.Add("level", std::int32_t{3});
    p.Add("revenue", std::string("0.25"));
    p.Add("currency", std::string("USD"));
    // With the third argument true, the text "0.25" reaches Adjust as the number 0.25. Without it,
    // as in the second call, revenue stays a text like the other parameters. The level 3 becomes
    // "3" both times.
    AnalyticService::Instance().LogEvent("first_install", p, true);
    // The lookup is by token, because Adjust never sees the name first_install.
    auto calls = analytics->CallsOf("adjust", "event", "gavjsg");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].parameters, (Json{{"level", "3"}, {"revenue", 0.25}, {"currency", "USD"}}));
    analytics->Clear();
    AnalyticService::Instance().LogEvent("first_install", p);
    calls = analytics->CallsOf("adjust", "event", "gavjsg");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].parameters, (Json{{"level", "3"}, {"revenue", "0.25"}, {"currency", "USD"}}));
}

// Start-up logs its first events in the same call that starts the services: they wait for each service.
TEST_F(FanOut, EarlyEventsArriveOnceTheServiceIsReady) {
    AnalyticService::Instance().InitSDK();
    AnalyticService::Instance().LogEvent("app_startup");
    EXPECT_TRUE(analytics->CallsOf("firebase", "event", "app_startup").empty());
    EXPECT_TRUE(analytics->CallsOf("facebook", "appEvent", "app_startup").empty());
    // ThinkingAnalytics needs no wait: it has the event at once, while the two services above
    // still hold nothing.
    EXPECT_EQ(analytics->CallsOf("thinkinganalytics", "track", "app_startup").size(), 1u);
    Frames(2);
    EXPECT_EQ(analytics->CallsOf("firebase", "event", "app_startup").size(), 1u);
    analytics->CompleteFacebookInit();
    EXPECT_EQ(analytics->CallsOf("facebook", "appEvent", "app_startup").size(), 1u);
    // Both services are ready now, so this event goes straight through. A total of 2 also shows
    // that the held event was sent once and is not repeated.
    AnalyticService::Instance().LogEvent("app_startup");
    EXPECT_EQ(analytics->CallsOf("firebase", "event", "app_startup").size(), 2u);
    EXPECT_EQ(analytics->CallsOf("facebook", "appEvent", "app_startup").size(), 2u);
}

TEST_F(FanOut, FirebaseNeverReadyDropsItsEventsWithALine) {
    // Must be set before InitSDK, so that start-up finds Firebase unavailable.
    firebase->dependencyStatus = platform::DependencyStatus::UnavailableOther;
    AnalyticService::Instance().InitSDK();
    AnalyticService::Instance().LogEvent("first_install");
    Frames(2);
    // The first event was logged before the outcome was known and this one after it. Both end in
    // the same log line, and the engine's count of 2 shows that one failing service does not hold
    // up another.
    AnalyticService::Instance().LogEvent("app_startup");
    EXPECT_TRUE(analytics->CallsOf("firebase", "event").empty());
    EXPECT_TRUE(logs.Has("Log Event Failed, SDK is not Init. Event Name:first_install"));
    EXPECT_TRUE(logs.Has("Log Event Failed, SDK is not Init. Event Name:app_startup"));
    EXPECT_EQ(analytics->CallsOf("engine", "event").size(), 2u);
}

TEST_F(FanOut, TheChecklistMarksLoggedEventsAndSurvivesARestart) {
    Start();
    // A reference and not a copy, so the mark made by LogEvent below is visible through it.
    const auto& dic = AnalyticService::Instance().AllAnalyticItemDic();
    EXPECT_EQ(dic.size(), std::size(GAnalyticKey::AllKeys));
    ASSERT_TRUE(dic.Find("stage_start"));
    EXPECT_TRUE(dic.Find("stage_start")->Necessary);
    EXPECT_FALSE(dic.Find("stage_end_")->Necessary);
    AnalyticService::Instance().LogEvent("stage_start");
    EXPECT_TRUE(dic.Find("stage_start")->Logged);
    AnalyticService::Instance().SaveAnalyticItemDicStr();

    // Stands for a restart: the singletons go, the data folder stays. The templates have to be
    // loaded again before InitSDK, and the checks below fetch the checklist anew because dic
    // belonged to the former instance.
    SingletonRegistry::ResetAll();
    TemplateService::Instance().Init();
    AnalyticService::Instance().InitSDK();
    EXPECT_TRUE(AnalyticService::Instance().AllAnalyticItemDic().Find("stage_start")->Logged);
    // Deleting clears both sides: the mark in memory and the saved text.
    AnalyticService::Instance().DeleteAnalyticItemDic();
    EXPECT_FALSE(AnalyticService::Instance().AllAnalyticItemDic().Find("stage_start")->Logged);
    EXPECT_EQ(StatusUtil::AnalyticsDicStr(), "");
}

// The same 5.2 seconds pass twice, and only the second wait yields first_open, because Facebook
// was completed in between. The early request is therefore kept and not lost, and it is sent once.
TEST_F(FanOut, TheFacebookFirstOpenWaitsForTheService) {
    Start(false);
    AnalyticService::Instance().FBLogFirstInstalltEvent();
    Step(5.2);
    EXPECT_TRUE(analytics->CallsOf("facebook", "appEvent", "first_open").empty());
    analytics->CompleteFacebookInit();
    Step(5.2);
    EXPECT_EQ(analytics->CallsOf("facebook", "appEvent", "first_open").size(), 1u);
}

TEST_F(FanOut, TheAdvertisingIdReachesTheDeviceIds) {
    Start();
    Frames(2);
    EXPECT_EQ(MobileService::Instance().GoogleAdId, analytics->googleAdId);
}

// The result is the id, an underscore and a compact JSON object. With only trackerName given, adid
// is left out altogether and not written as null; quotes inside a value are escaped.
TEST(Referrer, OnlyTheTextsPresentInTheirOrder) {
    Qarn_Analytics::AnalyticUtil::Attribution only;
    only.Add("trackerName", "Organic");
    EXPECT_EQ(AnalyticService::Referrer("uuid-1", only), R"(uuid-1_{"trackerName":"Organic"})");
    Qarn_Analytics::AnalyticUtil::Attribution two;
    two.Add("trackerName", "Ads \"x\"");
    two.Add("adid", "a1");
    EXPECT_EQ(AnalyticService::Referrer("u", two), R"(u_{"trackerName":"Ads \"x\"","adid":"a1"})");
}

struct RewardedCase {
    RewardedVideoType type;
    AdStatus status;
    const char* expected;
};

// A name needs both a bound placement and a fitting status. Theme has a click name, yet Ready
// gives nothing; Hint has a click name but none for UIShow; None gives nothing even on Click. The
// names follow no single pattern, as special_levelend_rv_click shows, so they cannot be built from
// the enum.
TEST(RewardedLog, NamesOnlyShowAndClickOfBoundPlacements) {
    const RewardedCase cases[] = {
        {RewardedVideoType::Hint, AdStatus::UIShow, ""},
        {RewardedVideoType::Hint, AdStatus::Click, "Ad_hint_click"},
        {RewardedVideoType::Theme, AdStatus::Ready, ""},
        {RewardedVideoType::Theme, AdStatus::Click, "Ad_theme_click"},
        {RewardedVideoType::FirstComplete, AdStatus::UIShow, "Ad_firstwin_show"},
        {RewardedVideoType::GiftComplete, AdStatus::Click, "Ad_endgift_click"},
        {RewardedVideoType::StageReward, AdStatus::UIShow, "Ad_coin_show"},
        {RewardedVideoType::RemoveWaterMark, AdStatus::Click, "Ad_watermark_click"},
        {RewardedVideoType::Continue, AdStatus::UIShow, "Ad_branch_show"},
        {RewardedVideoType::NewestSideComplete, AdStatus::Click, "special_levelend_rv_click"},
        {RewardedVideoType::NewestSideComplete, AdStatus::End, ""},
        {RewardedVideoType::None, AdStatus::Click, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GAnalyticKey::RewardedLog(c.type, c.status), c.expected)
            << static_cast<int>(c.type) << "/" << static_cast<int>(c.status);
    EXPECT_EQ(GAnalyticKey::InterstitialLog(InterstitialType::GameComplete, AdStatus::Click), "");
}

}  // namespace
