// online/SyncDataManager.h: the front of the player's accounts: which provider the player is logged in with,
// binding that account to the backend session, the progress download (with merge) and upload, account
// deletion and the local logout, also on its own when the backend refuses the session. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/BrynSingleton.h"
#include "online/PlayerSyncData.h"

class SyncDataManager : public BrynSingleton<SyncDataManager> {
public:
    enum class AccountType : std::int32_t { None = -1, Apple = 0, Google = 1, Facebook = 2 };
    static const char* AccountTypeName(AccountType type);

    std::string GetAccountUserId(AccountType type) const;
    void SetAccountUserId(const std::string& id, AccountType type);
    void CleanAccountUserId(AccountType type);
    bool IsNullAccountUserId(AccountType type) const;
    // Facebook if its id is set, else Google, else Apple, else None.
    AccountType GetCurLoginedAccountType() const;

    void BindingToken(AccountType type, std::function<void(bool success, std::int32_t status)> callback,
                      bool retry = false);
    // Calls back with the record (a default one when the backend holds none), or nothing on failure.
    void RequestDataFromServer(std::function<void(std::shared_ptr<PlayerSyncData>)> callback, bool merge);
    void UploadLocalDataToServer(std::function<void(bool)> callback = nullptr);
    void DeleteServerUser(std::function<void(bool)> callback);
    void UnbindAccount(std::function<void(bool)> callback);
    // Signs out of every provider with a stored id and drops the session token.
    void CleanSyncUserData();

private:
    friend class BrynSingleton<SyncDataManager>;
    SyncDataManager() = default;
    static std::string Key(AccountType type);
};
