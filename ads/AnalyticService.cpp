#include "ads/AnalyticService.h"

#include <charconv>
#include <regex>

#include "ads/FirebaseService.h"
#include "core/BrynLog.h"
#include "core/GameConfig.h"
#include "core/Loom.h"
#include "core/MobileService.h"
#include "core/Settings.h"
#include "core/StatusUtil.h"
#include "core/TemplateService.h"
#include "core/TestManager.h"
#include "core/TimeTool.h"
#include "engine/core/Format.h"
#include "online/NetInfoService.h"
#include "platform/analytics/Analytics.h"

using Qarn_Analytics::AnalyticUtil;
namespace pa = platform::analytics;

namespace {
bool Production() {
    auto* test = TestManager::Instance();
    return test ? test->Product : QUILBEX_PRODUCT;
}

// A float goes by its shortest decimal text, so 0.1f arrives as 0.1 and not as 0.10000000149.
double FloatAsDouble(float f) {
    std::string text = engine::Format("{0}", f);
    double d = f;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

std::optional<double> ParseDouble(const std::string& text) {
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return d;
}
}  // namespace

void AnalyticConfig::ApplySettings(const nlohmann::json& section) {
    auto read = [&](const char* key, std::string& out, const char* form) {
        out.clear();
        auto it = section.find(key);
        if (it != section.end() && it->is_string() &&
            std::regex_match(it->get<std::string>(), std::regex(form)))
            out = it->get<std::string>();
        else
            BrynLog::StaticLog("AnalyticConfig", "setting {0} missing or not of its form", key);
    };
    read("AdjustId", AdjustId, "[a-z]{12}");
    read("ReportUrl", ReportUrl, "https?://.+");
}

AnalyticService::~AnalyticService() {
    AnalyticUtil::AdjustGetGoogleAdIdCallback.Remove(_adIdSubscription);
    AnalyticUtil::AdjustAttributionChangedCallback.Remove(_attributionSubscription);
}

void AnalyticService::InitSDK() {
    if (_started) return;
    _started = true;
    FirebaseService::Instance().InitSDK();
    if (!_adIdSubscription) {
        _adIdSubscription = AnalyticUtil::AdjustGetGoogleAdIdCallback.Add(
            [](const std::string& id) { MobileService::Instance().GoogleAdId = id; });
        _attributionSubscription = AnalyticUtil::AdjustAttributionChangedCallback.Add(
            [](const AnalyticUtil::Attribution& map) { AnalyticService::Instance().ReportAttribution(map); });
    }
    AnalyticConfig::ApplySettings(Settings::Section("AnalyticConfig"));
    auto services = pa::Services::Current();

    AnalyticUtil::InitAdjustSDK(AnalyticConfig::AdjustId, Production());
    if (services.adjust) _adjust.Open();

    if (Production()) {
        allAnalyticItemDic.Clear();
    } else {
        auto stored = ChecklistFromJson(StatusUtil::AnalyticsDicStr());
        allAnalyticItemDic = stored ? std::move(*stored) : GAnalyticKey::AllKeyDic();
    }

    if (services.facebook && !_facebookInitialising) {
        _facebookInitialising = true;
        services.facebook->Init([] {
            BrynLog::StaticLog("Facebook", "Init Succeed");
            if (auto fb = pa::Services::Current().facebook) fb->ActivateApp();
            AnalyticService::Instance()._facebook.Open();
        });
    }

    if (services.engine) _engine.Open();
    if (services.thinking) {
        services.thinking->StartThinkingAnalytics(GameConfig::TA_APPID, GameConfig::TA_SERVER);
        services.thinking->EnableAutoTrack();
        _thinking.Open();
        BrynLog::StaticLog("TA Init", "Complete");
    }
}

void AnalyticService::LogEvent(const std::string& eventName, const std::string& key, ParamValue value) {
    ParamMap map;
    map.Add(key, std::move(value));
    LogEvent(eventName, map);
}

void AnalyticService::LogEvent(const std::string& eventName, const std::string& key1, ParamValue value1,
                               const std::string& key2, ParamValue value2) {
    ParamMap map;
    map.Add(key1, std::move(value1));
    map.Add(key2, std::move(value2));
    LogEvent(eventName, map);
}

void AnalyticService::MarkLogged(const std::string& eventName) {
    if (auto* item = allAnalyticItemDic.Find(eventName))
        item->Logged = true;
    else
        BrynLog::StaticLog("Log", "Cannot find event name:{0}", eventName);
}

void AnalyticService::LogEvent(const std::string& eventName, const ParamMap& eventDic, bool adjustRevenue) {
    if (eventName.empty()) return;
    BrynLog::StaticLog("Log", "LogEvent:{0}", eventName);
    if (!Production()) MarkLogged(eventName);
    auto services = pa::Services::Current();
    auto json = ToJson(eventDic);

    if (std::string token = AdjustToken(eventName); !token.empty()) {
        pa::AdjustEvent event;
        event.token = token;
        std::string revenue, currency;
        for (const auto& [key, value] : eventDic) {
            if (adjustRevenue && key == "revenue")
                revenue = ValueText(value);
            else if (adjustRevenue && key == "currency")
                currency = ValueText(value);
            else
                event.callbackParameters.emplace_back(key, ValueText(value));
        }
        if (auto amount = ParseDouble(revenue); amount && *amount != 0 && !currency.empty()) {
            event.revenue = *amount;
            event.currency = currency;
        }
        _adjust.Pass(eventName, [services, event] {
            if (services.adjust) services.adjust->TrackEvent(event);
        });
        BrynLog::StaticLog("Adjust", "LogEvent:{0} Word:{1}", eventName, token);
    }

    // The engine's service takes at most ten parameters; more go as none.
    auto engineParams = eventDic.size() > 10 ? nlohmann::ordered_json::object() : json;
    _engine.Pass(eventName, [services, eventName, engineParams] {
        if (services.engine) services.engine->CustomEvent(eventName, engineParams);
    });

    FirebaseService::Instance().LogEvent(eventName, eventDic);

    _facebook.Pass(eventName, [services, eventName, json] {
        if (services.facebook && services.facebook->IsInitialized())
            services.facebook->LogAppEvent(eventName, std::nullopt, json);
    });
    _thinking.Pass(eventName, [services, eventName, json] {
        if (services.thinking) services.thinking->Track(eventName, json);
    });
}

std::string AnalyticService::AdjustToken(const std::string& eventName) const {
    const auto& templates = TemplateService::Instance();
    if (const auto* row = templates.GetAnalyticTemplate().Find(eventName)) return row->AndroidWord;
    if (const auto* row = templates.GetAdanalyticTemplate().Find(eventName)) return row->AndroidWord;
    return "";
}

nlohmann::ordered_json AnalyticService::ToJson(const ParamMap& eventDic) {
    auto out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : eventDic) {
        std::visit(
            [&, k = key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>)
                    out[k] = nullptr;
                else if constexpr (std::is_same_v<T, float>)
                    out[k] = FloatAsDouble(v);
                else
                    out[k] = v;
            },
            value);
    }
    return out;
}

nlohmann::ordered_json AnalyticService::FirebaseParameters(const ParamMap& eventDic) {
    auto out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : eventDic) {
        std::visit(
            [&, k = key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>)
                    out[k] = static_cast<std::int64_t>(v);
                else if constexpr (std::is_same_v<T, float>)
                    out[k] = FloatAsDouble(v);
                else if constexpr (std::is_same_v<T, double>)
                    out[k] = v;
                else
                    out[k] = ValueText(v);
            },
            value);
    }
    return out;
}

std::string AnalyticService::ValueText(const ParamValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return "";
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else
                return engine::Format("{0}", v);
        },
        value);
}

void AnalyticService::LogEventToActivityServer(const std::string& eventName, const ParamMap& eventDic) {
    std::string url = NetworkUtil::DomainName() + "api/activity";
    std::int64_t t = TimeTool::GetUtcSecond();
    nlohmann::ordered_json event = {{"createdAt", t},
                                    {"eventType", eventName},
                                    {"cliVer", NetInfoService::AppVersion()},
                                    {"params", ToJson(eventDic)}};
    nlohmann::ordered_json body = {{"uuid", MobileService::Instance().UUID()},
                                   {"clientTimestamp", t},
                                   {"events", nlohmann::ordered_json::array({event})}};
    NetInfoService::Instance().GetRequestHeaderAsyn([url, body](const NetworkUtil::HeaderMap& headers) {
        Loom::QueueOnMainThread([url, body, headers] {
            BrynLog::StaticLog("NetWorkController", "UploadActivityEvent Start");
            NetworkUtil::SendPostRequest<UploadActivityEventData>(
                url, NetworkUtil::Param(body), headers, [](std::shared_ptr<UploadActivityEventData> reply) {
                    BrynLog::StaticLog("NetWorkController", "UploadActivityEvent result:{0}",
                                       reply && reply->result);
                });
        });
    });
}

std::string AnalyticService::Referrer(const std::string& uuid, const AnalyticUtil::Attribution& map) {
    auto json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : map) json[key] = value;
    return uuid + "_" + json.dump();
}

void AnalyticService::ReportAttribution(const AnalyticUtil::Attribution& map) {
    engine::HttpFormBody form;
    form.Fields = {{"packagename", NetInfoService::PackageName()},
                   {"referrer", Referrer(MobileService::Instance().UUID(), map)}};
    NetworkUtil::SendPostRequest<NetworkUtil::ResponseData>(
        AnalyticConfig::ReportUrl + "/packageLog/Instanceallreferrer.php", NetworkUtil::Param(form),
        [](std::shared_ptr<NetworkUtil::ResponseData> reply) {
            if (!reply)
                BrynLog::StaticLog("Adjust", "Attribution Request send Failed");
            else if (reply->result)
                BrynLog::StaticLog("Adjust", "Attribution Request Succeed");
            else
                BrynLog::StaticLog("Adjust", "Attribution Request Failed");
        });
}

std::string AnalyticService::ChecklistJson(const GAnalyticKey::AnalyticKeyDic& dic) {
    if (dic.size() == 0) return "";
    auto json = nlohmann::ordered_json::object();
    for (const auto& [key, item] : dic)
        json[key] = {{"Name", item.Name}, {"Necessary", item.Necessary}, {"Logged", item.Logged}};
    return json.dump();
}

std::optional<GAnalyticKey::AnalyticKeyDic> AnalyticService::ChecklistFromJson(const std::string& text) {
    if (text.empty()) return std::nullopt;
    auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    GAnalyticKey::AnalyticKeyDic dic;
    try {
        for (const auto& [key, v] : json.items())
            dic.TryAdd(key, {v.at("Name").get<std::string>(), v.at("Necessary").get<bool>(),
                             v.at("Logged").get<bool>()});
    } catch (const std::exception& e) {
        BrynLog::StaticLog("Log", "Stored checklist does not read: {0}", e.what());
        return std::nullopt;
    }
    return dic;
}

void AnalyticService::SaveAnalyticItemDicStr() {
    StatusUtil::AnalyticsDicStr(ChecklistJson(allAnalyticItemDic));
}

void AnalyticService::DeleteAnalyticItemDic() {
    StatusUtil::AnalyticsDicStr("");
    allAnalyticItemDic = GAnalyticKey::AllKeyDic();
}

void AnalyticService::GetDeviceToken(const std::string& deviceToken) {
    AnalyticUtil::SetDeviceToken(deviceToken);
}

void AnalyticService::OnAPause(bool pause) {
    if (pause) return;
    auto facebook = pa::Services::Current().facebook;
    if (!facebook) return;
    if (facebook->IsInitialized()) {
        facebook->ActivateApp();
    } else if (!_facebookInitialising) {
        _facebookInitialising = true;
        facebook->Init([] {
            if (auto fb = pa::Services::Current().facebook) fb->ActivateApp();
            AnalyticService::Instance()._facebook.Open();
        });
    }
}

void AnalyticService::FBLogFirstInstalltEvent() {
    auto facebook = pa::Services::Current().facebook;
    if (facebook && facebook->IsInitialized()) {
        facebook->LogAppEvent("first_open", std::nullopt, nlohmann::ordered_json::object());
        return;
    }
    Util::Delay(5, [] {
        if (AnalyticService::Exists()) AnalyticService::Instance().FBLogFirstInstalltEvent();
    });
}

void AnalyticService::AdjustImpressDataLog(const std::map<std::string, std::string>& impressDataDic,
                                           const std::string& revenue) {
    auto adjust = pa::Services::Current().adjust;
    auto amount = ParseDouble(revenue);
    if (!adjust || !amount) {
        BrynLog::StaticLog("Adjust", "AdjustImpressDataLog skipped: revenue {0}", revenue);
        return;
    }
    auto field = [&](const char* key) {
        auto it = impressDataDic.find(key);
        return it == impressDataDic.end() ? std::string() : it->second;
    };
    pa::AdjustAdRevenue r{"applovin_max_sdk",
                          *amount,
                          "USD",
                          field(AnalyticUtil::AdRevenueInfo::networkName),
                          field(AnalyticUtil::AdRevenueInfo::adUnitIdentifier),
                          field(AnalyticUtil::AdRevenueInfo::placement)};
    adjust->TrackAdRevenue(r);
    BrynLog::StaticLog("Adjust", "AdjustImpressDataLog");
}

void AnalyticService::SetThinkingAnalyticsProperties() {
    auto thinking = pa::Services::Current().thinking;
    if (!thinking) return;
    auto count = [](const StatusList& list) { return static_cast<std::int32_t>(list.size()); };
    nlohmann::ordered_json super = {
        {"kvw_maxlv", StatusUtil::HighestNormalLevelIndex()},
        {"kvw_coinnow", StatusUtil::Coin()},
        {"kvw_jintnum", StatusUtil::Hint()},
        {"kvw_skinnum_kuang", count(StatusUtil::GotPhotoFrameIdList()) + 1},
        {"kvw_skinnum_bg", count(StatusUtil::GotBoardIdList()) + 1},
        {"kvw_skinnum_eff", count(StatusUtil::GotEfxIdList()) + 1},
        {"kvw_voiceset", StatusUtil::SoundOn() ? 1 : 0},
        {"kvw_vibset", StatusUtil::VibrateOn() ? 1 : 0},
        {"kvw_collection_num", count(StatusUtil::UnlockCollectionID())},
    };
    thinking->SetSuperProperties(super);
    thinking->UserSet({{"kvw_playday", StatusUtil::LaunchTime()},
                       {"kvw_vxxx", NetInfoService::AppVersion()},
                       {"first_login_time", StatusUtil::LaunchDate().ToString("yyyy-MM-dd HH:mm:ss")},
                       {"fir_instance_id", FirebaseService::Instance().UserPseudoId()}});
}

void AnalyticService::ThinkingAnalyticsLogin(const std::string& accountId) {
    if (auto thinking = pa::Services::Current().thinking) thinking->Login(accountId);
}
