// core/TestManager.h: the switches that make a build a production or a test build.
#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "core/BrynMonoSingleton.h"
#include "core/GLanguage.h"

class TestManager : public BrynMonoSingleton<TestManager> {
public:
    TestManager();

    bool Product;
    bool NetProduct;
    bool ShowLogs;
    bool ShowAd = true;
    bool AutoSkipAd = false;
    bool ShowLocalAd = false;
    bool UseTestConfig = false;
    GLanguage Language = GLanguage::English;
    bool UsePhoneDate = false;

    // Not a production build: the present TestManager's Product switch decides, without one the build option.
    static bool IsTestBuild();

    bool ShowLog() const { return ShowLogs; }
    void SetShowLog(bool on) {
        ShowLogs = on;
        ShowLogCheck();
    }
    // Switches the engine's logger, and with it every game log line, on or off with ShowLogs.
    void ShowLogCheck();

    // The switches that are settings rather than build options: ShowAd, AutoSkipAd, ShowLocalAd,
    // UseTestConfig, Language (a name of GLanguage or its number), UsePhoneDate. Unknown or ill-typed values
    // are logged and skipped.
    void ApplySettings(const nlohmann::json& switches);

    // The framework's log level: Normal (4) while logs show, None (0) otherwise.
    static inline int FrameworkLogLevel = 4;

    // What key A opens in every build (the rate popup); start-up sets it. The key is ignored while a text
    // input has focus, so typing the letter does not open it.
    static inline std::function<void()> OnKeyA;

protected:
    // Also puts the tween library in its safe mode in production builds.
    void RegisterInstance() override;
    void Update() override;
};
