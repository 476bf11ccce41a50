/*
 * Takes the player from the start screen into a level. OnOpen waits a second, SyncThenStart brings
 * cloud data for a logged-in account, StartGameFlow fixes the mode and level index, and the
 * CheckPop routine holds the level back until waitClose is set. CloseAndForget ends the panel. The
 * sync and level callbacks can come after the panel is gone, so they hold a token from LifeOf and
 * test it before touching the panel.
 */
#include "startup/PanelPreload.h"

#include "ads/AnalyticService.h"
#include "ads/FirebaseService.h"
#include "core/GEvent.h"
#include "core/PlatformUtil.h"
#include "core/StatusUtil.h"
#include "core/Util.h"
#include "engine/event/EventBus.h"
#include "online/GoogleLoginService.h"
#include "online/SyncDataManager.h"
#include "puzzle/LevelManager.h"
#include "puzzle/PanelGame.h"
#include "ui/framework/Tarvik.h"

namespace {
void NotificationEvent(bool granted) {
    const char* name = granted ? "Notification_granted" : "Notification_rejected";
    AnalyticService::Instance().LogEvent(name);
    AnalyticService::Instance().LogEventToActivityServer(name, {});
}
}  // namespace

void PanelPreload::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelPreloadData>(uiData);
    _idfaSubscription = engine::EventBus::Global().Subscribe<GEvent_IDFA_End>(
        this, [this](const GEvent_IDFA_End&) { EndIDFA(); });
    StatusUtil::NewSide(false);
    // -1 means not recorded yet: the highest normal level is stored once and later openings keep
    // it.
    if (StatusUtil::MinSideLevelStartLevel() == -1)
        StatusUtil::MinSideLevelStartLevel(StatusUtil::HighestNormalLevelIndex());
    auto life = LifeOf();
    Delay(1.0, [this, life] {
        if (life.expired()) return;
        // A value above 9999999 forces mode 0 before StartGameFlow reads it, so a normal level
        // opens even if a side level was the last mode.
        if (FirebaseService::Instance().GetIntRemoteConfig("show_side_level") > 9999999)
            StatusUtil::CurrentGameMode(0);
        SyncThenStart();
    });
}

void PanelPreload::SyncThenStart() {
    using Type = SyncDataManager::AccountType;
    auto& sync = SyncDataManager::Instance();
    Type type = sync.GetCurLoginedAccountType();
    if (type == Type::None) {
        StartGameFlow();
        return;
    }
    auto life = LifeOf();
    // The upload goes out whatever the download brought; the start does not wait for it.
    auto download = [this, life] {
        SyncDataManager::Instance().RequestDataFromServer(
            [this, life](std::shared_ptr<PlayerSyncData>) {
                // Uses only the singleton, so it runs before the life check and even when the
                // panel has gone.
                SyncDataManager::Instance().UploadLocalDataToServer([](bool) {});
                if (!life.expired()) StartGameFlow();
            },
            true);
    };
    if (type != Type::Google) {
        download();
        return;
    }
    GoogleLoginService::Instance().Login(
        [this, life, download](bool success) {
            // Either outcome goes on to StartGameFlow, so a failed sign-in costs the sync but not
            // the start.
            if (success) {
                download();
                return;
            }
            // Forgets the account with its ID token, so that no credential outlives it.
            GoogleLoginService::Instance().LogOut();
            StatusUtil::AccountToken("");
            if (!life.expired()) StartGameFlow();
        },
        true);
}

void PanelPreload::EndIDFA() {
    waitClose = true;
}

void PanelPreload::CloseAndForget() {
    // The handler captures this, so it is removed before the panel closes; 0 marks no subscription
    // and makes a second call skip it.
    if (_idfaSubscription) engine::EventBus::Global().Unsubscribe(_idfaSubscription);
    _idfaSubscription = 0;
    CloseSelf();
}

void PanelPreload::StartGameFlow() {
    std::int32_t type = StatusUtil::CurrentGameMode() != 0 ? 1 : 0;
    std::int64_t index =
        type ? StatusUtil::CurrentSpecialLevelIndex() : StatusUtil::CurrentNormalLevelIndex();
    auto life = LifeOf();
    StartRoutine(CheckPop([this, life, type, index] {
        if (life.expired()) return;
        auto& levels = LevelManager::Instance();
        const auto& dic = type ? levels.SideLevelDataDic() : levels.NormalLevelDataDic();
        // A level already held opens at once; otherwise it is requested and looked up again, as
        // the success flag alone does not prove that this index arrived.
        if (dic.count(index)) {
            StatusUtil::DefaultPanel(static_cast<std::int32_t>(GEnum::DefaultPanel::Game));
            levels.NextPanel(type, [this, life] {
                if (!life.expired()) CloseAndForget();
            });
            return;
        }
        levels.RequestSpecificLevelDatas(
            type, index,
            [this, life, type, index](bool success) {
                if (life.expired()) return;
                auto& lm = LevelManager::Instance();
                const auto& list = type ? lm.SideLevelDataDic() : lm.NormalLevelDataDic();
                auto it = list.find(index);
                if (success && it != list.end()) {
                    StatusUtil::CurrentGameMode(0);
                    lm.StartGame(it->second, true, [this, life] {
                        if (!life.expired()) CloseAndForget();
                    });
                } else {
                    StatusUtil::DefaultPanel(static_cast<std::int32_t>(GEnum::DefaultPanel::LastLevel));
                    Tarvik::OpenPanel<PanelGame>(UILevel::Panel);
                    CloseAndForget();
                }
            },
            1, true);
    }));
}

// callBack is taken by value because the coroutine runs on after the caller has returned; a
// reference would dangle after the first co_await.
engine::Routine PanelPreload::CheckPop(std::function<void()> callBack) {
    co_await engine::WaitSeconds{0.1};
    // Cleared before the check starts: if its callback ran at once, clearing afterwards would wipe
    // the answer and the wait below could hang.
    waitClose = false;
    FirebaseService::Instance().CheckUpdatePanel([this] { waitClose = true; });
    co_await engine::WaitUntil{[this] { return waitClose; }};
    if (StatusUtil::LaunchTime() == 1) {
        if (PlatformUtil::HaveNotificatoinLimits()) {
            NotificationEvent(true);
        } else {
            PlatformUtil::RequestNotificationPermission([this](const std::string& token) {
                StatusUtil::IOSPushToken(token);
                waitClose = true;
            });
            co_await engine::WaitUntil{[this] { return waitClose; }};
            // The token callback carries no yes or no, so the permission itself is read again
            // later; the lambda captures nothing and can outlive the panel.
            Util::Delay(10, [] { NotificationEvent(PlatformUtil::HaveNotificatoinLimits()); });
        }
    }
    co_await engine::EndOfFrame{};
    FirebaseService::Instance().InitMessage();
    if (callBack) callBack();
}
