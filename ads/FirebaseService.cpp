/*
 * Joins the Firebase wrapper to the game. InitSDK subscribes to the wrapper's events and starts
 * it; its success sets the ready flag, passes the defaults on, which starts the fetch, and sets up
 * push messages. Fetch results are moved to the main thread and sent on the event bus. The update
 * check then reads a JSON record from the remote configuration, compares versions and opens the
 * popup.
 */
#include "ads/FirebaseService.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "ads/FirebaseConfig.h"
#include "ads/FirebasePushService.h"
#include "ads/FirebaseUtil.h"
#include "ads/GFirebaseKey.h"
#include "core/BrynLog.h"
#include "core/GEvent.h"
#include "core/Loom.h"
#include "core/PlatformUtil.h"
#include "engine/event/EventBus.h"
#include "online/NetInfoService.h"
#include "online/SyncDataNetworkUtil.h"
#include "ui/PanelPopUpdate.h"
#include "ui/framework/Tarvik.h"

using Qarn_Firebase::FirebaseUtil;

namespace {
constexpr const char* Tag = "FirebaseDebug";

// A field of the update record as text: a JSON text as it is, a number as its digits.
std::string FieldText(const nlohmann::json& record, const char* key) {
    // A missing key throws here, which UpdateCheck catches and treats as no update.
    const auto& v = record.at(key);
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return v.dump();
    throw std::invalid_argument(std::string("\"") + key + "\" is neither a text nor a number");
}

// The number must fill the whole text: "1" gives 1, while "1.0", "1 " and an empty text throw.
int WholeNumber(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw std::invalid_argument("\"forced_updating\" is not a whole number: " + text);
    return value;
}
}  // namespace

// The wrapper's events are static and outlive this object, so its handlers are taken off by the
// ids kept from Add.
FirebaseService::~FirebaseService() {
    FirebaseUtil::FirebaseInitSuccessCallBack.Remove(_initId);
    FirebaseUtil::RemoteConfigFetchSuccessCallBack.Remove(_successId);
    FirebaseUtil::RemoteConfigFetchFailedCallBack.Remove(_failedId);
    FirebaseUtil::MessageReceiveSuccessCallBack.Remove(_messageId);
}

void FirebaseService::InitSDK() {
    // Stays false until the success handler runs, so a repeated start counts as not ready in
    // between.
    isInited = false;
    // Handlers are added once; a second set would send each bus message twice and handle each push
    // twice. They are in place before the wrapper starts, so an early result is not missed.
    if (!_subscribed) {
        _subscribed = true;
        _initId = FirebaseUtil::FirebaseInitSuccessCallBack.Add([] {
            auto& service = FirebaseService::Instance();
            // Must come before InitMessage, which returns at once while the flag is false.
            service.isInited = true;
            service.SetDefaultValues();
            service.InitMessage();
        });
        // Worker thread: the flag and the message are set on the main thread, the flag first.
        _successId = FirebaseUtil::RemoteConfigFetchSuccessCallBack.Add([] {
            BrynLog::StaticLog(Tag, "RemoteConfigFetchSuccessCallBack Start");
            Loom::QueueOnMainThread([] {
                FirebaseService::Instance().IsFetchRemoteSuccess = true;
                engine::EventBus::Global().Send(GEvent_Firebase_FetchSuccess{});
                SyncDataNetworkUtil::UploadUserExtInfo();
            });
        });
        _failedId = FirebaseUtil::RemoteConfigFetchFailedCallBack.Add([] {
            // Posted like the success case, so that bus listeners are called on the main thread
            // whatever thread the result came in on.
            Loom::QueueOnMainThread([] { engine::EventBus::Global().Send(GEvent_Firebase_FetchFailed{}); });
        });
        _messageId = FirebaseUtil::MessageReceiveSuccessCallBack.Add(
            [](const std::string& sender, const platform::PushMessage& message) {
                // Passed straight on; DealMessage makes the switch to the main thread itself.
                FirebasePushService::Instance().DealMessage(sender, message);
            });
    }
    FirebaseUtil::Instance().InitSDK();
}

void FirebaseService::SetDefaultValues() {
    // Must not run before Firebase is ready: besides setting the defaults it starts the fetch.
    FirebaseUtil::Instance().InitDefaultValuesAndFetch(FirebaseConfig::DefaultTexts());
}

// The typed reads share one rule: a value whose conversion throws is replaced by the key's entry
// in FirebaseConfig. Bool and text reads also fall back when the value is not present.
bool FirebaseService::GetBoolRemoteConfig(const std::string& key) const {
    return FirebaseUtil::GetRemoteConfigValue<bool>(key);
}
std::int32_t FirebaseService::GetIntRemoteConfig(const std::string& key) const {
    return FirebaseUtil::GetRemoteConfigValue<std::int32_t>(key);
}
float FirebaseService::GetFloatRemoteConfig(const std::string& key) const {
    return FirebaseUtil::GetRemoteConfigValue<float>(key);
}
std::string FirebaseService::GetStringRemoteConfig(const std::string& key) const {
    return FirebaseUtil::GetRemoteConfigValue<std::string>(key);
}

// Reads the service directly instead of through GetBoolRemoteConfig, so here an error gives false
// without a look at the defaults table. A missing Firebase object is thrown on purpose to take the
// same logged path.
bool FirebaseService::GDPRCheck() const {
    try {
        auto firebase = platform::Firebase::Current();
        if (!firebase) throw std::runtime_error("remote config not available");
        bool inUse = firebase->GetValue(GFirebaseKey::boolean_gdpr_show).BooleanValue();
        BrynLog::StaticLog("GDPR", "GDPR Remote Config InUse:{0}", inUse);
        return inUse;
    } catch (const std::exception& e) {
        BrynLog::StaticLog("GDPR", "GDPR Remote Config Error:{0}", e.what());
        return false;
    }
}

std::optional<FirebaseService::FirebaseUpdateInfo> FirebaseService::UpdateCheck() const {
    return UpdateCheck(GetStringRemoteConfig(GFirebaseKey::update_popup), NetInfoService::AppVersion());
}

// Works on its arguments alone, so a record can be checked against any version. All three fields
// are read before the versions are compared, so a record lacking one of them offers nothing, even
// if its version is newer. Bad JSON is logged and also counts as no update.
std::optional<FirebaseService::FirebaseUpdateInfo> FirebaseService::UpdateCheck(
    const std::string& record, const std::string& localVersion) {
    if (record.empty()) {
        BrynLog::StaticLog(Tag, "No Update Json Str");
        return std::nullopt;
    }
    try {
        BrynLog::StaticLog(Tag, "Update Json Str:{0}", record);
        auto json = nlohmann::json::parse(record);
        if (!json.is_object()) throw std::invalid_argument("the update record is not an object");
        std::string version = FieldText(json, "upgdate_to_version");
        std::string forced = FieldText(json, "forced_updating");
        std::string text = FieldText(json, "update_text");
        BrynLog::StaticLog(Tag, "onlineVersion:{0},\nlocalVersion:{1}", version, localVersion);
        // Part by part: joined digits would offer 1.2.10 over 1.3.0.
        if (Util::CompareVersion(localVersion, version) < 0) {
            // A forced_updating of 0 gives a popup that can be closed; any other whole number
            // gives one that cannot. With local 1.2.0, record version 1.3.0 and forced_updating
            // "1", the result is an offer of 1.3.0 with CanClose false.
            FirebaseUpdateInfo info{text, WholeNumber(forced) == 0, version};
            BrynLog::StaticLog(Tag, "Need Upadte");
            return info;
        }
        BrynLog::StaticLog(Tag, "No need Upadte");
    } catch (const std::exception& e) {
        BrynLog::StaticLog(Tag, "Error:{0}", e.what());
    }
    return std::nullopt;
}

// The caller's next step hangs on callBack. With no update, or no popup, it runs before this
// returns false. With the popup open it is handed over to run on close, and the result is true. A
// caller must therefore not also go on by itself after false.
bool FirebaseService::CheckUpdatePanel(std::function<void()> callBack) {
    auto info = UpdateCheck();
    if (!info) {
        // An empty function is allowed, and calling one would throw, hence the test.
        if (callBack) callBack();
        return false;
    }
    auto data = std::make_shared<PanelPopUpdateData>();
    data->FirebaseUpdateInfo = *info;
    auto* popup = Tarvik::OpenPanel<PanelPopUpdate>(UILevel::PopUI, data);
    if (!popup) {
        // Without its popup the update cannot be shown; the start must not wait for a close that never comes.
        BrynLog::StaticLogError(Tag, "the update popup could not be opened");
        if (callBack) callBack();
        return false;
    }
    popup->OnClosed(std::move(callBack));
    return true;
}

void FirebaseService::InitMessage() {
    // A call before Firebase is ready does nothing; the success handler calls again once it is.
    if (!isInited) return;
    // The permission is asked for when the posted step runs, on the main thread, not at the time
    // of this call.
    Loom::QueueOnMainThread(
        [] { FirebaseUtil::Instance().InitMessage(PlatformUtil::HaveNotificatoinPermission()); });
}

std::string FirebaseService::UserPseudoId() const {
    return FirebaseUtil::Instance().UserPseudoId();
}

void FirebaseService::LogException(const std::exception& ex) {
    FirebaseUtil::Instance().LogException(ex);
}

// May be called before Firebase is ready: the wrapper holds the event until the outcome of the
// start is known.
void FirebaseService::LogEvent(const std::string& eventName, const ParamMap& eventDic) {
    FirebaseUtil::Instance().LogEvent(eventName, eventDic);
}
