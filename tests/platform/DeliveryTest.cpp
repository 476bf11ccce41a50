// The desktop services against the local backend: the remote-config fetch and its override file, the
// activity and install-referrer reports, and the analytics receiver's batches across a dead network and a
// restart.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "DevServerProcess.h"
#include "NetWait.h"
#include "TempFolder.h"
#include "WorldTest.h"
#include "ads/AnalyticService.h"
#include "core/MobileService.h"
#include "core/StatusUtil.h"
#include "engine/core/Paths.h"
#include "online/NetworkUtil.h"
#include "platform/analytics/DesktopAnalytics.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/credentials/EncryptedFileStore.h"
#include "platform/firebase/DesktopFirebase.h"

namespace {

using nlohmann::json;

// Runs the desktop services against a DevServerProcess that the fixture starts, then checks both
// what the caller is told and what the server recorded. The fixture points the process-wide paths,
// domain and timeout at its own folder and server before a test body runs. Work that needs frames
// is driven by PumpUntil, while callbacks from the services are awaited through Catch. Restarts
// are played by building a second object on the same folder, so that only files carry state
// across.
class Delivery : public WorldTest {
protected:
    Delivery() {
        engine::Paths::SetPersistentDataPath(folder.Path());
        // Credentials go to encrypted files in the test folder, which keeps the tests off the
        // desktop's own secret storage.
        StatusUtil::SetCredentialStoreFactory(
            [](const std::string& f) { return std::make_unique<platform::EncryptedFileStore>(f); });
        NetworkUtil::DomainName() = dev.Base();
        NetworkUtil::DefaultTimeOut() = 3;
        Loom::Initialize();
    }
    // The timeout is shared state reached through a reference, so the short value of 3 must not
    // stay behind for later tests.
    ~Delivery() override { NetworkUtil::DefaultTimeOut() = 10; }
    // Frames until `done` holds, with a moment between them for the network; false after `seconds`.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 8) {
        // A steady clock keeps the limit right even if the wall clock is changed during the wait.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One last look after the deadline, since the condition may have come true during the
        // final frame or sleep.
        return done();
    }
    // Returned by value, so a test can alter its copy. The 0.05 second retry lets several attempts
    // fit into a short test, and the common data folder lets a second instance find what the first
    // one left.
    platform::analytics::DesktopAnalyticsSettings Settings() {
        platform::analytics::DesktopAnalyticsSettings s;
        s.dataFolder = folder.Path();
        s.retrySeconds = 0.05;
        s.timeoutMs = 2000;
        return s;
    }
    // Declared first and so destroyed last: the folder outlives the server and the log capture.
    TempFolder folder;
    DevServerProcess dev;
    LogLines logs;
};

TEST_F(Delivery, TheFetchTakesTheServedDocumentAndTheOverrideFileWins) {
    dev.SetRemoteConfig(
        {{"show_side_level", 3}, {"rate_pop_level_show", "5,9"}, {"boolean_gdpr_show", true}});
    platform::DesktopFirebaseSettings s{folder.Path(), dev.Base() + "remote-config"};
    // The temporary stream closes at the end of this statement, so the override is complete on
    // disk before the service is built.
    std::ofstream(folder / platform::DesktopFirebase::OverrideFile) << R"({"rate_pop_level_show":"7"})";
    auto firebase = std::make_shared<platform::DesktopFirebase>(s);
    Catch<platform::TaskEnd> fetched;
    firebase->FetchAsync(fetched.Callback());
    ASSERT_EQ(fetched.Wait(), platform::TaskEnd::Completed);
    EXPECT_EQ(firebase->LastFetch(), platform::LastFetchStatus::Success);
    EXPECT_FALSE(firebase->GetValue("show_side_level").Present()) << "not active before activation";
    Catch<bool> activated;
    firebase->ActivateAsync(activated.Callback());
    ASSERT_EQ(activated.Wait(), true);
    EXPECT_EQ(firebase->GetValue("show_side_level").LongValue(), 3);
    // The server offers "5,9" for this key; the file's "7" replaces it, while the two keys absent
    // from the file keep their served values.
    EXPECT_EQ(firebase->GetValue("rate_pop_level_show").StringValue(), "7");
    EXPECT_TRUE(firebase->GetValue("boolean_gdpr_show").BooleanValue());
}

TEST_F(Delivery, NoDocumentIsAFailedFetch) {
    struct Case {
        const char* name;
        std::string url;
        json script;  // what the server answers, or nothing
    } cases[] = {
        {"NotServed", dev.Base() + "remote-config", nullptr},
        {"NotAnObject",
         dev.Base() + "remote-config",
         {{"path", "/remote-config"}, {"body", "[1,2]"}, {"times", 1}}},
        {"NoServer", "http://127.0.0.1:1/remote-config", nullptr},
    };
    for (const auto& c : cases) {
        // A null script leaves the server to its ordinary answer; otherwise the scripted body is
        // served once, for this case's single fetch.
        if (!c.script.is_null()) dev.Script(c.script);
        auto firebase = std::make_shared<platform::DesktopFirebase>(
            platform::DesktopFirebaseSettings{folder.Path(), c.url});
        Catch<platform::TaskEnd> fetched;
        firebase->FetchAsync(fetched.Callback());
        EXPECT_EQ(fetched.Wait(), platform::TaskEnd::Faulted) << c.name;
        EXPECT_EQ(firebase->LastFetch(), platform::LastFetchStatus::Failure) << c.name;
        Catch<bool> activated;
        firebase->ActivateAsync(activated.Callback());
        // Wait gives an optional, so equality with false needs a real answer: a callback that
        // never came would leave it empty and fail here.
        EXPECT_EQ(activated.Wait(), false) << c.name;
    }
}

TEST_F(Delivery, TheInstanceIdIsKeptPerInstall) {
    auto id = [](const std::string& dir) {
        auto firebase =
            std::make_shared<platform::DesktopFirebase>(platform::DesktopFirebaseSettings{dir, ""});
        Catch<std::optional<std::string>> got;
        firebase->GetAnalyticsInstanceIdAsync(got.Callback());
        // The outer optional is empty if the callback never came, the inner one if there was no
        // id; both end up as "".
        return got.Wait().value_or(std::nullopt).value_or("");
    };
    TempFolder other;
    std::string first = id(folder.Path());
    // The length check also rules out the "" of a failed lookup, which would otherwise make the
    // next comparison pass for nothing.
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(id(folder.Path()), first);
    EXPECT_NE(id(other.Path()), first);
}

TEST_F(Delivery, TheActivityPostHasItsShapeAndTheSessionHeaders) {
    MobileService::Instance().SetUUID("uuid-activity");
    ParamMap p;
    p.Add("source", std::string("test"));
    AnalyticService::Instance().LogEventToActivityServer("Notification_granted", p);
    ASSERT_TRUE(PumpUntil([&] { return dev.Reports("activity").size() == 1; }));
    json body = dev.Reports("activity")[0];
    EXPECT_EQ(body["uuid"], "uuid-activity");
    ASSERT_EQ(body["events"].size(), 1u);
    const auto& e = body["events"][0];
    EXPECT_EQ(e["eventType"], "Notification_granted");
    EXPECT_EQ(e["createdAt"], body["clientTimestamp"]);
    EXPECT_EQ(e["params"], (json{{"source", "test"}}));
    bool withSession = false;
    // With position 0, rfind can match only at the start, so the client header has to begin with
    // "android/". The flag starts as false, so a log without this path fails too.
    for (const auto& r : dev.Log())
        if (r["path"] == "/api/activity")
            withSession = r["session"] == true && r["client"].get<std::string>().rfind("android/", 0) == 0;
    EXPECT_TRUE(withSession) << dev.Log().dump();
}

TEST_F(Delivery, TheAttributionIsReportedOncePerChange) {
    auto analytics = std::make_shared<platform::analytics::RecordingAnalytics>();
    platform::analytics::Services::Install(analytics->AsServices());
    MobileService::Instance().SetUUID("uuid-ref");
    AnalyticService::Instance().InitSDK();
    AnalyticConfig::ReportUrl = dev.Base();
    platform::analytics::AdjustAttribution attribution;
    attribution.trackerName = "Organic";
    analytics->ChangeAttribution(attribution);
    ASSERT_TRUE(PumpUntil([&] { return logs.Has("Attribution Request Succeed"); }));
    auto reports = dev.Reports("referrer");
    ASSERT_EQ(reports.size(), 1u);
    // The text is the UUID, an underscore and the attribution as JSON, in which only the field
    // that was set appears.
    EXPECT_EQ(reports[0]["referrer"], R"(uuid-ref_{"trackerName":"Organic"})");
    EXPECT_FALSE(reports[0]["packagename"].get<std::string>().empty());
}

TEST_F(Delivery, TheDesktopAttributionChangesOncePerInstall) {
    int changes = 0;
    for (int run = 0; run < 2; ++run) {
        platform::analytics::DesktopAdjust adjust(Settings());
        platform::analytics::AdjustConfig config;
        Catch<std::string> changed;
        auto callback = changed.Callback();
        config.attributionChanged = [callback](const platform::analytics::AdjustAttribution& a) {
            callback(a.trackerName.value_or(""));
        };
        adjust.Start(config);
        // The first run may take up to 5 seconds because a change must come. The second expects
        // silence and would always use up its whole wait, so it gets only 0.3.
        if (changed.Wait(run == 0 ? 5 : 0.3)) ++changes;
    }
    EXPECT_EQ(changes, 1);
}

TEST_F(Delivery, ReceiverBatchesArriveAndNoneIsLostToADeadNetworkOrARestart) {
    {
        // A receiver that is not there: the events stay on disk.
        platform::analytics::DesktopThinkingAnalytics ta(Settings());
        ta.StartThinkingAnalytics("app", "http://127.0.0.1:1/");
        for (int i = 0; i < 3; ++i) ta.Track("early_" + std::to_string(i), {{"i", i}});
        // At a retry interval of 0.05 seconds this leaves room for several failed attempts, none
        // of which may drop an event.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(ta.Unsent(), 3u);
    }
    // The receiver refuses twice, then takes them.
    dev.Script({{"path", "/sync"}, {"status", 503}, {"times", 2}});
    platform::analytics::DesktopThinkingAnalytics ta(Settings());
    ta.StartThinkingAnalytics("app", dev.Base());
    ta.Track("late", {{"i", 9}});
    // Both conditions are needed: the server can hold an event before the sender has marked it as
    // sent. With >= a duplicate ends the wait and then shows up in the list comparison.
    ASSERT_TRUE(PumpUntil([&] { return dev.Reports("thinkinganalytics").size() >= 4 && ta.Unsent() == 0; }));
    std::vector<std::string> names;
    for (const auto& e : dev.Reports("thinkinganalytics")) names.push_back(e["#event_name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"early_0", "early_1", "early_2", "late"}));
}

TEST_F(Delivery, EveryCallIsAJsonLineThatRotatesBySize) {
    auto s = Settings();
    // Ten lines do not fit into 600 bytes, so older ones move to engine.1.jsonl and the current
    // file ends with e9. The log is still open while it is read, so Write must not leave the line
    // in a buffer.
    s.maxFileBytes = 600;
    platform::analytics::EventLog log(s, "engine");
    for (int i = 0; i < 10; ++i) log.Write("event", "e" + std::to_string(i), {{"i", i}});
    std::ifstream in(log.Path());
    std::vector<json> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(json::parse(l));
    ASSERT_FALSE(lines.empty());
    EXPECT_LT(lines.size(), 10u);
    EXPECT_EQ(lines.back()["name"], "e9");
    EXPECT_EQ(lines.back()["service"], "engine");
    EXPECT_EQ(lines.back()["parameters"], (json{{"i", 9}}));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/analytics/engine.1.jsonl"));
}

}  // namespace
