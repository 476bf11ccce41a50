// Feedback sending: the body's keys, order and signature, the rating entry's default facts as the local
// backend receives them, and the file service's failures that never reach an upload.
#include <fstream>

#include "AppFixture.h"
#include "DevServerProcess.h"
#include "NetWait.h"
#include "PatternPicture.h"
#include "core/GameConfig.h"
#include "core/Util.h"
#include "online/FeedbackManager.h"
#include "online/FeedbackNetWorkTool.h"
#include "online/NetWorkParam.h"
#include "online/NetworkUtil.h"
#include "online/UserInfoManager.h"

namespace {

// Runs the real game with its feedback address, signing key and file service pointed at the local
// backend. These are set in the constructor, before a test can send anything.
class Feedback : public AppTest {
protected:
    Feedback() {
        Start([this](nlohmann::json& s) {
            s["GameConfig"]["FEEDBACK_URL"] = dev.Base() + "api/v2/feedbackinsert";
        });
        NetworkUtil::MD5Key() = DevServerProcess::Md5Key;
        FeedbackNetWorkTool::BaseUrl() = dev.Base();
        FeedbackNetWorkTool::API_KEY() = DevServerProcess::FileKey;
    }
    // Counts the logged requests to one path, so a test can show that a call never reached the
    // backend.
    int Requests(const std::string& path) {
        int n = 0;
        for (const auto& e : dev.Log()) n += e["path"] == path ? 1 : 0;
        return n;
    }
    DevServerProcess dev;
};

// A fixed offset for every moment, which keeps the expected times independent of the zone of the
// machine that runs the test.
struct PlusTwoHours : TimeZone {
    int OffsetMinutesAt(double) const override { return 120; }
};

TEST_F(Feedback, TheBodyHasTheEndpointsKeysInOrderSignedOverItsTime) {
    // The half second must be dropped: the body carries whole seconds.
    TimeTool::SetClock([] { return 1700000000.5; });
    TimeTool::SetTimeZone(std::make_shared<PlusTwoHours>());
    FeedbackData record(FeedbackEntry::Feedback, "hello", "a@b.c", {}, nullptr);
    record.imgUrl = {"http://x/1.png", "http://x/2.png"};
    // Gives values for just some of the statistics. The others must still appear in the body, as
    // zeros or, for the user id, as an empty text.
    nlohmann::ordered_json stats = {{"last_open_time", 1700000000},
                                    {"continuous_login_days", 3},
                                    {"max_lv", 12},
                                    {"currency_count", 340},
                                    {"collection_get", 2}};
    auto body = NetWorkParam::FeedBackParam(record, stats);
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items()) keys.push_back(key);
    // The keys are compared as a list, so a change of order fails as well as a missing or an extra
    // key.
    EXPECT_EQ(keys, (std::vector<std::string>{"option", "content", "appversion", "installversion", "device",
                                              "sysversion", "networktype", "email", "uid", "language",
                                              "country", "time", "package", "other_infor", "signature",
                                              "value", "status", "time_user", "url"}));
    EXPECT_EQ(body["time"], 1700000000 - 7200) << "local 1970 is two hours before UTC 1970";
    // The signature is the MD5 of the sent time, written as decimal text, followed by the key. The
    // time is 1700000000 - 7200 = 1699992800, so the shifted value is signed and not the clock's
    // own.
    EXPECT_EQ(body["signature"], Util::CalculateMD5Hash("1699992800" + NetworkUtil::MD5Key()));
    EXPECT_EQ(body["signature"].get<std::string>().find(NetworkUtil::MD5Key()), std::string::npos);
    EXPECT_EQ(body["content"].dump(), R"([{"title":"1","answer":["hello"]}])");
    EXPECT_EQ(body["url"], "http://x/1.png;http://x/2.png");
    EXPECT_EQ(body["language"], "EN");
    // Some names change on the way: currency_count 340 is sent as coins_left. The pairs are joined
    // by semicolons, with none after the last.
    EXPECT_EQ(
        body["status"],
        "max_lv:12;normal_cpl:0;hard_cpl:0;expert_cpl:0;frame_unlock:0;background_unlock:0;efx_unlock:0;"
        "frame_ID:0;background_ID:0;efx_ID:0;hint_use:0;preview_use:0;coins_left:340;lt_currency_use:0;"
        "userId:;collection_get:2");
    // The stored moment is written in local time: 1700000000 is 22:13:20 UTC on 14 November 2023,
    // and two hours more make it 00:13:20 on the next day.
    EXPECT_EQ(body["time_user"],
              "last_open_time:11/15/2023 "
              "00:13:20;continuous_login_days:3;max_continuous_login_days:0;lt_login_days:0");
    // A hundred seconds later the same record must get another signature, since the time is part
    // of what is signed.
    TimeTool::SetClock([] { return 1700000100.0; });
    EXPECT_NE(NetWorkParam::FeedBackParam(record, stats)["signature"], body["signature"]);
}

TEST_F(Feedback, ARatingEntryReachesTheBackendWithTheDefaultFactsAndTheStatistics) {
    // One hint is recorded before sending, so that a statistic in the body can be told from its
    // default of zero.
    UserInfoManager::Instance().AddHintUseValue();
    Catch<bool> sent;
    // Both optional arguments are left out, which makes the manager fill in the facts and
    // statistics itself.
    FeedbackManager::Instance().SendFeedbackRequest(FeedbackData(FeedbackEntry::RateUs, ""), std::nullopt,
                                                    std::nullopt, sent.Callback());
    auto ok = sent.WaitPumping([this] { Frames(1); });
    ASSERT_TRUE(ok.has_value());
    EXPECT_TRUE(*ok);
    auto reports = dev.Reports("feedback");
    ASSERT_EQ(reports.size(), 1u);
    const auto& body = reports[0];
    // An empty text gives an empty answer list, not a list with an empty string. The keys come out
    // in alphabetical order because the reports are plain nlohmann::json, which sorts them.
    EXPECT_EQ(body["option"].dump(), R"([{"answer":[],"title":"1"}])");
    EXPECT_EQ(body["url"], "");
    auto facts = nlohmann::json::parse(body["other_infor"].get<std::string>());
    for (const char* key :
         {"last_open_time", "continuous_login", "max_continuous", "lt_login_days", "lastVersion"})
        EXPECT_TRUE(facts.contains(key)) << key;
    EXPECT_EQ(facts["feedback_type"], 0);
    // The semicolons on both sides belong to the search, so a value such as hint_use:12 would not
    // match.
    EXPECT_NE(body["status"].get<std::string>().find(";hint_use:1;"), std::string::npos) << body["status"];
}

TEST_F(Feedback, ATokenWithoutItsExpiryCountsAsAFailure) {
    // The reply has a token but an empty expiry. The manager must treat it as a failure and hand
    // over an empty token instead of "abc".
    dev.Script({{"path", "/api/v1/token"}, {"body", R"({"data":{"token":"abc","date_expired":""}})"}});
    Catch<std::pair<bool, std::string>> got;
    FeedbackManager::Instance().RequestToken([&got](bool ok, const std::string& token) {
        got.Callback()({ok, token});
    });
    auto answer = got.WaitPumping([this] { Frames(1); });
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::make_pair(false, std::string()));

    // Asks again after the failure. The scripted reply has been used up, so the backend issues a
    // token of its own; this also shows that the failed try is not remembered.
    Catch<std::pair<bool, std::string>> real;
    FeedbackManager::Instance().RequestToken([&real](bool ok, const std::string& token) {
        real.Callback()({ok, token});
    });
    auto issued = real.WaitPumping([this] { Frames(1); });
    ASSERT_TRUE(issued.has_value());
    EXPECT_TRUE(issued->first);
    EXPECT_FALSE(issued->second.empty());
}

TEST_F(Feedback, AFileDeletedAfterItWasChosenFailsWithoutARequest) {
    std::string path = folder.Path() + "/gone.png";
    // The file is written and then removed, so the path is well formed but leads nowhere by the
    // time it is used.
    std::ofstream(path) << PatternPng(8, 8);
    std::filesystem::remove(path);
    Catch<std::pair<bool, std::string>> got;
    FeedbackManager::Instance().GetAttachUrl("token", path, [&got](bool ok, const std::string& url) {
        got.Callback()({ok, url});
    });
    // Waits without running any frames, so the failure must be reported without the game loop, as
    // no request is involved.
    auto answer = got.Wait(0.1);
    ASSERT_TRUE(answer.has_value()) << "answered at once";
    EXPECT_EQ(*answer, std::make_pair(false, std::string()));
    // Confirms at the backend that the missing file was noticed before an upload was started.
    EXPECT_EQ(Requests("/api/v1/uploadFeedBackFile"), 0);
}

}  // namespace
