// Fixtures of the game tests: a fresh data folder, a scripted Android helper, the system clock restored, and
// the log lines of the test collected (analytics events, toasts and ad calls are log lines for now).
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "WorldTest.h"
#include "core/PlatformUtil.h"
#include "core/StatusUtil.h"
#include "core/TimeTool.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "platform/android/ScriptedJavaObject.h"
#include "platform/credentials/EncryptedFileStore.h"
#include "startup/BrynManager.h"
#include "startup/VantorNativeInterface.h"

class LogLines {
public:
    LogLines() {
        _id = engine::Logger::AddThreadedListener(
            [this](const std::string& m, const std::string&, engine::LogType) {
                std::lock_guard lock(_mutex);
                _lines.push_back(m);
            });
    }
    ~LogLines() { engine::Logger::RemoveListener(_id); }
    // Lines containing `part`.
    std::vector<std::string> With(const std::string& part) {
        std::lock_guard lock(_mutex);
        std::vector<std::string> out;
        for (const auto& l : _lines)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
    bool Any(const std::string& part) { return !With(part).empty(); }
    // Analytics events with this name, as "[Analytic] name {params}" lines.
    std::vector<std::string> Events(const std::string& name) { return With("[Analytic] " + name + " "); }
    void Clear() {
        std::lock_guard lock(_mutex);
        _lines.clear();
    }

private:
    engine::Logger::ListenerId _id;
    std::mutex _mutex;
    std::vector<std::string> _lines;
};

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
    }
    // A clock that the test moves; seconds since 1970 UTC, the zone UTC.
    void FixClock(double unixSeconds) {
        _now = unixSeconds;
        TimeTool::SetClock([this] { return _now; });
        TimeTool::SetTimeZone(std::make_shared<FixedZone>());
    }
    void Advance(double seconds) { _now += seconds; }
    // A new run over the same data folder.
    void Restart() { SingletonRegistry::ResetAll(); }

    struct FixedZone : TimeZone {
        int OffsetMinutesAt(double) const override { return 0; }
    };

    TempFolder folder;
    LogLines logs;
    std::shared_ptr<platform::ScriptedJavaObject> helper;
    double _now = 0;
};
