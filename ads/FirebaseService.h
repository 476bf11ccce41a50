// ads/FirebaseService.h: typed remote-config reads that fall back to the defaults.
#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "core/BrynSingleton.h"

class FirebaseService : public BrynSingleton<FirebaseService> {
public:
    FirebaseService();
    // A fetch succeeded in this run.
    bool IsFetchRemoteSuccess = false;
    // The analytics instance id; empty until known.
    std::string UserPseudoId() const { return {}; }
    bool GetBoolRemoteConfig(const std::string& key) const;
    int GetIntRemoteConfig(const std::string& key) const;
    float GetFloatRemoteConfig(const std::string& key) const;
    std::string GetStringRemoteConfig(const std::string& key) const;

    // Calls back once no update popup is open; the update popup comes with the common screens.
    void CheckUpdatePanel(std::function<void()> callback);
    // Starts push messages; the messaging service comes with the ads work and is only logged for now.
    void InitMessage();

    // Values fetched and activated from the remote configuration replace the defaults.
    void Activate(const std::map<std::string, std::string>& values);

private:
    std::string Raw(const std::string& key) const;
    mutable std::mutex _mutex;
    std::map<std::string, std::string> _defaults;
    std::map<std::string, std::string> _active;
};
