// platform/ads/AdSimulator.h: the ad plugin on a desktop. It answers the plugin class, the token builder,
// Bundle, the back-to-game class and the app-open manager as the phone's would: answers are callback texts
// sent later, never inside the call; loads follow a per-format script; full-screen ads are cards above
// every layer that take the focus while open; the banner is a strip in the banner band. Every call and
// revenue event is written to "adsim.jsonl" in the data folder, where the consent answers and the lifetime
// ad value are kept.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "platform/android/JavaObject.h"

namespace platform {

struct AdSimulatorSettings {
    bool enabled = true;
    double initSeconds = 1;
    double loadSeconds = 2;
    // Per format ("banner", "interstitial", "rewarded", "appopen"): "ok", "fail" or "timeout" for each load
    // in turn; the last entry repeats. A format without a script always fills.
    std::map<std::string, std::vector<std::string>> script;
    double countdownSeconds = 5;
    double revenuePerImpression = 0.01;
    std::string gdpr = "locale";  // "locale" (by the locale's country), "true" or "false"
    float bannerHeight = 200;

    // Not settings: where the state and the log go, the unit ids the ad accounts know (id to format), and
    // the remote-config values the app passes in.
    std::string dataFolder;
    std::map<std::string, std::string> units;
    std::function<std::optional<std::string>(const std::string&)> remote;

    // Reads the section "AdPlugin"; unknown or ill-typed values keep their defaults and are logged.
    static AdSimulatorSettings FromJson(const nlohmann::json& section);
};

class AdSimulator : public JavaClass, public std::enable_shared_from_this<AdSimulator> {
public:
    static constexpr const char* StateFile = "adsim_state.json";
    static constexpr const char* LogFile = "adsim.jsonl";

    explicit AdSimulator(AdSimulatorSettings settings);
    ~AdSimulator() override;

    JavaValue CallStatic(const std::string& method, const JavaArgs& args) override;

    // Registers the simulator as every class it answers for; nothing when it is switched off.
    static std::shared_ptr<AdSimulator> Install(AdSimulatorSettings settings);

    double LifetimeValue() const { return _ltv; }
    // The card on screen: "interstitial", "rewarded", "appopen", "consent" or empty.
    const std::string& OpenCard() const { return _card.kind; }
    bool BannerVisible() const;

    // Called by the helper objects and the card's frame tick.
    JavaValue AppOpenCall(const std::string& method);
    void Tick();
    void BackToGame(std::int64_t delayMs);
    void Record(nlohmann::json line);

private:
    struct Unit {
        std::string format;
        bool loaded = false;
        std::size_t loads = 0;
    };
    struct Card {
        std::string kind, id;
        engine::Handle<engine::Object> root;
        double left = 0;
        bool rewarded = false;
    };

    void Later(double seconds, std::function<void(AdSimulator&)> step);
    void Send(const std::string& receiver, const std::string& method, nlohmann::json text);
    void Callback(nlohmann::json text) { Send("QySdkCallbacks", "OnQyCallback", std::move(text)); }
    void Load(const std::string& id, const char* format, const char* loadedType, const char* failedType);
    bool Ready(const std::string& id) const;
    void ShowFullScreen(const std::string& kind, const std::string& id, const std::string& placement);
    void CloseCard();
    void Impression(const std::string& id);
    bool Subject() const;
    void OpenConsentCard();
    void Answer(bool consent);
    void ShowBanner(const std::string& id);
    engine::Object* Layer();
    void LoadState();
    void SaveState();

    AdSimulatorSettings _settings;
    std::map<std::string, Unit> _units;
    bool _initialized = false;
    int _platform = 0;
    double _ltv = 0;
    std::optional<bool> _consent;
    nlohmann::json _tokens = nlohmann::json::object();
    Card _card;
    engine::Handle<engine::Object> _layer, _banner;
};

}  // namespace platform
