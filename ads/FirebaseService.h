// ads/FirebaseService.h: the remote configuration as the game uses it: start, fetch results as bus messages,
// typed reads with the defaults as fallback, the consent switch, the update check and push-message start.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "core/BrynSingleton.h"
#include "core/Util.h"

class FirebaseService : public BrynSingleton<FirebaseService> {
public:
    // What the update popup shows.
    struct FirebaseUpdateInfo {
        std::string UpdateText;
        bool CanClose = false;
        std::string UpgdateVersion;
    };

    ~FirebaseService();

    // A fetch succeeded in this run and its values are active. Main thread.
    bool IsFetchRemoteSuccess = false;
    bool IsInited() const { return isInited; }

    void InitSDK();
    void SetDefaultValues();

    bool GetBoolRemoteConfig(const std::string& key) const;
    std::int32_t GetIntRemoteConfig(const std::string& key) const;
    float GetFloatRemoteConfig(const std::string& key) const;
    std::string GetStringRemoteConfig(const std::string& key) const;

    // The remote switch of the consent flow; false on an error.
    bool GDPRCheck() const;
    // The update the remote record offers over the running version; none when no newer one is offered.
    std::optional<FirebaseUpdateInfo> UpdateCheck() const;
    static std::optional<FirebaseUpdateInfo> UpdateCheck(const std::string& record,
                                                         const std::string& localVersion);
    // True when an update is due. The update popup comes with the common popups; until then the due update is
    // logged and the start goes on.
    bool CheckUpdatePanel(std::function<void()> callBack);

    void InitMessage();
    std::string UserPseudoId() const;
    void LogEvent(const std::string& eventName, const ParamMap& eventDic);
    void LogException(const std::exception& ex);

private:
    bool isInited = false;
    bool _subscribed = false;
    std::uint64_t _initId = 0, _successId = 0, _failedId = 0, _messageId = 0;
};
