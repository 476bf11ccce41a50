// Fixtures of the game tests: a fresh data folder, a scripted Android helper, the system clock restored, and
// the log lines of the test collected (toasts and ad calls are log lines for now), and the analytics services
// recorded.
#pragma once
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LogLines.h"
#include "TempFolder.h"
#include "WorldTest.h"
#include "ads/AnalyticService.h"
#include "core/PlatformUtil.h"
#include "core/StatusUtil.h"
#include "core/TimeTool.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/android/ScriptedJavaObject.h"
#include "platform/credentials/EncryptedFileStore.h"
#include "startup/BrynManager.h"
#include "startup/VantorNativeInterface.h"

class GameTest : public WorldTest {
protected:
    GameTest() {
        engine::Logger::SetConsoleOutput(false);
        engine::Paths::SetPersistentDataPath(folder.Path());
        StatusUtil::SetCredentialStoreFactory(
            [](const std::string& f) { return std::make_unique<platform::EncryptedFileStore>(f); });
        TimeTool::ResetClockAndZone();
        platform::JavaRuntime::Reset();
        helper = std::make_shared<platform::ScriptedJavaObject>();
        platform::JavaRuntime::SetStaticField("com.halvren.brynsdk.VantorHelper", "instance", helper);
        PlatformUtil::ResetDeviceType();
        ClearStaticEvents();
        StartAnalytics();
    }
    ~GameTest() override {
        TimeTool::ResetClockAndZone();
        platform::JavaRuntime::Reset();
        ClearStaticEvents();
    }
    static void ClearStaticEvents() {
        BrynManager::IdfaTrackStateCallBack.Clear();
        BrynManager::GoogleOpenAdShowCallBack.Clear();
        BrynManager::GoogleOpenAdDismissCallBack.Clear();
        BrynManager::OnSelectImage.Clear();
        BrynManager::OnPhotoRequestEnd.Clear();
        VantorNativeInterface::OnAskPhotoCallbackCallBack.Clear();
        VantorNativeInterface::OnPhotoSaveCallbackCallBack.Clear();
        PlatformUtil::ForgetPendingSaves();
    }
    // A clock that the test moves; seconds since 1970 UTC, the zone UTC.
    void FixClock(double unixSeconds) {
        _now = unixSeconds;
        TimeTool::SetClock([this] { return _now; });
        TimeTool::SetTimeZone(std::make_shared<FixedZone>());
    }
    void Advance(double seconds) { _now += seconds; }
    // Frames until `done` holds; background work (pictures) gets a moment between frames.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // A new run over the same data folder.
    void Restart() {
        SingletonRegistry::ResetAll();
        StartAnalytics();
    }
    // The analytics events of this name as ThinkingAnalytics got them: "name {parameters}".
    std::vector<std::string> Events(const std::string& name) {
        std::vector<std::string> out;
        for (const auto& c : analytics->CallsOf("thinkinganalytics", "track", name))
            out.push_back(c.name + " " + c.parameters.dump());
        return out;
    }
    // Every event name in the order ThinkingAnalytics got them, as "name {parameters}".
    std::vector<std::string> AllEvents() {
        std::vector<std::string> out;
        for (const auto& c : analytics->CallsOf("thinkinganalytics", "track"))
            if (c.name.rfind("ta_app_", 0) != 0) out.push_back(c.name + " " + c.parameters.dump());
        return out;
    }
    void StartAnalytics() {
        analytics = std::make_shared<platform::analytics::RecordingAnalytics>();
        platform::analytics::Services::Install(analytics->AsServices());
        AnalyticService::Instance().InitSDK();
    }

    struct FixedZone : TimeZone {
        int OffsetMinutesAt(double) const override { return 0; }
    };

    TempFolder folder;
    LogLines logs;
    std::shared_ptr<platform::ScriptedJavaObject> helper;
    std::shared_ptr<platform::analytics::RecordingAnalytics> analytics;
    double _now = 0;
};
