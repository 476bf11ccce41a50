// The level flow of LevelManager: what follows a level, starting a level with its difficulty and picture,
// opening the game screen and the background fetches after it.
#include <algorithm>

#include "core/BrynLog.h"
#include "core/GEvent.h"
#include "core/GameConfig.h"
#include "core/LanguageService.h"
#include "core/StatusUtil.h"
#include "engine/event/EventBus.h"
#include "engine/gfx/Texture.h"
#include "online/NetworkUtil.h"
#include "online/PanelPopConnect.h"
#include "puzzle/LevelManager.h"
#include "puzzle/NetImgService.h"
#include "puzzle/NetImgUtil.h"
#include "puzzle/PanelGame.h"
#include "puzzle/PanelLevel.h"
#include "ui/MessageManager.h"
#include "ui/framework/Tarvik.h"

namespace {

void Toast(const char* key) {
    MessageManager::ShowToast(LanguageService::Instance().GetText(key), 1);
}

// Calling an empty std::function throws, so the guard lets callers in this flow pass nullptr as a
// callback.
void Call(const std::function<void()>& callback) {
    if (callback) callback();
}

void OpenConnect() {
    Tarvik::OpenPanel<PanelPopConnect>(UILevel::PopUI);
}

void CloseConnect() {
    Tarvik::ClosePanel<PanelPopConnect>();
}

}  // namespace

// Closes the game screen, then branches on the stored default panel. For Menu and LastLevel the
// callback runs as soon as the panel has been opened. For Game it travels on through StartGame and
// runs only once OpenGame has shown a screen, which can be much later if a picture must be
// fetched.
void LevelManager::NextPanel(std::int32_t nextTpye, std::function<void()> callback) {
    Tarvik::ClosePanel<PanelGame>();
    switch (static_cast<GEnum::DefaultPanel>(StatusUtil::DefaultPanel())) {
        case GEnum::DefaultPanel::Game:
            StartGame(nextTpye, std::move(callback));
            break;
        case GEnum::DefaultPanel::Menu: {
            auto data = std::make_shared<PanelLevelData>();
            // The target is the level before the current one: with current level 12 it is 11.
            data->TargetLevelIndex = StatusUtil::CurrentNormalLevelIndex() - 1;
            data->HaveBtnClose = false;
            data->InLevelPage = false;
            Tarvik::OpenPanel<PanelLevel>(UILevel::PopUI, data);
            Call(callback);
            break;
        }
        case GEnum::DefaultPanel::LastLevel:
            // PanelGame opened without a PanelGameData is the last-level screen; OpenGame passes
            // data when a level is to be played.
            Tarvik::OpenPanel<PanelGame>(UILevel::Panel);
            Call(callback);
            break;
    }
}

// Finds the record to play from the stored indexes and hands it to the overload below, or turns to
// the last-level screen when there is none. Until IsInit() holds it does nothing, and the callback
// is not run.
void LevelManager::StartGame(std::int32_t type, std::function<void()> callback) {
    BrynLog::StaticLog("level", "StartGame");
    if (!IsInit()) return;
    std::shared_ptr<LevelData> record;
    auto find = [](const LevelDic& dic, std::int64_t index) -> std::shared_ptr<LevelData> {
        auto it = dic.find(index);
        return it == dic.end() ? nullptr : it->second;
    };
    // A negative data ID means starting from normal level 0. The lookup comes before the request
    // for levels 0 to 19, so this start uses what the list already holds and the answer serves
    // later ones.
    if (StatusUtil::CurrentLevelDataID() < 0) {
        record = find(NormalLevelDataDic(), 0);
        RequestLevelData(0, 0, 20, nullptr);
    } else if (type != 0) {
        record = find(SideLevelDataDic(), StatusUtil::CurrentSpecialLevelIndex());
        if (!record) {
            // With no side level to play, the flow falls back to the normal list. The normal index
            // is read after the refresh, so a change made by that call is taken into account.
            RefreshHighestLevel(true);
            record = find(NormalLevelDataDic(), StatusUtil::CurrentNormalLevelIndex());
        }
    } else {
        record = find(NormalLevelDataDic(), StatusUtil::CurrentNormalLevelIndex());
    }
    if (record) {
        StartGame(record, false, std::move(callback));
    } else {
        // This must be set before NextPanel, which branches on it. If Game were still stored,
        // NextPanel would call StartGame again, the lookup would miss again and the two would call
        // each other without end.
        StatusUtil::DefaultPanel(static_cast<std::int32_t>(GEnum::DefaultPanel::LastLevel));
        NextPanel(type, std::move(callback));
    }
}

// Fixes the difficulty, fetches the picture and leaves the rest to OpenGame through `done`. The
// lambda holds its own shared pointer to the record, so the record outlives a change of the level
// lists while the picture is on its way.
void LevelManager::StartGame(std::shared_ptr<LevelData> levelData, bool restart,
                             std::function<void()> callback) {
    if (!levelData) return;
    std::int32_t diffIndex = JudgeDifIndex(levelData->Index, levelData->LevelType);
    DiffIndex = diffIndex;
    auto* service = NetImgService::Instance();
    if (!service) {
        BrynLog::StaticLogError("LevelManager", "no picture service in the scene");
        return;
    }
    auto done = [this, levelData, diffIndex, restart, callback](NetImgUtil::Picture picture) {
        OpenGame(std::move(picture), levelData, diffIndex, restart, callback);
    };
    const auto& info = levelData->GetImageInfo();
    // A normal level with an index below LocalImageCount and no cached picture is read from the
    // local image folder and needs no network. The others go through GetTexture, which tries the
    // cache first and then downloads.
    if (!NetImgUtil::HaveLocalTexture(info) && levelData->LevelType == GEnum::LevelType::Normal &&
        levelData->Index < GameConfig::LocalImageCount) {
        service->GetLocalLevelImg(levelData->Index, done);
    } else {
        // The popup has to open before the request. A cached picture is answered inside
        // GetTexture, so OpenGame's CloseConnect may run before that call returns; opened
        // afterwards, the popup would stay on top of the game.
        OpenConnect();
        service->GetTexture(info, done);
    }
}

// Maps a level to its difficulty index. Side levels 0 to 19 have their own table, with 0 for a
// missing entry, and later ones cycle through a loop.
std::int32_t LevelManager::JudgeDifIndex(std::int64_t levelIndex, GEnum::LevelType levelType) const {
    if (levelType != GEnum::LevelType::Normal) {
        if (levelIndex > 19) {
            const auto& loop = GameConfig::SideModeLoop;
            // The whole index is taken modulo the loop's size, not its distance from 20. With a
            // loop of 7 entries, level 23 would use entry 23 % 7 = 2.
            return loop[static_cast<std::size_t>(levelIndex) % loop.size()].diffIndex;
        }
        auto it = GameConfig::SideModeDic.find(levelIndex);
        return it == GameConfig::SideModeDic.end() ? 0 : it->second.diffIndex;
    }
    // Levels 0 to 4 get difficulty 0. This also catches negative indexes, which the cast to an
    // unsigned type below would turn into huge numbers.
    if (levelIndex < 5) return 0;
    const auto& table = levelIndex < GameConfig::DifSubLevelIndex ? GameConfig::DifArrA : GameConfig::DifArrB;
    return table[static_cast<std::size_t>(levelIndex) % table.size()];
}

// Receives the outcome of the picture request. A null texture leads to a retry offer or the
// last-level screen; otherwise the game screen opens and the background fetches start.
void LevelManager::OpenGame(std::shared_ptr<engine::Texture> texture, std::shared_ptr<LevelData> levelData,
                            std::int32_t diffIndex, bool restart, std::function<void()> callback) {
    // Stored before the texture is checked, so a retry after a failure still finds Game as the
    // default; only the branch without listener or screen replaces it.
    StatusUtil::DefaultPanel(static_cast<std::int32_t>(GEnum::DefaultPanel::Game));
    if (!texture) {
        BrynLog::StaticLog("LevelManager", "texture == null index:{0}", levelData->Index);
        auto& bus = engine::EventBus::Global();
        if (bus.ListenerCount<GEvent_Net_Loaded_Failed>() == 0 && !Tarvik::GetPanel<PanelGame>()) {
            // Nobody offers the retry and no screen would be left: the last-level screen, whose refresh
            // button tries again, as the connection popup does.
            Toast("net_failed_content");
            StatusUtil::DefaultPanel(static_cast<std::int32_t>(GEnum::DefaultPanel::LastLevel));
            Tarvik::OpenPanel<PanelGame>(UILevel::Panel);
            Call(callback);
            return;
        }
        // The event carries a closure that repeats the start with the same record, restart flag
        // and callback. The callback is not run here: it waits for a retry that succeeds.
        bus.Send(GEvent_Net_Loaded_Failed{
            [this, levelData, restart, callback] { StartGame(levelData, restart, callback); }});
        return;
    }
    CloseConnect();
    // The saved game is cleared before the panel opens, so the screen cannot pick up the old
    // progress of a restarted level.
    if (restart) DeleteGamingData();
    Tarvik::ClosePanel("PanelPopComplete");
    auto data = std::make_shared<PanelGameData>();
    data->DiffIndex = diffIndex;
    data->LevelData = levelData;
    data->Texture = std::move(texture);
    Tarvik::OpenPanel<PanelGame>(UILevel::Panel, data);
    Call(callback);
    UpdateLevelDataAndImage();
}

// Keeps data and pictures ahead of the player. Nothing waits for these requests, so the callbacks
// are null.
void LevelManager::UpdateLevelDataAndImage() {
    auto* service = NetImgService::Instance();
    std::int64_t current = StatusUtil::CurrentNormalLevelIndex();
    // At the highest level reached, more levels are requested once few are left. With 105 levels
    // held and current level 100 the difference is 5, so a threshold of 5 or more asks for levels
    // from 101 on. On an earlier level just the next one is fetched.
    if (current == StatusUtil::HighestNormalLevelIndex()) {
        if (static_cast<std::int64_t>(NormalLevelDataDic().size()) - current <=
            GameConfig::ShouldRequestLevelCount)
            RequestLevelData(0, current + 1, GameConfig::RequestLevelCount, nullptr);
        if (service) service->DownloadImage(0, GameConfig::RequestImageCount, 0);
    } else {
        RequestLevelData(0, current + 1, 1, nullptr);
        if (service) service->DownloadImage(0, 1, 0);
    }
    // Clean-up runs at every 100th start, past level 50. At start 200 on level 130 it begins with
    // level 80 and goes down, so the latest 50 levels keep their pictures.
    std::int32_t starts = StatusUtil::StartGameCount();
    if (starts > 0 && starts % 100 == 0 && current > 50 && service)
        if (auto old = LevelDataWithIndex(current - 50)) service->DeleteImage(*old);
    RequestLevelData(1, StatusUtil::CurrentSpecialLevelIndex() + 1, 1, nullptr);
}

void LevelManager::RequestSpecificLevelDatas(std::int32_t type, std::int64_t levelIndex,
                                             std::function<void(bool)> callBack, std::int32_t count,
                                             bool showToast) {
    OpenConnect();
    // The popup closes before the toast and the callback, so whatever the callback opens is not
    // hit by that close.
    RequestLevelData(type, levelIndex, count, [callBack, showToast](bool success) {
        CloseConnect();
        if (!success && showToast) Toast("net_failed_content");
        if (callBack) callBack(success);
    });
}

// Asks for levels from the current one on and checks whether the current level has arrived.
// Offline it sends no request and opens no popup, but still runs the callback.
void LevelManager::UpdateLevelData(std::int32_t type, bool autoNext, std::function<void()> callback) {
    if (!NetworkUtil::InternetConnected()) {
        Toast("net_failed_content");
        Call(callback);
        return;
    }
    std::int64_t from =
        type == 0 ? StatusUtil::CurrentNormalLevelIndex() : StatusUtil::CurrentSpecialLevelIndex();
    OpenConnect();
    RequestLevelData(type, from, GameConfig::RequestLevelCount, [this, autoNext, callback](bool success) {
        CloseConnect();
        if (success) {
            // Mode and indexes are read when the answer arrives, so the check concerns the level
            // that is current at that moment.
            bool side = StatusUtil::CurrentGameMode() != 0;
            bool found = side ? SideLevelDataDic().count(StatusUtil::CurrentSpecialLevelIndex()) > 0
                              : NormalLevelDataDic().count(StatusUtil::CurrentNormalLevelIndex()) > 0;
            if (found) {
                // NextPanel branches on this value; with LastLevel still stored it would reopen
                // the last-level screen instead of starting the level.
                StatusUtil::DefaultPanel(static_cast<std::int32_t>(GEnum::DefaultPanel::Game));
                if (autoNext) {
                    NextPanel(side ? 1 : 0, nullptr);
                    // With autoNext the new screen takes over and the callback is not run.
                    return;
                }
            } else {
                Toast("toast_level_request_no");
            }
        } else {
            Toast("net_failed_content");
        }
        Call(callback);
    });
}

namespace {

// The current index of a list moves to a jumped-to level, and the highest one to it (`keepHigher`: only when
// it is higher).
void JumpTo(std::int32_t levelType, std::int64_t index, bool keepHigher) {
    // With highest level 40 and a jump to 12, keepHigher leaves the highest at 40; without it the
    // highest drops to 12.
    if (levelType != 0) {
        StatusUtil::CurrentSpecialLevelIndex(index);
        StatusUtil::HighestSpecialLevelIndex(
            keepHigher ? std::max(StatusUtil::HighestSpecialLevelIndex(), index) : index);
    } else {
        StatusUtil::CurrentNormalLevelIndex(index);
        StatusUtil::HighestNormalLevelIndex(
            keepHigher ? std::max(StatusUtil::HighestNormalLevelIndex(), index) : index);
    }
}

}  // namespace

// A level already held starts at once and never lowers the highest index. Otherwise 20 levels are
// requested from it on, and a jump made after that answer sets the highest index to the level even
// if it was higher.
void LevelManager::StartLevel(std::int32_t levelType, std::int64_t levelIndex) {
    const LevelDic& dic = levelType != 0 ? SideLevelDataDic() : NormalLevelDataDic();
    if (auto it = dic.find(levelIndex); it != dic.end()) {
        JumpTo(levelType, it->second->Index, true);
        StartGame(it->second, false, nullptr);
        return;
    }
    // The answer may come after this manager is gone. The weak pointer expires with `_alive`, and
    // the lambda tests it before touching `this`.
    auto alive = std::weak_ptr<bool>(_alive);
    RequestLevelData(levelType != 0 ? 1 : 0, levelIndex, 20,
                     [this, alive, levelType, levelIndex](bool success) {
                         if (alive.expired()) return;
                         if (!success) {
                             Toast("net_failed_content");
                             return;
                         }
                         const LevelDic& list = levelType != 0 ? SideLevelDataDic() : NormalLevelDataDic();
                         auto it = list.find(levelIndex);
                         // A successful answer can still lack the wanted level; then nothing
                         // starts and the indexes stay as they are.
                         if (it == list.end()) return;
                         JumpTo(levelType, it->second->Index, false);
                         StartGame(it->second, false, nullptr);
                     });
}

void LevelManager::StartExistLevel(std::int64_t levelIndex) {
    const LevelDic& dic = NormalLevelDataDic();
    auto it = dic.find(levelIndex);
    // If the level is missing, the search walks down from the list's size minus one. With 30
    // levels held and 45 asked for, it tries 29, 28 and so on and takes the first hit; an empty
    // list starts nothing.
    for (auto k = static_cast<std::int64_t>(dic.size()) - 1; it == dic.end() && k >= 0; --k) it = dic.find(k);
    if (it == dic.end()) return;
    StatusUtil::HighestNormalLevelIndex(it->second->Index);
    StartGame(it->second, false, nullptr);
}
