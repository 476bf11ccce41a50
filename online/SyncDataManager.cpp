/*
 * Keeps the login state as one stored user id per provider and takes the first non-empty one as
 * the current account; there is no separate logged-in flag. Requests go through
 * SyncDataNetworkUtil, and SyncDataUtil moves progress to and from the local save.
 * CleanSyncUserData is the shared logout, also used when the server refuses the session.
 */
#include "online/SyncDataManager.h"

#include "core/BrynLog.h"
#include "core/GEvent.h"
#include "core/GameConfig.h"
#include "core/StatusUtil.h"
#include "engine/event/EventBus.h"
#include "online/AppleLoginService.h"
#include "online/FaceBookLoginService.h"
#include "online/GoogleLoginService.h"
#include "online/SyncDataNetworkUtil.h"
#include "online/SyncDataUtil.h"

namespace {
// Only these two codes end the login. Another failure, such as a 500, leaves the account stored,
// so the player can try again without signing in.
bool SessionRefused(std::int32_t status) {
    return status == 403 || status == 410;
}
}  // namespace

const char* SyncDataManager::AccountTypeName(AccountType type) {
    switch (type) {
        case AccountType::Apple:
            return "Apple";
        case AccountType::Google:
            return "Google";
        case AccountType::Facebook:
            return "Facebook";
        case AccountType::None:
            return "None";
    }
    return "None";
}

// The type name is part of the save key, so changing a string in AccountTypeName would orphan the
// ids already stored under it.
std::string SyncDataManager::Key(AccountType type) {
    return std::string(GameConfig::AccountUserId) + AccountTypeName(type);
}

std::string SyncDataManager::GetAccountUserId(AccountType type) const {
    if (type == AccountType::None) return "";
    return StatusUtil::Load(Key(type), "");
}

void SyncDataManager::SetAccountUserId(const std::string& id, AccountType type) {
    if (type == AccountType::None) return;
    StatusUtil::Save(Key(type), id);
}

// An empty id means logged out, so clearing is just saving an empty string.
void SyncDataManager::CleanAccountUserId(AccountType type) {
    SetAccountUserId("", type);
}

bool SyncDataManager::IsNullAccountUserId(AccountType type) const {
    return GetAccountUserId(type).empty();
}

// The order of the list decides when several ids are stored: with Facebook and Apple both set, the
// answer is Facebook.
SyncDataManager::AccountType SyncDataManager::GetCurLoginedAccountType() const {
    for (auto type : {AccountType::Facebook, AccountType::Google, AccountType::Apple})
        if (!IsNullAccountUserId(type)) return type;
    return AccountType::None;
}

void SyncDataManager::BindingToken(AccountType type, std::function<void(bool, std::int32_t)> callback, bool) {
    // Google binds with its ID token, while the other providers bind with the stored user id.
    std::string value = type == AccountType::Google ? StatusUtil::GoogleIdToken() : GetAccountUserId(type);
    SyncDataNetworkUtil::BindingToken(value, AccountTypeName(type), std::move(callback));
}

void SyncDataManager::RequestDataFromServer(std::function<void(std::shared_ptr<PlayerSyncData>)> callback,
                                            bool merge) {
    SyncDataNetworkUtil::RequestServerData(
        [callback = std::move(callback), merge](bool success, std::shared_ptr<PlayerSyncData> record,
                                                std::int32_t status) {
            if (!success) {
                // Cleaned before the callback runs, so the caller already sees the logged-out
                // state.
                if (SessionRefused(status)) Instance().CleanSyncUserData();
                if (callback) callback(nullptr);
                return;
            }
            // Success without a record means an account with no saved progress. The default record
            // keeps null reserved for failure in the callback.
            if (!record) {
                BrynLog::StaticLog("Sync Data", "No data on server");
                record = std::make_shared<PlayerSyncData>();
            }
            // Comes before the callback, because the login chain uploads the local progress from
            // there and needs it merged.
            if (merge) SyncDataUtil::MergeDataToLocal(*record);
            if (callback) callback(record);
        });
}

void SyncDataManager::UploadLocalDataToServer(std::function<void(bool)> callback) {
    // The snapshot is taken at the call, so progress made while the request is running is not in
    // it.
    std::string json = SyncDataUtil::CreatDataFromLocal().ToJsonText();
    SyncDataNetworkUtil::SendLocalDataToServer(
        GetAccountUserId(GetCurLoginedAccountType()), json,
        [callback = std::move(callback)](std::shared_ptr<SyncDataNetworkUtil::ReportDataResponseData> reply) {
            // No reply at all counts as failure but keeps the login, since nothing shows that the
            // session was refused.
            if (!reply) {
                if (callback) callback(false);
                return;
            }
            if (SessionRefused(reply->eCode)) Instance().CleanSyncUserData();
            if (callback) callback(reply->result);
        });
}

void SyncDataManager::DeleteServerUser(std::function<void(bool)> callback) {
    SyncDataNetworkUtil::DeleteUser(std::move(callback));
}

void SyncDataManager::UnbindAccount(std::function<void(bool)> callback) {
    SyncDataNetworkUtil::UnbindAccount(std::move(callback));
}

void SyncDataManager::CleanSyncUserData() {
    // Every provider with an id, not only the current one: a second id would keep the player logged in
    // while the session is dropped.
    if (!IsNullAccountUserId(AccountType::Facebook)) FaceBookLoginService::Instance().LogOut();
    if (!IsNullAccountUserId(AccountType::Google)) GoogleLoginService::Instance().LogOut();
    if (!IsNullAccountUserId(AccountType::Apple)) {
        if (auto* apple = AppleLoginService::Instance()) {
            apple->LogOut();
        } else {
            // Without a service instance the stored Apple login still has to go, or its id would
            // keep the player logged in.
            AppleLoginService::LogOutStored();
        }
    }
    // Cleared before the event, so listeners find neither ids nor token. The event is sent even
    // when no id was stored.
    StatusUtil::AccountToken("");
    engine::EventBus::Global().Send(GEvent_Login_Third_Part_Logined_State_Changed{});
}
