// A first start of the game binary against the local backend: every analytics service's file holds the
// start-up events, and the analytics receiver got them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "DevServerProcess.h"
#include "GameProcess.h"
#include "TempFolder.h"

using nlohmann::json;

namespace {

std::vector<std::string> Names(const std::string& file) {
    std::vector<std::string> names;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto j = json::parse(line, nullptr, false);
        if (!j.is_discarded()) names.push_back(j.value("name", ""));
    }
    return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(AnalyticsFiles, AFirstStartLogsInstallAndStartupToEveryService) {
    TempFolder data("quilbex-e2e-analytics");
    DevServerProcess dev;
    dev.SetRemoteConfig({{"show_side_level", 12}});
    std::string error;
    {
        GameProcess game(data.Path(), {},
                         {"QUILBEX__GameConfig__URL_TEST_ROOT=" + dev.Base(),
                          "QUILBEX__GameConfig__TA_SERVER=" + dev.Base(),
                          "QUILBEX__RemoteConfig__Url=" + dev.Base() + "remote-config",
                          "QUILBEX__AnalyticConfig__ReportUrl=" + dev.Base()});
        ASSERT_TRUE(game.Connect(error)) << error;
        // Facebook is ready a frame later and Firebase after its check: a few frames of game time.
        game.Send({{"cmd", "wait"}, {"seconds", 2}});
        EXPECT_EQ(game.Quit(), 0);
    }
    for (const char* service : {"engine", "firebase", "facebook", "thinkinganalytics"}) {
        auto names = Names(data / (std::string("analytics/") + service + ".jsonl"));
        EXPECT_TRUE(Has(names, "first_install")) << service;
        EXPECT_TRUE(Has(names, "app_startup")) << service;
    }
    // Adjust knows events by their tokens: "first_install" has one, "app_startup" none.
    EXPECT_TRUE(Has(Names(data / "analytics/adjust.jsonl"), "gavjsg"));

    std::vector<std::string> received;
    for (int i = 0; i < 100 && received.size() < 2; ++i) {
        received.clear();
        for (const auto& e : dev.Reports("thinkinganalytics"))
            if (e.value("#event_name", "") == "first_install" || e.value("#event_name", "") == "app_startup")
                received.push_back(e["#event_name"]);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(received.size(), 2u);
    EXPECT_EQ(dev.Reports("referrer").size(), 1u) << "one attribution on the first start";
}

}  // namespace
