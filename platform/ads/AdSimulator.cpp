/*
 * Plays the part of the mobile ad plugin on the desktop, with test cards in place of real ads.
 * Install registers objects under the plugin's Java class names; the game's calls then arrive in
 * CallStatic or AppOpenCall, are logged, and are answered through delayed steps and callback
 * events. The unit table remembers what is loaded, and a single card record describes the
 * full-screen or consent card that is open, so a second one is refused until it closes. Ad revenue
 * and the consent answer are kept in a state file between runs.
 */
#include "platform/ads/AdSimulator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace platform {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {
// Above every layer of the game, the input blocker included.
constexpr int CardOrder = 25000 * 1000;

// Install registers its objects under exactly these names, so they must match what the game looks
// up. The dollar sign is Java's notation for a nested class.
const char* const PluginClass = "com.qysdk.qyforvantor.QyVantorPlugin";
const char* const BuilderClass = "com.adsdk.android.ads.QyAdjustTokens$Builder";
const char* const BundleClass = "android.os.Bundle";
const char* const BackToGameClass = "com.adsdk.workaround.backtogame.Plugin";
const char* const AppOpenClass = "com.mopub.mobileads.MyApplication";

// The consent rules apply to players in the European Economic Area and the United Kingdom.
bool ConsentCountry(const std::string& country) {
    // The comparison is exact, so the country has to arrive as two upper-case letters; an empty
    // country counts as outside the list.
    static const char* codes[] = {"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE",
                                  "GR", "HU", "IE", "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT",
                                  "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO", "GB", "CH"};
    return std::any_of(std::begin(codes), std::end(codes), [&](const char* c) { return country == c; });
}

// A missing argument reads as an empty string, which lets the calls below go without their own
// length checks.
std::string Arg(const JavaArgs& args, std::size_t i) {
    return i < args.size() ? JavaString(args[i]) : std::string();
}

// Makes an argument loggable. Scalars and strings keep their value, while objects and byte arrays
// become short placeholders, so the log shows that one was passed without its content.
json ToJson(const JavaValue& v) {
    return std::visit(
        [](const auto& x) -> json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, JavaNull>)
                return nullptr;
            else if constexpr (std::is_same_v<T, std::shared_ptr<JavaObject>>)
                return "<object>";
            else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>)
                return "<bytes>";
            else
                return x;
        },
        v);
}

// The token builder: each call sets one token and answers the builder; build answers it too.
class TokenBuilder : public JavaObject, public std::enable_shared_from_this<TokenBuilder> {
public:
    // The method's name serves as the key under which Impression later looks up its token.
    // Answering the builder itself allows chained calls, and shared_from_this requires that the
    // object be owned by a shared pointer, as HelperClass::New provides.
    JavaValue Call(const std::string& method, const JavaArgs& args) override {
        if (method != "build") tokens[method] = args.empty() ? json(nullptr) : ToJson(args[0]);
        return std::static_pointer_cast<JavaObject>(shared_from_this());
    }
    json tokens = json::object();
};

// Collects event parameters for trackEvent. A call such as putInt("level", 7) stores 7 under
// "level"; a later put with the same key replaces it, and other methods are ignored.
class Bundle : public JavaObject {
public:
    JavaValue Call(const std::string& method, const JavaArgs& args) override {
        if (method.starts_with("put") && args.size() == 2) values[Arg(args, 0)] = ToJson(args[1]);
        return {};
    }
    json values = json::object();
};

// One class serves three Java classes, told apart by `_kind`: two of them exist to create a
// builder or a bundle, the third to take the static backToGame call. The simulator is held weakly,
// so these registrations do not extend its life.
class HelperClass : public JavaClass {
public:
    HelperClass(std::weak_ptr<AdSimulator> sim, std::string kind)
        : _sim(std::move(sim)), _kind(std::move(kind)) {}
    JavaValue CallStatic(const std::string& method, const JavaArgs& args) override {
        auto sim = _sim.lock();
        // The delay must arrive as a 64-bit integer, Java's long; a call with another argument
        // type does nothing.
        if (sim && _kind == "backtogame" && method == "backToGame" && !args.empty() &&
            std::holds_alternative<std::int64_t>(args[0]))
            sim->BackToGame(std::get<std::int64_t>(args[0]));
        return {};
    }
    std::shared_ptr<JavaObject> New(const JavaArgs&) override {
        if (_kind == "builder") return std::make_shared<TokenBuilder>();
        if (_kind == "bundle") return std::make_shared<Bundle>();
        return nullptr;
    }

private:
    std::weak_ptr<AdSimulator> _sim;
    std::string _kind;
};

// Counts the card down each frame; it lives on the simulator's layer, so it ends with the scene.
class Ticker : public engine::Component {
public:
    std::weak_ptr<AdSimulator> sim;

protected:
    void Update() override {
        if (auto s = sim.lock()) s->Tick();
    }
};

// Forwards the app-open calls to the simulator, and answers with an empty value once the simulator
// is gone.
class AppOpenManager : public JavaObject {
public:
    explicit AppOpenManager(std::weak_ptr<AdSimulator> sim) : _sim(std::move(sim)) {}
    JavaValue Call(const std::string& method, const JavaArgs&) override {
        auto sim = _sim.lock();
        return sim ? sim->AppOpenCall(method) : JavaValue{};
    }

private:
    std::weak_ptr<AdSimulator> _sim;
};

// Creates a coloured rectangle. With both offsets at zero it fills exactly the span between the
// two anchors, given as fractions of the parent: {0, 0} to {1, 1} covers it whole.
engine::Object* Child(engine::Object* parent, const char* name, engine::Color color, engine::Vector2 min,
                      engine::Vector2 max) {
    auto* obj = engine::World::Current().CreateObject(name, parent);
    auto& rt = obj->Transform();
    rt.anchorMin = min;
    rt.anchorMax = max;
    rt.SetOffsetMin({0, 0});
    rt.SetOffsetMax({0, 0});
    obj->AddComponent<engine::Image>()->SetColor(color);
    return obj;
}

engine::Text* Label(engine::Object* parent, const std::string& text, int size) {
    auto* obj = engine::World::Current().CreateObject("Text", parent);
    auto& rt = obj->Transform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.SetOffsetMin({0, 0});
    rt.SetOffsetMax({0, 0});
    auto* label = obj->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(engine::Color::White());
    // The text must not catch the pointer, or it would stand in the way of the button it labels.
    label->SetRaycastTarget(false);
    return label;
}

// The plugin's art from data/sprites, drawn untinted; without the file the plain colour stays, so a card
// is never left invisible.
void Dress(engine::Object* obj, const char* sprite, bool sliced) {
    auto art = engine::Resources::LoadSprite(sprite);
    if (!art) return;
    auto* image = obj->GetComponent<engine::Image>();
    image->SetSprite(std::move(art));
    image->SetColor(engine::Color::White());
    // Slicing keeps the borders of the art undistorted when the image is stretched to a larger
    // rectangle.
    if (sliced) image->SetType(engine::Image::Type::Sliced);
}

engine::Button* ButtonOn(engine::Object* parent, const char* name, const std::string& text,
                         engine::Color color, engine::Vector2 min, engine::Vector2 max) {
    auto* obj = Child(parent, name, color, min, max);
    Label(obj, text, 40);
    return obj->AddComponent<engine::Button>();
}
}  // namespace

// Reads the settings leniently: a missing key or a value of the wrong type leaves the default in
// place, so a mistake in the file costs one setting and not the simulator.
AdSimulatorSettings AdSimulatorSettings::FromJson(const json& section) {
    AdSimulatorSettings s;
    auto number = [&](const char* key, auto& field) {
        auto it = section.find(key);
        if (it == section.end()) return;
        if (it->is_number())
            field = it->get<std::decay_t<decltype(field)>>();
        else
            engine::Logger::Warn(std::string("AdPlugin: ") + key + " is not a number");
    };
    if (auto it = section.find("Enabled"); it != section.end() && it->is_boolean())
        s.enabled = it->get<bool>();
    number("InitSeconds", s.initSeconds);
    number("LoadSeconds", s.loadSeconds);
    number("CountdownSeconds", s.countdownSeconds);
    number("RevenuePerImpression", s.revenuePerImpression);
    number("BannerHeight", s.bannerHeight);
    if (auto it = section.find("Gdpr"); it != section.end()) {
        std::string g = it->is_string() ? it->get<std::string>() : "";
        // The choice is written as text. A bare JSON true is no string, so it ends in the warning
        // and the default stays.
        if (g == "locale" || g == "true" || g == "false")
            s.gdpr = g;
        else
            engine::Logger::Warn("AdPlugin: Gdpr must be \"locale\", \"true\" or \"false\"");
    }
    if (auto it = section.find("Script"); it != section.end() && it->is_object()) {
        for (auto& [format, steps] : it->items()) {
            std::vector<std::string> list;
            // A value that is no array yields an empty list, which Load treats like no script.
            // Unknown steps are dropped and the rest move up: "ok", "bad", "fail" becomes "ok",
            // "fail".
            for (auto& step : steps.is_array() ? steps : json::array()) {
                std::string v = step.is_string() ? step.get<std::string>() : "";
                if (v == "ok" || v == "fail" || v == "timeout")
                    list.push_back(v);
                else
                    engine::Logger::Warn("AdPlugin: a script step of " + format +
                                         " is not ok, fail or timeout");
            }
            s.script[format] = list;
        }
    }
    return s;
}

AdSimulator::AdSimulator(AdSimulatorSettings settings) : _settings(std::move(settings)) {
    for (auto& [id, format] : _settings.units) _units[id].format = format;
    LoadState();
}

AdSimulator::~AdSimulator() = default;

// Returns null and registers nothing when the simulator is disabled. It must be created through a
// shared pointer, because the delayed steps and the listeners take weak pointers from it.
std::shared_ptr<AdSimulator> AdSimulator::Install(AdSimulatorSettings settings) {
    if (!settings.enabled) return nullptr;
    auto sim = std::make_shared<AdSimulator>(std::move(settings));
    JavaRuntime::SetClass(PluginClass, sim);
    JavaRuntime::SetClass(BuilderClass, std::make_shared<HelperClass>(sim, "builder"));
    JavaRuntime::SetClass(BundleClass, std::make_shared<HelperClass>(sim, "bundle"));
    JavaRuntime::SetClass(BackToGameClass, std::make_shared<HelperClass>(sim, "backtogame"));
    JavaRuntime::SetStaticField(AppOpenClass, "appOpenManager", std::make_shared<AppOpenManager>(sim));
    // The app-open calls carry no ad unit id, so this fixed unit is added here for AppOpenCall to
    // use.
    sim->_units["appopen"].format = "appopen";
    return sim;
}

// Runs a step after a delay in unscaled time, so a game that pauses by time scale still gets its
// answers. The weak pointer turns the step into nothing if the simulator has gone by then.
void AdSimulator::Later(double seconds, std::function<void(AdSimulator&)> step) {
    std::weak_ptr<AdSimulator> weak = weak_from_this();
    engine::World::Current().GetScheduler().Delay(seconds, engine::TimeKind::Unscaled,
                                                  [weak, step = std::move(step)] {
                                                      if (auto s = weak.lock()) step(*s);
                                                  },
                                                  {});
}

// A JSON string is sent as its bare text, because dump would wrap it in quotes; other values are
// sent as JSON text.
void AdSimulator::Send(const std::string& receiver, const std::string& method, json text) {
    // Posted: the answer reaches the game in a later frame, never inside the call.
    engine::World::Current().SendMessage(receiver, method,
                                         text.is_string() ? text.get<std::string>() : text.dump());
}

// Appends one JSON value per line, so the log can be read line by line. Without a data folder
// nothing is logged.
void AdSimulator::Record(json line) {
    if (_settings.dataFolder.empty()) return;
    std::error_code ec;
    fs::create_directories(_settings.dataFolder, ec);
    std::ofstream out(fs::path(_settings.dataFolder) / LogFile, std::ios::app);
    out << line.dump() << '\n';
}

// Values of the wrong type are skipped. A null consent leaves the optional empty, which means that
// the player has not answered yet and differs from a stored refusal.
void AdSimulator::LoadState() {
    if (_settings.dataFolder.empty()) return;
    std::ifstream in(fs::path(_settings.dataFolder) / StateFile);
    if (!in) return;
    json state = json::parse(in, nullptr, false);
    if (!state.is_object()) {
        engine::Logger::Warn("AdSimulator: the state file does not read; starting afresh");
        return;
    }
    if (auto it = state.find("ltv"); it != state.end() && it->is_number()) _ltv = it->get<double>();
    if (auto it = state.find("consent"); it != state.end() && it->is_boolean()) _consent = it->get<bool>();
}

void AdSimulator::SaveState() {
    if (_settings.dataFolder.empty()) return;
    json state = {{"ltv", _ltv}, {"consent", _consent ? json(*_consent) : json(nullptr)}};
    std::error_code ec;
    fs::create_directories(_settings.dataFolder, ec);
    fs::path file = fs::path(_settings.dataFolder) / StateFile;
    // The new state goes to a temporary file that then takes the old one's place, so an
    // interrupted write leaves the previous state file as it was.
    fs::path temp = file;
    temp += ".tmp";
    {
        // The inner block closes the stream, and so flushes it, before the rename below.
        std::ofstream out(temp, std::ios::trunc);
        out << state.dump() << '\n';
    }
    fs::rename(temp, file, ec);
}

// The settings can force the answer either way; otherwise the country of the default locale
// decides.
bool AdSimulator::Subject() const {
    if (_settings.gdpr == "true") return true;
    if (_settings.gdpr == "false") return false;
    return ConsentCountry(JavaRuntime::GetDefaultLocaleCountry());
}

bool AdSimulator::Ready(const std::string& id) const {
    auto it = _units.find(id);
    return it != _units.end() && it->second.loaded;
}

// Simulates one load. The outcome comes from the format's script, and the events arrive after the
// load delay. The event names may be null, as for the app-open ad, which loads without telling the
// game.
void AdSimulator::Load(const std::string& id, const char* format, const char* loadedType,
                       const char* failedType) {
    auto it = _units.find(id);
    // An id loaded under the wrong format fails just as an unknown one does, and after the same
    // delay, so the caller does not get its answer inside the call.
    if (it == _units.end() || it->second.format != format) {
        Later(_settings.loadSeconds, [id, failedType](AdSimulator& s) {
            s.Callback({{"type", failedType}, {"ad_id", id}, {"error", "unknown ad unit"}});
        });
        return;
    }
    Unit& unit = it->second;
    std::string step = "ok";
    if (auto sc = _settings.script.find(format); sc != _settings.script.end() && !sc->second.empty())
        step = sc->second[std::min(unit.loads, sc->second.size() - 1)];
    ++unit.loads;
    // The load has been counted, so the next one moves on in the script, but no event follows: the
    // game sees a request that is not answered.
    if (step == "timeout") return;
    Later(_settings.loadSeconds, [id, step, loadedType, failedType](AdSimulator& s) {
        if (step == "ok") {
            s._units[id].loaded = true;
            if (loadedType) s.Callback({{"type", loadedType}, {"ad_id", id}});
        } else if (failedType) {
            s.Callback({{"type", failedType}, {"ad_id", id}, {"error", "no fill"}});
        }
    });
}

// Dispatches the plugin's static methods by name. The call is logged before anything else, so
// methods without a branch leave a trace as well; they answer with an empty value.
JavaValue AdSimulator::CallStatic(const std::string& method, const JavaArgs& args) {
    json logged = json::array();
    for (const auto& a : args) logged.push_back(ToJson(a));
    Record({{"call", method}, {"args", logged}});

    if (method == "initializeSdkWithMediation" || method == "initializeSdk") {
        _platform = args.empty() ? 0 : JavaInt(args[0]);
        // The flag is set together with the event, so isSdkInitialized answers false until the
        // delay has passed.
        Later(_settings.initSeconds, [](AdSimulator& s) {
            s._initialized = true;
            s.Callback({{"type", "OnSdkInitializedCallback"}});
        });
        return {};
    }
    if (method == "isSdkInitialized") return _initialized;
    if (method == "getSdkVersion") return std::string("desktop-simulator-1");
    if (method == "getPlatform") return _platform;
    if (method == "setDefaultMediationPlatform" || method == "switchMediationPlatform") {
        _platform = args.empty() ? 0 : JavaInt(args[0]);
        return {};
    }
    if (method == "getRcBool" || method == "getRcInt" || method == "getRcDouble" || method == "getRcString") {
        std::optional<std::string> value = _settings.remote ? _settings.remote(Arg(args, 0)) : std::nullopt;
        JavaValue fallback = args.size() > 1 ? args[1] : JavaValue{};
        // An empty remote value counts as missing, and the caller's own default is returned
        // instead.
        if (!value || value->empty()) return fallback;
        try {
            // Text other than these three spellings gives false, not the fallback: "yes" is false
            // even when the default is true.
            if (method == "getRcBool") return *value == "true" || *value == "True" || *value == "1";
            // stoi and stod throw on text that does not start with a number or is out of range,
            // which leads to the fallback; "12x" still reads as 12.
            if (method == "getRcInt") return static_cast<std::int32_t>(std::stoi(*value));
            if (method == "getRcDouble") return std::stod(*value);
            return *value;
        } catch (const std::exception&) {
            return fallback;
        }
    }
    if (method == "loadBanner") {
        Load(Arg(args, 0), "banner", "OnBannerLoadedCallback", "OnBannerLoadFailedCallback");
        return {};
    }
    if (method == "loadInterstitial") {
        Load(Arg(args, 0), "interstitial", "OnInterstitialLoadedCallback",
             "OnInterstitialLoadFailedCallback");
        return {};
    }
    if (method == "loadRv") {
        Load(Arg(args, 0), "rewarded", "OnRvLoadedCallback", "OnRvLoadFailedCallback");
        return {};
    }
    if (method == "loadMRec") {
        Load(Arg(args, 0), "mrec", "OnMRecLoadedCallback", "OnMRecLoadFailedCallback");
        return {};
    }
    if (method == "isInterstitialReady" || method == "isRvReady" || method == "isBannerReady" ||
        method == "isMRecReady")
        return Ready(Arg(args, 0));
    if (method == "showInterstitial") {
        ShowFullScreen("interstitial", Arg(args, 0), Arg(args, 1));
        return {};
    }
    if (method == "showRv") {
        ShowFullScreen("rewarded", Arg(args, 0), Arg(args, 1));
        return {};
    }
    if (method == "showBanner") {
        ShowBanner(Arg(args, 0));
        return {};
    }
    if (method == "hideBanner" || method == "destroyBanner") {
        // The strip is only switched off, so ShowBanner can bring the same object back. Hiding
        // leaves the unit loaded, whereas destroying demands a new load before the next show.
        if (auto* b = _banner.Get()) b->SetActive(false);
        if (method == "destroyBanner") _units[Arg(args, 0)].loaded = false;
        return {};
    }
    if (method == "destroyInterstitial" || method == "destroyRv" || method == "destroyMRec") {
        // A lookup with find leaves the table alone when the id is unknown; indexing would add a
        // unit without a format.
        if (auto it = _units.find(Arg(args, 0)); it != _units.end()) it->second.loaded = false;
        return {};
    }
    if (method == "setAdjustTokens") {
        if (!args.empty() && std::holds_alternative<std::shared_ptr<JavaObject>>(args[0]))
            if (auto* b = dynamic_cast<TokenBuilder*>(std::get<std::shared_ptr<JavaObject>>(args[0]).get()))
                _tokens = b->tokens;
        return {};
    }
    if (method == "trackEvent") {
        json params = nullptr;
        if (args.size() > 1 && std::holds_alternative<std::shared_ptr<JavaObject>>(args[1]))
            if (auto* b = dynamic_cast<Bundle*>(std::get<std::shared_ptr<JavaObject>>(args[1]).get()))
                params = b->values;
        // This second line, next to the logged call, carries the parameters, which the call's own
        // line shows only as a placeholder.
        Record({{"event", Arg(args, 0)}, {"params", params}});
        return {};
    }
    if (method == "getLtAdValue") return _ltv;
    if (method == "getFrequencyOfEvent") return std::int32_t{0};
    if (method == "initConsentManager") {
        Later(0.2, [](AdSimulator& s) {
            s.Callback({{"type", "OnConsentCheckResult"}, {"isSubjectToGDPR", s.Subject()}});
        });
        return {};
    }
    if (method == "isSubjectToGDPR") return Subject();
    if (method == "showConsentDialog") {
        bool force = !args.empty() && JavaBool(args[0]);
        // The optional is tested for being filled, not for its value, so a refusal also counts as
        // an answer and is asked again only by force. The result tells the caller whether a dialog
        // was opened.
        if (!Subject() || (!force && _consent) || !_card.kind.empty()) return false;
        OpenConsentCard();
        return true;
    }
    if (method == "setHasUserConsent") {
        _consent = !args.empty() && JavaBool(args[0]);
        SaveState();
        return {};
    }
    // Everything else (debugging, user facts, reporting) is only recorded.
    return {};
}

// Handles the app-open manager's methods against the fixed "appopen" unit, which holds one ad at a
// time: a fetch while one is ready does nothing.
JavaValue AdSimulator::AppOpenCall(const std::string& method) {
    Record({{"call", "appOpenManager." + method}, {"args", json::array()}});
    if (method == "fetchAd") {
        if (!Ready("appopen")) Load("appopen", "appopen", nullptr, nullptr);
        return {};
    }
    if (method == "isAdAvailable") return Ready("appopen");
    // Readiness and a free screen are checked here first, because ShowFullScreen refuses an
    // app-open ad without any event, and the show event must not be sent for an ad that did not
    // appear.
    if (method == "showAdIfAvailable" && Ready("appopen") && _card.kind.empty()) {
        ShowFullScreen("appopen", "appopen", "");
        Send("BrynManager", "EmitGoogleOpenAdsShowEvent", std::string("appopen"));
    }
    return {};
}

// Returns the object that carries the banner and the cards, and builds it when the handle holds
// none. It gets its own canvas for the sorting order and its own raycaster for the clicks.
engine::Object* AdSimulator::Layer() {
    if (auto* l = _layer.Get()) return l;
    auto& world = engine::World::Current();
    engine::Object* root = world.FindByName("UIRoot");
    auto* layer = world.CreateObject("AdSimulator", root);
    // Without a UI root the layer has no parent, so it is marked to survive scene changes.
    if (!root) world.DontDestroyOnLoad(layer);
    auto& rt = layer->Transform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.SetOffsetMin({0, 0});
    rt.SetOffsetMax({0, 0});
    auto* canvas = layer->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(CardOrder);
    layer->AddComponent<engine::GraphicRaycaster>();
    // The ticker drives the countdown through Tick. It holds the simulator weakly, so the scene
    // object does not keep it alive.
    layer->AddComponent<Ticker>()->sim = weak_from_this();
    _layer.Reset(layer);
    return layer;
}

// Shows the strip for a loaded unit and does nothing otherwise. The unit stays loaded afterwards,
// unlike a full-screen ad, which is used up by its showing.
void AdSimulator::ShowBanner(const std::string& id) {
    if (!Ready(id)) return;
    if (!_banner) {
        auto* strip = Child(Layer(), "AdSimBanner", {0.15f, 0.35f, 0.6f, 1}, {0, 0}, {1, 0});
        // The anchors span the full width but no height at the bottom edge; this offset raises the
        // top edge by the banner's height.
        strip->Transform().SetOffsetMax({0, _settings.bannerHeight});
        Dress(strip, "adsim_banner", true);
        Label(strip, "Test ad", 48);
        auto* button = strip->AddComponent<engine::Button>();
        std::weak_ptr<AdSimulator> weak = weak_from_this();
        button->onClick.AddListener([weak, id] {
            if (auto s = weak.lock()) s->Callback({{"type", "OnBannerClickedCallback"}, {"ad_id", id}});
        });
        _banner.Reset(strip);
    }
    _banner->SetActive(true);
}

bool AdSimulator::BannerVisible() const {
    auto* b = _banner.Get();
    return b && b->ActiveSelf();
}

// Opens a test card for an interstitial, rewarded or app-open ad. Tick then runs the countdown
// where there is one, and CloseCard ends it from the close button or from BackToGame.
void AdSimulator::ShowFullScreen(const std::string& kind, const std::string& id,
                                 const std::string& placement) {
    const char* prefix = kind == "rewarded" ? "OnRv" : "OnInterstitial";
    if (!Ready(id) || !_card.kind.empty()) {
        // The refusal is reported after a short delay, also when the unit is loaded but another
        // card is open. An app-open ad is refused without an event.
        if (kind != "appopen")
            Later(0.1, [id, prefix](AdSimulator& s) {
                s.Callback({{"type", std::string(prefix) + "DisplayFailedCallback"},
                            {"ad_id", id},
                            {"error", "not ready"}});
            });
        return;
    }
    // One load pays for one showing; the game has to load again before the next.
    _units[id].loaded = false;
    auto* card = Child(Layer(), "AdSimCard", {0.08f, 0.08f, 0.12f, 0.96f}, {0, 0}, {1, 1});
    auto* body = ButtonOn(card, "AdSimBody", "Test ad\n" + (placement.empty() ? kind : placement),
                          {0.2f, 0.25f, 0.45f, 1}, {0.1f, 0.3f}, {0.9f, 0.8f});
    Dress(body->GetObject(), "adsim_card", true);
    auto* countdown = Label(card, "", 44);
    countdown->GetObject()->SetName("AdSimCountdown");
    countdown->GetObject()->Transform().anchorMin = {0.1f, 0.82f};
    countdown->GetObject()->Transform().anchorMax = {0.9f, 0.9f};
    // A round close button of a fixed size at the card's upper right, clear of the countdown.
    auto* close = Child(card, "AdSimClose", {0.6f, 0.15f, 0.15f, 1}, {0.9f, 0.9f}, {0.9f, 0.9f})
                      ->AddComponent<engine::Button>();
    // Both anchors sit on the same point, so the offsets alone set the size: from -60 to 60 makes
    // a square of 120 units around it.
    close->GetObject()->Transform().SetOffsetMin({-60, -60});
    close->GetObject()->Transform().SetOffsetMax({60, 60});
    Dress(close->GetObject(), "adsim_close", false);
    // An app-open card can be closed at once, as Tick runs no countdown for it; for the other
    // kinds the button stays hidden until the countdown ends.
    close->GetObject()->SetActive(kind == "appopen");
    std::weak_ptr<AdSimulator> weak = weak_from_this();
    // The listeners hold the simulator weakly and copy what they need, since a click can come long
    // after this method has returned.
    body->onClick.AddListener([weak, id, prefix, kind] {
        auto s = weak.lock();
        if (s && kind != "appopen")
            s->Callback({{"type", std::string(prefix) + "ClickedCallback"}, {"ad_id", id}});
    });
    close->onClick.AddListener([weak] {
        if (auto s = weak.lock()) s->CloseCard();
    });
    // The card is recorded before the events below go out, so from here on another show request is
    // refused.
    _card = Card{kind, id, card, _settings.countdownSeconds, false};
    Impression(id);
    // As on a phone, the ad's activity takes the focus from the game.
    engine::World::Current().Post([] { engine::World::Current().NotifyFocus(false); });
    if (kind != "appopen") {
        Callback({{"type", std::string(prefix) + "DisplayedCallback"}, {"ad_id", id}});
        Callback({{"type", std::string(prefix) + "OpenedCallback"}, {"ad_id", id}});
    }
}

// Books one showing. The total is raised and saved first, so the second log line already includes
// this ad: with 0.05 earned so far and 0.01 per showing, the lines carry 0.01 and 0.06. A token
// that was not set is logged as null.
void AdSimulator::Impression(const std::string& id) {
    _ltv += _settings.revenuePerImpression;
    SaveState();
    json token = _tokens.contains("tokenOfAdImpressionRevenue") ? _tokens["tokenOfAdImpressionRevenue"]
                                                                : json(nullptr);
    Record({{"revenue",
             {{"name", "Ad_Impression_Revenue"},
              {"token", token},
              {"amount", _settings.revenuePerImpression},
              {"unit", id}}}});
    json total =
        _tokens.contains("tokenOfTotalAdsRevenue001") ? _tokens["tokenOfTotalAdsRevenue001"] : json(nullptr);
    Record({{"revenue", {{"name", "Total_Ads_Revenue_001"}, {"token", total}, {"amount", _ltv}}}});
}

void AdSimulator::Tick() {
    // Consent and app-open cards have no countdown, and an empty kind means that no card is open.
    if (_card.kind.empty() || _card.kind == "consent" || _card.kind == "appopen") return;
    auto* card = _card.root.Get();
    if (!card) return;
    if (_card.left > 0) {
        // Unscaled time lets the countdown run on while the game has its time scale at zero.
        _card.left -= engine::World::Current().Time().unscaledDeltaTime;
        if (_card.left <= 0) {
            // Left at exactly zero, the outer test fails in later frames, so the reward is granted
            // once per card.
            _card.left = 0;
            if (_card.kind == "rewarded") {
                _card.rewarded = true;
                Callback({{"type", "OnRvRewardedCallback"},
                          {"ad_id", _card.id},
                          {"reward_label", "reward"},
                          {"reward_amount", 1}});
            }
            if (auto* close = card->Find("AdSimClose")) close->SetActive(true);
        }
    }
    // Adding 0.999 before the cut rounds up: 4.2 seconds left shows 5, exactly 3 shows 3, and 0.3
    // shows 1. At zero the text is emptied.
    if (auto* label = card->Find("AdSimCountdown"))
        if (auto* text = label->GetComponent<engine::Text>())
            text->SetText(_card.left > 0 ? std::to_string(static_cast<int>(_card.left + 0.999))
                                         : std::string());
}

// Closes whichever card is open and does nothing without one, so a click and a delayed BackToGame
// may both arrive.
void AdSimulator::CloseCard() {
    if (_card.kind.empty()) return;
    Card card = std::move(_card);
    // The record is cleared before the events go out, so the screen counts as free by the time the
    // game reacts to the closing. The explicit reset is needed because a moved-from string need
    // not be empty.
    _card = Card{};
    if (auto* root = card.root.Get()) engine::World::Current().Destroy(root);
    // A consent card took no focus and is no ad, so neither event applies; Answer sends its
    // dismissal.
    if (card.kind == "consent") return;
    // The game has the focus back before it hears that the ad closed.
    engine::World::Current().Post([] { engine::World::Current().NotifyFocus(true); });
    if (card.kind == "appopen") {
        Send("BrynManager", "EmitGoogleOpenAdsDismissEvent", std::string("appopen"));
        return;
    }
    const char* prefix = card.kind == "rewarded" ? "OnRv" : "OnInterstitial";
    Callback({{"type", std::string(prefix) + "ClosedCallback"}, {"ad_id", card.id}});
}

// Java gives milliseconds, the scheduler takes seconds: 1500 becomes 1.5. Negative delays count as
// zero.
void AdSimulator::BackToGame(std::int64_t delayMs) {
    Later(static_cast<double>(std::max<std::int64_t>(delayMs, 0)) / 1000.0,
          [](AdSimulator& s) { s.CloseCard(); });
}

void AdSimulator::OpenConsentCard() {
    auto* card = Child(Layer(), "AdSimConsent", {0.1f, 0.1f, 0.14f, 0.96f}, {0, 0}, {1, 1});
    auto* panel = Child(card, "AdSimPanel", {0.2f, 0.25f, 0.45f, 1}, {0.05f, 0.15f}, {0.95f, 0.85f});
    // The panel is only a background, so it must not catch clicks.
    panel->GetComponent<engine::Image>()->SetRaycastTarget(false);
    Dress(panel, "adsim_card", true);
    auto* text =
        Label(card, "Test ad consent\nMay our partners use your data to show you personalised ads?", 40);
    text->GetObject()->Transform().anchorMin = {0.1f, 0.45f};
    text->GetObject()->Transform().anchorMax = {0.9f, 0.8f};
    auto* accept =
        ButtonOn(card, "AdSimAccept", "Accept", {0.15f, 0.5f, 0.25f, 1}, {0.1f, 0.2f}, {0.45f, 0.3f});
    auto* decline =
        ButtonOn(card, "AdSimDecline", "Decline", {0.45f, 0.45f, 0.45f, 1}, {0.55f, 0.2f}, {0.9f, 0.3f});
    Dress(accept->GetObject(), "btn_green", true);
    Dress(decline->GetObject(), "btn_purple", true);
    std::weak_ptr<AdSimulator> weak = weak_from_this();
    accept->onClick.AddListener([weak] {
        if (auto s = weak.lock()) s->Answer(true);
    });
    decline->onClick.AddListener([weak] {
        if (auto s = weak.lock()) s->Answer(false);
    });
    // The kind "consent" makes Tick skip this card and CloseCard leave out the ad events; it needs
    // no unit id and no time left.
    _card = Card{"consent", "", card, 0, false};
}

// The answer is stored and the card closed before the dismiss event, so a listener that reacts by
// asking for the dialog again meets the new state.
void AdSimulator::Answer(bool consent) {
    _consent = consent;
    SaveState();
    Record({{"consent", consent}});
    CloseCard();
    Callback({{"type", "OnConsentDialogDismiss"}});
}

}  // namespace platform
