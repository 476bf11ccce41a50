/*
 * Runs the board of one level, from building the tiles to saving the result. InitGame resets the
 * old state, builds tiles from a layout and restores or deals an arrangement; InitTileViews then
 * needs that arrangement to put the tiles on screen. Pointer events become a selection, a drag or
 * a swap, and swaps go through ExchangeTile, which changes tiles and rules at once and leaves the
 * completion check to the end of the move. Each tile's current slot and the arrangement in _rules
 * describe the same thing and must change together. Screen and tiles are held by weak handles, so
 * delayed work tests them before use.
 */
#include "puzzle/GameManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "core/BrynLog.h"
#include "core/GEvent.h"
#include "core/GameConfig.h"
#include "core/RandomSource.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "core/Util.h"
#include "engine/core/Format.h"
#include "engine/core/World.h"
#include "engine/event/EventBus.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransformUtility.h"
#include "puzzle/LevelManager.h"
#include "puzzle/SoftMaskPoint.h"
#include "puzzle/TileBuilder.h"
#include "ui/framework/Tarvik.h"

using engine::Vector3;
using S = GEnum::TileState;

namespace {

constexpr const char* Tag = "GameManager";
// The side-level tutorial's state once it has been completed.
constexpr int SideGuideDone = 10;

// Maps home index to starting slot: tile 7 starts in slot 4 and tile 5 in slot 7. No tile starts
// at home; the deal forms two loops of four, 0-1-6-2 and 3-5-7-4. RefreshSideGuideState depends on
// tile 7 being misplaced, because it sends the hand from that tile to slot 7.
const std::map<int, int> SideGuideDeal = {{0, 1}, {1, 6}, {2, 0}, {3, 5}, {4, 3}, {5, 7}, {6, 2}, {7, 4}};
// Two plain pairs, 0 with 1 and 2 with 3, so two swaps solve the board.
const std::map<int, int> FirstGuideDeal = {{0, 1}, {1, 0}, {2, 3}, {3, 2}};

}  // namespace

GameManager::GameManager() : _tileMoveDuration(GameConfig::TileMoveDuration) {}

bool GameManager::IsSideLevel() const {
    return StatusUtil::CurrentGameMode() != 0;
}

bool GameManager::OnFirstNormalLevel() const {
    return !IsSideLevel() && StatusUtil::HighestNormalLevelIndex() == 0;
}

// The empty test is needed because all_of is true for an empty list, which would make a board that
// was never built count as live.
bool GameManager::BoardLive() const {
    if (!_panelGame || _tileList.empty()) return false;
    return std::all_of(_tileList.begin(), _tileList.end(),
                       [](const engine::Handle<Tile>& t) { return bool(t); });
}

std::vector<Tile*> GameManager::TileList() const {
    std::vector<Tile*> tiles;
    if (!BoardLive()) return tiles;
    for (const auto& t : _tileList) tiles.push_back(t.Get());
    return tiles;
}

// InitData must run before InitTile, since it wipes the tile list, slots and rules that InitTile
// fills. The null checks on screen and level data come before InitTile because LayoutPath uses
// both without testing them.
bool GameManager::InitGame(GameBoardHost* panel, std::shared_ptr<PanelGameData> data, std::string* error) {
    _panelGame.Reset(panel);
    _data = std::move(data);
    InitData();
    std::string why;
    if (!_panelGame || !_data || !_data->LevelData)
        why = "no game screen or level data";
    else if (!InitTile(why)) {
    }
    // Failure is judged by the text in why, not by InitTile's return value, so every failing path
    // in InitTile has to leave a message.
    if (!why.empty()) {
        BrynLog::StaticLogError(Tag, "The board cannot be built: {0}", why);
        // A failed build may have made some tiles already. They are destroyed here, and the
        // emptied list keeps BoardLive false, so SaveGame and Skip do nothing afterwards.
        for (const auto& t : _tileList)
            if (t) engine::World::Current().Destroy(t->GetObject());
        _tileList.clear();
        if (error) *error = why;
        return false;
    }
    InitLevel();
    return true;
}

void GameManager::InitData() {
    // Delayed actions capture this number when they are scheduled and compare it when they fire.
    // An action from board 4 finds 5 here after a new level opens and gives up.
    ++_boardSerial;
    _skipping = false;
    _gameComplete = false;
    _tileList.clear();
    _rules = BoardRules();
    _tileRightPositionDic.clear();
    _aniList.clear();
    _selectingTile.Reset();
    _checkingTile.Reset();
    _draging = false;
}

// Chooses by mode first, then by guide level, then by form and difficulty. An empty result signals
// failure, with the reason in error. Outside side mode the screen and level data must already be
// set.
std::string GameManager::LayoutPath(std::string& error) const {
    if (IsSideLevel()) {
        std::int64_t index = StatusUtil::CurrentSpecialLevelIndex();
        if (index < 0) {
            error = "no side level is current";
            return {};
        }
        return "Level/" + GameConfig::GetSideModeStuct(index).UsingLevelName;
    }
    if (_panelGame->GuideLevel()) {
        const auto& names = GameConfig::GuideLevelBgName;
        std::int64_t index = _data->LevelData->Index;
        // The index comes from level data, so it is checked against the name list: with 3 names,
        // indexes 0 to 2 pass and 3 is refused.
        if (index < 0 || index >= static_cast<std::int64_t>(names.size())) {
            error = engine::Format("level {0} has no guide layout", index);
            return {};
        }
        return "Level/" + names[static_cast<std::size_t>(index)];
    }
    return engine::Format("Level/L_{0}_{1}", static_cast<int>(_data->LevelData->FormType), _data->DiffIndex);
}

bool GameManager::InitTile(std::string& error) {
    std::string path = LayoutPath(error);
    if (path.empty()) return false;
    _boardFormType = _data->LevelData->FormType;
    engine::ResLoader& loader = _panelGame->Loader();
    auto layout = TileBuilder::Layout(loader, path, error);
    if (!layout) return false;
    if (!_data->Texture) {
        error = "no level picture";
        return false;
    }
    // Kept for both directions of saving: SaveGame writes it and CanRestore hands it to the rules,
    // so InitTile has to run before a save is judged.
    _levelVersion = layout->Info.LevelVersion;

    Tile::RegisterTemplateComponents();
    SoftMaskPoint::RegisterTemplateComponents();
    _tileRightPositionDic.clear();
    const bool guide = !IsSideLevel() && _panelGame->GuideLevel();
    const int form = static_cast<int>(_data->LevelData->FormType);
    // On a guide level all tiles share one mask name built from GuideLevelType; otherwise each
    // tile gets its own from the form number and its entry name, so form 2 with entry name A gives
    // L_2_A.
    auto maskName = [guide, form](const TileInfo& entry) {
        return guide ? engine::Format("L_{0}_T_0", static_cast<int>(GameConfig::GuideLevelType))
                     : engine::Format("L_{0}_{1}", form, entry.Name);
    };
    std::vector<Tile*> built;
    const bool ok =
        TileBuilder::Build(*layout, loader, _data->Texture, maskName, built, _tileRightPositionDic, error);
    // Assigned before ok is tested, so that InitGame can find and destroy the tiles of a build
    // that stopped halfway.
    _tileList.assign(built.begin(), built.end());
    if (!ok) return false;
    _rules = BoardRules(layout->Forms);
    return true;
}

// Orders the form groups by home index whatever the order of the input, then lets the rules deal.
// The home indexes must be exactly 0 to n-1: with three tiles, an index of 3 throws, and so does a
// second tile claiming index 1, because forms[1] is already filled.
std::map<int, int> GameManager::ShuffleList(const std::vector<Tile*>& tiles, int formCount) {
    std::vector<int> forms(tiles.size(), -1);
    for (Tile* t : tiles) {
        if (t->RightIndex < 0 || t->RightIndex >= static_cast<int>(tiles.size()) ||
            forms[static_cast<std::size_t>(t->RightIndex)] >= 0)
            throw std::invalid_argument("the tiles are not the slots of one board");
        forms[static_cast<std::size_t>(t->RightIndex)] = t->FormIndex;
    }
    return BoardRules::Deal(forms, formCount);
}

std::optional<SaveData> GameManager::LoadGame() const {
    return LevelManager::Instance().LoadGamingData();
}

// An empty reason means the save is accepted. The context mixes the layout version just loaded,
// the level record and the persisted steps, so it is only valid after InitTile and before
// InitLevel writes the steps.
bool GameManager::CanRestore(const SaveData& save, std::string& reason) const {
    const LevelData& level = *_data->LevelData;
    BoardRules::RestoreContext context;
    context.LevelVersion = _levelVersion;
    context.FormType = level.FormType;
    context.ID = level.ID;
    context.Type = level.LevelType;
    context.SideLevel = IsSideLevel();
    context.MaxHeart = StatusUtil::MaxHeart();
    context.CurrentHeart = StatusUtil::CurrentHeart();
    reason = _rules.RestoreRefusal(save, context);
    return reason.empty();
}

void GameManager::InitLevel() {
    bool restored = false;
    std::map<int, int> arrangement;
    if (auto save = LoadGame()) {
        std::string reason;
        if (CanRestore(*save, reason)) {
            // The arrangement is dereferenced without a test here, which relies on the rules
            // refusing a save that has none.
            arrangement = *save->TilePositionDic;
            _panelGame->SetGameTimer(save->GamingTime);
            restored = true;
        } else if (save->TilePositionDic && save->ID == _data->LevelData->ID) {
            // Logged only for a save of this same level that holds an arrangement. Finished saves
            // are written without one, so they pass silently, as do saves of other levels.
            BrynLog::StaticLog(Tag, "The saved game of level {0} does not fit the board ({1}); dealt anew",
                               save->ID, reason);
        }
    }
    if (!restored) {
        const bool side = IsSideLevel();
        const bool sideGuide = side &&
                               StatusUtil::HighestSpecialLevelIndex() == GameConfig::GrayGuidLevelIndex &&
                               StatusUtil::CurrentSpecialLevelIndex() == GameConfig::GrayGuidLevelIndex;
        const bool firstGuide = !side && _panelGame->GuideLevel() && _data->LevelData->Index == 0;
        // A fixed deal is used only on the board it was written for.
        if (sideGuide && _rules.Fits(SideGuideDeal))
            arrangement = SideGuideDeal;
        else if (firstGuide && _rules.Fits(FirstGuideDeal))
            arrangement = FirstGuideDeal;
        else
            arrangement = _rules.Deal();
    }
    _rules.SetArrangement(std::move(arrangement));
    _panelGame->SetIsRestore(restored);

    // The step limit is written only after the restore check above, which compares the save with
    // the values persisted until now. Normal levels get 0 and so show no hearts.
    int maxHeart =
        IsSideLevel() ? GameConfig::GetSideModeStuct(StatusUtil::CurrentSpecialLevelIndex()).ExtraStep : 0;
    // Every write rewrites the save file: a normal level after a normal level changes nothing.
    if (StatusUtil::MaxHeart() != maxHeart) StatusUtil::MaxHeart(maxHeart);
    if (maxHeart > 0) {
        // A restored board keeps the steps already persisted; only a fresh deal refills them to
        // the maximum.
        if (!restored) HeartLeft(maxHeart);
        _panelGame->InitHearts(maxHeart);
    }
    engine::EventBus::Global().Send(GEvent_Step_Refresh{});
}

// Needs the arrangement from InitLevel: at() throws if a tile's home index has no slot or the slot
// has no position. Does nothing when the board is not live.
void GameManager::InitTileViews() {
    const std::vector<Tile*> tiles = TileList();
    if (tiles.empty()) return;
    engine::Object* layer = _panelGame->TileLayer();
    // Children of the layer that are not tiles of this board are removed, so nothing left there
    // lies among the new tiles.
    std::set<engine::Object*> ours;
    for (Tile* t : tiles) ours.insert(t->GetObject());
    for (engine::Object* child : layer->Children())
        if (!ours.count(child)) engine::World::Current().Destroy(child);
    Vector3 layerScale = layer->Transform().LossyScale();
    std::map<std::string, Vector3> centres;
    for (Tile* tile : tiles) {
        auto& rt = tile->Transform();
        rt.sizeDelta = {tile->Info().Width, tile->Info().Height};
        if (tile->ImgShadow) tile->ImgShadow->GetObject()->SetActive(false);
        tile->GetObject()->SetParent(layer, false);
        int slot = _rules.Positions().at(tile->RightIndex);
        tile->SetCurrentIndex(slot);
        rt.SetLocalPosition(_tileRightPositionDic.at(slot));
        // WorldSize holds half extents, which is what InParentRect adds to the edges: a width of
        // 200 at layer scale 0.01 gives 1.0.
        tile->SetWorldSize(
            {tile->Info().Width * layerScale.x * 0.5f, tile->Info().Height * layerScale.y * 0.5f, 0});
        // The first tile of each name works out its collider centre, and later tiles with the same
        // name are given that centre instead of computing it again.
        auto centre = centres.find(tile->Info().Name);
        if (centre == centres.end())
            centres.emplace(tile->Info().Name, tile->InitCollider());
        else
            tile->InitCollider(centre->second);
        tile->CheckFixed();
    }
}

// Clamps the tile's centre to the drag area shrunk by half the tile on each side. With the area
// from 0 to 10 and a half width of 2, x stays within 2 to 8, so 9 becomes 8. With a half width of
// 6 the limits cross (6 and 4), which std::clamp does not allow, so the tile sits in the middle at
// 5.
Vector3 GameManager::InParentRect(const Tile& tile, Vector3 position) const {
    if (!_panelGame) return position;
    auto corners = _panelGame->TileDragCorners();
    Vector3 half = tile.WorldSize();
    float left = corners[0].x + half.x, right = corners[2].x - half.x;
    float bottom = corners[0].y + half.y, top = corners[2].y - half.y;
    position.x = left > right ? (corners[0].x + corners[2].x) / 2 : std::clamp(position.x, left, right);
    position.y = bottom > top ? (corners[0].y + corners[2].y) / 2 : std::clamp(position.y, bottom, top);
    return position;
}

int GameManager::HeartLeft() const {
    return StatusUtil::CurrentHeart();
}

void GameManager::HeartLeft(int value) {
    StatusUtil::CurrentHeart(value);
    engine::EventBus::Global().Send(GEvent_Step_Refresh{});
}

void GameManager::OnPointerDown(Tile* tile, engine::PointerEventData& e) {
    if (tile->Locked) return;
    // A tile already in place cannot be picked up: it plays its error animation and any earlier
    // selection is dropped.
    if (tile->Fixed()) {
        SoundUtil::PlaySound("pick");
        tile->GetObject()->SetAsLastSibling();
        tile->PlayErrAni();
        if (_selectingTile) {
            _selectingTile->SetTileState(S::Idle);
            _selectingTile = nullptr;
        }
        return;
    }
    // Moves still running are finished before the selection is read, because the end of a swap is
    // what clears _selectingTile through ResetSelectingTile.
    KillPlayingAnimaiton();
    // With a tile already selected, the pressed tile keeps its state, and Release reads the tap
    // from it: Selecting means the same tile was tapped again, Idle means a second tile was
    // chosen.
    if (_selectingTile) return;
    SoundUtil::PlaySound("pick");
    PointAnimation(tile, engine::RectTransformUtility::ScreenToWorld(e.position));
    if (_panelGame) _panelGame->ContinueGame();
    tile->SetTileState(S::Pressing);
    tile->GetObject()->SetAsLastSibling();
}

void GameManager::OnBeginDrag(Tile* tile, engine::PointerEventData& e) {
    if (tile->Locked || tile->InRotate) return;
    _draging = true;
    HideGuideAnimatoin();
    SoundUtil::Vibrate(50);
    if (_selectingTile && _selectingTile != tile) _selectingTile->SetTileState(S::Idle);
    _selectingTile = tile;
    tile->SetTileState(S::Dragging);
    Vector3 pointer = engine::RectTransformUtility::ScreenToWorld(e.position);
    Vector3 at = tile->Transform().Position();
    // Remembers where the tile was grabbed so it does not jump to the pointer. A tile at (5, 5)
    // grabbed at (4, 6) gives (1, -1); moving the pointer to (7, 7) then puts the tile at (8, 6),
    // before clamping.
    _offsetPosition = {at.x - pointer.x, at.y - pointer.y, 0};
    tile->GetObject()->SetAsLastSibling();
}

void GameManager::OnDrag(Tile* tile, engine::PointerEventData& e) {
    if (tile != _selectingTile || tile->Locked || tile->InRotate) return;
    Vector3 pointer = engine::RectTransformUtility::ScreenToWorld(e.position);
    tile->Transform().SetPosition(
        InParentRect(*tile, {pointer.x + _offsetPosition.x, pointer.y + _offsetPosition.y, 0}));
    // The drop target is looked up under the dragged tile's own collider centre, not under the
    // pointer, so a tile grabbed by its edge still aims with its middle. The first hit that is
    // another tile, not in place and of the same form group wins.
    Vector3 centre = tile->ColliderWorldCenter();
    Tile* under = nullptr;
    for (engine::Collider2D* c : engine::Physics2D::OverlapPointAll({centre.x, centre.y})) {
        Tile* other = c->GetObject()->GetComponentInParent<Tile>();
        if (other && other != tile && !other->Fixed() && other->FormIndex == tile->FormIndex) {
            under = other;
            break;
        }
    }
    // At most one tile is in the Checking state: the former target returns to Idle when the target
    // changes or is lost.
    if (under) {
        if (_checkingTile && _checkingTile != under) _checkingTile->SetTileState(S::Idle);
        _checkingTile = under;
        under->SetTileState(S::Checking);
    } else if (_checkingTile) {
        _checkingTile->SetTileState(S::Idle);
        _checkingTile = nullptr;
    }
}

// Heads for the slot in CurrentIndex, so that index must be updated before the call. The tween is
// registered so that KillPlayingAnimaiton can finish it early.
void GameManager::MoveToSlot(Tile* tile, std::function<void()> then) {
    RigestAnimation(engine::Tweens::LocalMove(
                        tile->Transform(), _tileRightPositionDic.at(tile->CurrentIndex()), _tileMoveDuration)
                        .SetEase(engine::Ease::InSine)
                        .OnComplete(std::move(then)));
}

void GameManager::OnPointerUp(Tile* tile, engine::PointerEventData& e) {
    if (tile->Locked || tile->InRotate) return;
    Release(tile, e);
    if (OnFirstNormalLevel()) RefreshGuideAnimatoin();
}

// With nothing selected, the release of a simple press makes this tile the selection and settles
// it on its slot. Otherwise the tile's state tells what ended: Dragging is a drop, Selecting a
// second tap that cancels the selection, and Idle a tap on another tile, which swaps within one
// form group or is refused with the error animation.
void GameManager::Release(Tile* tile, engine::PointerEventData&) {
    _draging = false;
    if (!_selectingTile) {
        _selectingTile = tile;
        tile->SetTileState(S::Selecting);
        tile->Transform().SetLocalPosition(_tileRightPositionDic.at(tile->CurrentIndex()));
        return;
    }
    switch (tile->TileState()) {
        case S::Dragging: {
            Tile* target = _checkingTile.Get();
            if (target && !target->Locked && target->FormIndex == tile->FormIndex) {
                ExchangeTile(
                    tile, target, [this, tile] { ResetSelectingTile(tile); }, false, false);
            } else {
                // Nothing of its group under it: quietly back to its slot.
                engine::Handle<Tile> h(tile);
                MoveToSlot(tile, [this, h] { ResetSelectingTile(h.Get()); });
            }
            tile->SetTileState(S::Idle);
            break;
        }
        case S::Selecting:
            ResetSelectingTile(nullptr);
            SoundUtil::PlaySound("pick");
            break;
        case S::Idle: {
            SoundUtil::Vibrate(50);
            Tile* selected = _selectingTile.Get();
            if (selected == tile) break;
            if (selected->FormIndex == tile->FormIndex) {
                ExchangeTile(
                    tile, selected, [this, tile] { ResetSelectingTile(tile); }, false, false);
            } else {
                selected->GetObject()->SetAsLastSibling();
                tile->GetObject()->SetAsLastSibling();
                SoundUtil::PlaySound("piece_wrong");
                selected->SetTileState(S::Idle);
                tile->SetTileState(S::Idle);
                selected->PlayErrAni();
                tile->PlayErrAni();
                ResetSelectingTile(nullptr);
            }
            break;
        }
        case S::Pressing:
        case S::Checking:
            break;
    }
}

// Swaps slots in the tiles and in the rules straight away; only the movement on screen takes time.
// A hint or save made during the move therefore already sees the new arrangement.
void GameManager::ExchangeTile(Tile* tile1, Tile* tile2, std::function<void()> callback, bool, bool) {
    tile2->GetObject()->SetAsLastSibling();
    tile1->GetObject()->SetAsLastSibling();
    _tileCurrentIndexCache = tile1->CurrentIndex();
    tile1->SetCurrentIndex(tile2->CurrentIndex());
    tile2->SetCurrentIndex(_tileCurrentIndexCache);
    tile2->SetTileState(S::Idle);
    // The rules know tiles by home index, so Placed is matched back to one of the two tiles; if it
    // matches neither, no tile counts as newly placed and the plain sound plays.
    const BoardRules::SwapResult swap = _rules.Swap(tile1->RightIndex, tile2->RightIndex);
    tile1->CheckFixed();
    tile2->CheckFixed();
    Tile* placed = swap.Placed == tile1->RightIndex   ? tile1
                   : swap.Placed == tile2->RightIndex ? tile2
                                                      : nullptr;
    SoundUtil::PlaySound(placed ? "piece_correct" : "pick");

    engine::Handle<Tile> h1(tile1), h2(tile2), hPlaced(placed);
    MoveToSlot(tile1, [h1] {
        if (h1 && h1->Fixed()) h1->EfxFixed();
    });
    // Only the second move carries the completion check and the callback, so they run once per
    // swap. Handles are captured because a tile may be destroyed before the move ends.
    MoveToSlot(tile2, [this, h2, hPlaced, callback = std::move(callback)] {
        if (h2 && h2->Fixed()) h2->EfxFixed();
        CheckComplete(hPlaced.Get());
        if (callback) callback();
    });
    // Paid when the swap is made, so CheckComplete, which runs on landing, reads the reduced
    // number of steps.
    if (swap.CostsStep()) HeartLeft(BoardRules::StepsAfterCost(HeartLeft()));
    if (OnFirstNormalLevel() && _panelGame) _panelGame->HideGuideCaption();

    if ((IsSideLevel() || StatusUtil::MaxHeart() >= 1) && _panelGame) {
        if (_rules.CountInPlace() < _rules.TileCount()) {
            RefreshSideGuideState(-1);
            engine::Object* owner = _panelGame->TileLayer();
            // Waits slightly longer than the move, so the tiles land before the out-of-steps
            // screen appears. Steps are read again when the delay fires, so any gained meanwhile
            // prevent it.
            owner->Delay(_tileMoveDuration + 0.05, [this, serial = _boardSerial] {
                if (serial != _boardSerial || !_panelGame) return;
                if (StatusUtil::CurrentHeart() > 0 || _gameComplete) return;
                _panelGame->PauseGame();
                _panelGame->ShowOutOfSteps();
            });
        }
    }
}

void GameManager::KillPlayingAnimaiton() {
    // Works on a copy, because a completion callback that registers a new tween would change
    // _aniList during the loop. Completing rather than dropping the tweens leaves tiles on their
    // slots.
    auto running = _aniList;
    for (auto& t : running)
        if (t.IsActive() && !t.IsComplete()) t.Complete(true);
}

// Reuses the place of a finished tween, so the list grows only as far as the largest number of
// tweens running together.
void GameManager::RigestAnimation(engine::Tween tween) {
    for (auto& slot : _aniList)
        if (!slot.IsActive() || slot.IsComplete()) {
            slot = tween;
            return;
        }
    _aniList.push_back(tween);
}

// The argument covers a tile that is neither selected nor checked, such as the second tile of a
// tap swap; null is accepted.
void GameManager::ResetSelectingTile(Tile* tile) {
    if (tile) tile->SetTileState(S::Idle);
    if (_selectingTile) _selectingTile->SetTileState(S::Idle);
    if (_checkingTile) _checkingTile->SetTileState(S::Idle);
    _selectingTile.Reset();
    _checkingTile.Reset();
}

bool GameManager::CheckComplete(Tile* fixedTile) {
    if (_tileList.empty()) return false;
    // On a side level no stage reward is allowed once the steps are used up, even if the tile was
    // placed correctly.
    const bool rewardAllowed = !IsSideLevel() || HeartLeft() > 0;
    const BoardRules::CountResult count =
        _rules.Count(_data->DiffIndex, fixedTile != nullptr, rewardAllowed, GameConfig::FinishTileCountToAd);
    auto& bus = engine::EventBus::Global();
    // The event reads the placed tile's position, so a reward depends on fixedTile being present;
    // that is why Count is told whether there is one.
    if (count.StageReward) bus.Send(GEvent_Stage_Reward{_data->DiffIndex, fixedTile->Transform().Position()});
    if (count.Complete) GameComplete();
    if (count.Stars) bus.Send(GEvent_Game_Progress{*count.Stars});
    return count.Complete;
}

void GameManager::GameComplete() {
    // Must be set before SaveGame, which otherwise would store the level as still being played,
    // with its arrangement.
    _gameComplete = true;
    SaveGame();
    if (_panelGame) _panelGame->GameCompleta();
}

void GameManager::Skip() {
    // Once per level, and only on a board that is still on screen.
    const std::vector<Tile*> tiles = TileList();
    if (_gameComplete || _skipping || tiles.empty()) return;
    _skipping = true;
    Tarvik::SetPointEnable(false);
    KillPlayingAnimaiton();
    for (Tile* tile : tiles) {
        if (tile->Fixed()) continue;
        engine::Handle<Tile> h(tile);
        tile->GetObject()->SetAsLastSibling();
        // These moves are not registered in _aniList, so KillPlayingAnimaiton does not shorten
        // them. Tile and rules are brought home together on arrival, not at the start.
        engine::Tweens::LocalMove(tile->Transform(), tile->RightLocalPosition, 0.5).OnComplete([this, h] {
            if (!h) return;
            h->SetCurrentIndex(h->RightIndex);
            _rules.PlaceHome(h->RightIndex);
            h->CheckFixed();
        });
    }
    engine::EventBus::Global().Send(GEvent_Game_Progress{_data->DiffIndex + 1});
    _panelGame->TileLayer()->Delay(0.5, [this, serial = _boardSerial] {
        if (serial == _boardSerial && !_gameComplete) GameComplete();
    });
}

void GameManager::PointAnimation(Tile* tile, Vector3 worldPosition) {
    if (!_panelGame) return;
    SoftMaskPoint* point = nullptr;
    // Pooled lights are weak handles, so destroyed ones are discarded until a live one turns up. A
    // light returns to the pool only when its animation ends, and quick presses therefore use
    // separate lights.
    while (!_softMaskPointPool.empty() && !point) {
        point = _softMaskPointPool.back().Get();
        _softMaskPointPool.pop_back();
    }
    if (!point) {
        std::string error;
        engine::Object* o =
            _panelGame->Loader().Instantiate("softmaskpoint", _panelGame->TileLayer()->Parent(), &error);
        point = o ? o->GetComponent<SoftMaskPoint>() : nullptr;
        if (!point) {
            if (o) engine::World::Current().Destroy(o);
            BrynLog::StaticLogError(Tag, "No press light: {0}", error.empty() ? "no SoftMaskPoint" : error);
            return;
        }
        point->HoldParent.Reset(o->Parent());
    }
    engine::Handle<SoftMaskPoint> h(point);
    point->PlayPointAnimation(tile->Transform(), tile->MaskSprite(), worldPosition, [this, h] {
        if (h) _softMaskPointPool.push_back(h);
    });
}

// The locked flags follow the order of TileList, and the chosen pair indexes that same list, so
// this depends on list position and home index being equal. The hint is counted only after a pair
// was found and swapped.
bool GameManager::Hint() {
    if (_panelGame) _panelGame->ContinueGame();
    const std::vector<Tile*> tiles = TileList();
    std::vector<int> order;
    std::vector<bool> locked;
    for (Tile* t : tiles) {
        order.push_back(t->RightIndex);
        locked.push_back(t->Locked);
    }
    auto choice = _rules.HintChoice(Util::RandomSort(order), locked);
    if (!choice) return false;
    KillPlayingAnimaiton();
    ExchangeTile(tiles[static_cast<std::size_t>(choice->first)],
                 tiles[static_cast<std::size_t>(choice->second)], nullptr, false, true);
    StatusUtil::HintUse(StatusUtil::HintUse() + 1);
    return true;
}

void GameManager::SaveGame() {
    // No board (its screen closed, or it was never built): nothing to save.
    if (IsSideLevel() || !_data || !_data->LevelData || !BoardLive()) return;
    SaveData save;
    save.DiffIndex = _data->DiffIndex;
    // Uses the form the board was built with rather than the level record's, which may have
    // changed since.
    save.FormType = _boardFormType;
    save.GamingTime = _panelGame->GameTimer();
    save.LevelVersion = _levelVersion;
    save.ID = _data->LevelData->ID;
    save.Type = _data->LevelData->LevelType;
    if (_gameComplete) {
        save.Status = GEnum::LevelStatus::Finish;
    } else {
        save.Status = GEnum::LevelStatus::Gaming;
        // Only an unfinished board stores its arrangement; a finished one has nothing to resume.
        save.TilePositionDic = _rules.Positions();
    }
    LevelManager::Instance().SaveGamingData(save);
}

// An unknown slot or a closed screen gives the origin, so callers wanting a real position must
// pass a slot of the current board.
Vector3 GameManager::SlotWorld(int slot) const {
    auto local = _tileRightPositionDic.find(slot);
    if (!_panelGame || local == _tileRightPositionDic.end()) return {};
    engine::Vector2 w =
        _panelGame->TileLayer()->Transform().TransformPoint({local->second.x, local->second.y});
    return {w.x, w.y, 0};
}

void GameManager::PointHand(Vector3 from, Vector3 to) {
    engine::Object* hand = _panelGame ? _panelGame->GuideHand() : nullptr;
    if (!hand) return;
    hand->SetActive(true);
    // The hand's tween loops without end, so the old one has to be stopped first or two would pull
    // the hand at once.
    engine::Tweens::KillTarget(&hand->Transform());
    hand->Transform().SetPosition(from);
    engine::Tweens::Move(hand->Transform(), to, 1.0)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

// With the first guide deal, 0 to 1, 1 to 0, 2 to 3 and 3 to 2, the last entry wins and the hand
// moves from slot 2 to slot 3.
void GameManager::RefreshGuideAnimatoin() {
    if (!_panelGame || !_panelGame->GuideHand() || !BoardLive()) return;
    // Every misplaced tile in map order points the hand in turn: the last one is the one shown.
    for (const auto& [right, slot] : _rules.Positions())
        if (right != slot) PointHand(SlotWorld(slot), SlotWorld(right));
}

void GameManager::HideGuideAnimatoin() {
    engine::Object* hand = _panelGame ? _panelGame->GuideHand() : nullptr;
    if (!hand) return;
    engine::Tweens::KillTarget(&hand->Transform());
    hand->SetActive(false);
}

void GameManager::GuideHandAni(Tile* tile) {
    if (!tile) return;
    PointHand(tile->Transform().Position(), SlotWorld(tile->RightIndex));
}

// Steps through the side tutorial, storing the state as it goes. From a stored 0, the first swap
// that leaves the board unsolved passes -1 and reaches 1, which switches GuideState to Hiden and
// goes straight on to 2; the next such swap reaches 3 and ends the tutorial. After that GuideState
// is None and calls return at once.
void GameManager::RefreshSideGuideState(int sideState) {
    if (GuideState == GEnum::GuideState::None) return;
    const int state = sideState == -1 ? StatusUtil::SideLevelGuideState() + 1 : sideState;
    StatusUtil::SideLevelGuideState(state);
    const bool heart = GuideState == GEnum::GuideState::Heart;
    const bool hiden = GuideState == GEnum::GuideState::Hiden;
    switch (state) {
        case 0:
            if (!heart) break;
            HideGuideAnimatoin();
            if (_panelGame) _panelGame->SideGuideStep(0);
            break;
        case 1:
            if (!heart) break;
            if (_panelGame) _panelGame->SideGuideStep(1);
            HideGuideAnimatoin();
            GuideState = GEnum::GuideState::Hiden;
            RefreshSideGuideState(2);
            break;
        case 2: {
            if (!hiden) break;
            if (_panelGame) _panelGame->SideGuideStep(2);
            const std::vector<Tile*> tiles = TileList();
            // The hand starts from tile 7, so a board with fewer than eight tiles shows no hand
            // here.
            if (tiles.size() > 7) GuideHandAni(tiles[7]);
            break;
        }
        case 3:
            if (!hiden) break;
            HideGuideAnimatoin();
            // Releases the tiles that HideSideTiles held still for the tutorial.
            for (Tile* t : TileList()) t->Moveable = true;
            if (_panelGame) _panelGame->SideGuideStep(3);
            StatusUtil::SideLevelGuideState(SideGuideDone);
            GuideState = GEnum::GuideState::None;
            break;
        default:
            HideGuideAnimatoin();
            break;
    }
}

// Draws without repeats by removing each pick from the candidates: from 0 to 4, position 1 gives
// 1, and position 1 again gives 2. A count above tileCount returns every index, and zero or less
// returns none.
std::vector<int> GameManager::ChooseHiddenTiles(int tileCount, int count) {
    std::vector<int> candidates;
    for (int i = 0; i < tileCount; ++i) candidates.push_back(i);
    std::vector<int> chosen;
    auto& random = RandomSource::Shared();
    for (int n = 0; n < count && !candidates.empty(); ++n) {
        // The upper bound has to be exclusive, or the position could fall one past the last
        // candidate.
        int at = random.Range(0, static_cast<int>(candidates.size()));
        chosen.push_back(candidates[static_cast<std::size_t>(at)]);
        candidates.erase(candidates.begin() + at);
    }
    return chosen;
}

std::vector<int> GameManager::HideSideTiles(std::shared_ptr<engine::Texture> blurred, int count,
                                            bool tutorial) {
    const std::vector<Tile*> tiles = TileList();
    std::vector<int> hidden;
    // In the tutorial count is ignored and only the two hidden tiles keep their Moveable setting;
    // the rest stay still until step 3 of RefreshSideGuideState.
    if (tutorial) {
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (i == 4 || i == 7) {
                tiles[i]->TurnGray(blurred);
                hidden.push_back(static_cast<int>(i));
            } else {
                tiles[i]->Moveable = false;
            }
        }
        return hidden;
    }
    hidden = ChooseHiddenTiles(static_cast<int>(tiles.size()), count);
    for (int i : hidden) tiles[static_cast<std::size_t>(i)]->TurnGray(blurred);
    return hidden;
}
