// Push messages and the consent popups through the game binary, the agent and the local backend: a queued
// campaign push is reported to the backend and to analytics; the consent notice accepted by its close button
// and the personalise popup saved with the toggle off reach the save file and the ad plugin. Screenshots of
// both popups go to build/screenshots.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "DevServerProcess.h"
#include "E2eSteps.h"
#include "GameProcess.h"
#include "TempFolder.h"

using nlohmann::json;

namespace {

using e2e::Shot;
using e2e::Wait;
using e2e::WaitForObject;

class PushConsentEndToEnd : public ::testing::Test {
protected:
    std::vector<std::string> Env() const {
        return {"QUILBEX__GameConfig__URL_TEST_ROOT=" + dev.Base(),
                "QUILBEX__GameConfig__TA_SERVER=" + dev.Base(),
                "QUILBEX__RemoteConfig__Url=" + dev.Base() + "remote-config",
                "QUILBEX__AnalyticConfig__ReportUrl=" + dev.Base(),
                "QUILBEX__Push__Url=" + dev.Base() + "push/poll",
                "QUILBEX__Push__PollSeconds=0.2",
                "QUILBEX__AdPlugin__InitSeconds=0.2",
                "QUILBEX__AdPlugin__Gdpr=false"};
    }
    // A popup's button, waited for and tapped at its centre; the popup's answer is given time to show.
    void Tap(GameProcess& game, const std::string& end, e2e::Here where = {}) {
        e2e::Tap(game, end, {.shows = 10, .then = 0.3}, where);
    }
    // A persisted bool; the save file keeps each value as [type, value].
    json Saved(const std::string& key) {
        auto doc = json::parse(ReadAll(data / "quilbex.save"), nullptr, false);
        if (doc.is_discarded()) return json();
        json entry = doc["values"].value(key, json());
        return entry.is_array() && entry.size() == 2 && entry[0] == "bool" ? entry[1] : json();
    }
    json PluginConsent() {
        auto doc = json::parse(ReadAll(data / "adsim_state.json"), nullptr, false);
        return doc.is_discarded() ? json() : doc.value("consent", json());
    }
    // Whether an activity report carries the event with these parameters.
    bool Reported(const std::string& name, const json& params) {
        for (const auto& report : dev.Reports("activity"))
            for (const auto& e : report.value("events", json::array()))
                if (e.value("eventType", "") == name && e.value("params", json()) == params) return true;
        return false;
    }
    bool Tracked(const std::string& name, const json& params) {
        std::istringstream in(ReadAll(data / "analytics/thinkinganalytics.jsonl"));
        for (std::string line; std::getline(in, line);) {
            auto j = json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.value("name", "") == name && j.value("parameters", json()) == params)
                return true;
        }
        return false;
    }

    TempFolder data{"quilbex-e2e-push"};
    DevServerProcess dev;
};

TEST_F(PushConsentEndToEnd, AQueuedCampaignPushIsReportedOnce) {
    GameProcess game(data.Path(), {}, Env());
    std::string error;
    ASSERT_TRUE(game.Connect(error)) << error;
    Wait(game, 2);
    std::string token = ReadAll(data / "push_token.txt");
    ASSERT_FALSE(token.empty());
    json params = {{"taskId", "task-7"}, {"sTaskId", "sub-3"}};
    dev.QueuePush({{"token", token}, {"data", params}});
    // A push with a notification part is the system's to show, not the app's.
    dev.QueuePush({{"token", token},
                   {"data", {{"taskId", "shown"}, {"sTaskId", "shown"}}},
                   {"notification", {{"title", "T"}, {"body", "B"}}}});
    bool reported = false;
    for (int i = 0; i < 80 && !reported; ++i) {
        Wait(game, 0.25);
        reported = Reported("Notification_click", params);
    }
    EXPECT_TRUE(reported);
    EXPECT_EQ(game.Quit(), 0);
    EXPECT_TRUE(Tracked("Notification_click", params));
    EXPECT_FALSE(Tracked("Notification_click", {{"taskId", "shown"}, {"sTaskId", "shown"}}));
}

TEST_F(PushConsentEndToEnd, TheConsentPopupsReachTheSaveFileAndThePlugin) {
    GameProcess game(data.Path(), {}, Env());
    std::string error;
    ASSERT_TRUE(game.Connect(error)) << error;
    Wait(game, 2);

    game.Send({{"cmd", "key"}, {"key", "F7"}});
    WaitForObject(game, "PanelPopGDPR/ImgBox/BtnAccept");
    Wait(game, 0.5);
    Shot(game, "PanelPopGDPR.png");
    Tap(game, "PanelPopGDPR/ImgBox/PanelPopBase/BtnClose");
    EXPECT_EQ(Saved("PopGDPR"), true);
    EXPECT_EQ(PluginConsent(), true);

    game.Send({{"cmd", "key"}, {"key", "F8"}});
    WaitForObject(game, "PanelPopPersonalize/ImgBox/BtnSave");
    Wait(game, 0.5);
    Shot(game, "PanelPopPersonalize.png");
    Tap(game, "PanelPopPersonalize/ImgBox/Content/ToggleAllow");
    Tap(game, "PanelPopPersonalize/ImgBox/BtnSave");
    EXPECT_EQ(Saved("GDPR"), false);
    EXPECT_EQ(PluginConsent(), false);
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
