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
#include "engine/resources/ViewTemplate.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransformUtility.h"
#include "puzzle/LevelManager.h"
#include "puzzle/SoftMaskPoint.h"

using engine::Vector3;
using S = GEnum::TileState;

namespace {

constexpr const char* Tag = "GameManager";

const std::map<int, int> SideGuideDeal = {{0, 1}, {1, 6}, {2, 0}, {3, 5}, {4, 3}, {5, 7}, {6, 2}, {7, 4}};
const std::map<int, int> FirstGuideDeal = {{0, 1}, {1, 0}, {2, 3}, {3, 2}};

// A fixed deal is used only on the board it was written for.
bool Fits(const std::map<int, int>& deal, const std::vector<Tile*>& tiles) {
    if (deal.size() != tiles.size()) return false;
    for (auto [tile, slot] : deal)
        if (tile < 0 || slot < 0 || tile >= static_cast<int>(tiles.size()) ||
            slot >= static_cast<int>(tiles.size()) || tiles[tile]->FormIndex != tiles[slot]->FormIndex)
            return false;
    return true;
}

}  // namespace

GameManager::GameManager() : _tileMoveDuration(GameConfig::TileMoveDuration) {}

bool GameManager::IsSideLevel() const {
    return StatusUtil::CurrentGameMode() != 0;
}

bool GameManager::InitGame(GameBoardHost* panel, std::shared_ptr<PanelGameData> data, std::string* error) {
    _panelGame = panel;
    _data = std::move(data);
    InitData();
    std::string why;
    if (!_panelGame || !_data || !_data->LevelData)
        why = "no game screen or level data";
    else if (!InitTile(why)) {
    }
    if (!why.empty()) {
        BrynLog::StaticLogError(Tag, "The board cannot be built: {0}", why);
        for (Tile* t : _tileList) engine::World::Current().Destroy(t->GetObject());
        _tileList.clear();
        if (error) *error = why;
        return false;
    }
    InitLevel();
    return true;
}

void GameManager::InitData() {
    _gameComplete = false;
    _tileList.clear();
    _tileFormCount = 0;
    _tilePositionDic.clear();
    _tileRightPositionDic.clear();
    _aniList.clear();
    _playingPregress = 0;
    _finishTileCount = 0;
    _selectingTile = nullptr;
    _checkingTile = nullptr;
    _draging = false;
}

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
    engine::ResLoader& loader = _panelGame->Loader();
    std::string loadError;
    auto text = loader.LoadText(path, &loadError);
    if (!text) {
        error = path + ": " + loadError;
        return false;
    }
    auto info = LevelRectInfo::Parse(*text, loadError);
    if (!info) {
        error = path + ": " + loadError;
        return false;
    }
    if (info->TileInfoList.empty()) {
        error = path + " has no tiles";
        return false;
    }
    // Tiles trade places only within their form group, so a group of one tile can never leave its slot.
    std::map<int, int> groupSizes;
    for (const auto& t : info->TileInfoList) ++groupSizes[LevelRectInfo::FormIndexOf(t.Name)];
    for (auto [group, count] : groupSizes)
        if (count < 2) {
            error = engine::Format("{0}: form group {1} has {2} tile; every group needs at least two", path,
                                   group, count);
            return false;
        }
    if (!_data->Texture) {
        error = "no level picture";
        return false;
    }
    _levelVersion = info->LevelVersion;

    Tile::RegisterTemplateComponents();
    SoftMaskPoint::RegisterTemplateComponents();
    engine::Object* working = loader.Instantiate("tile", nullptr, &loadError);
    if (!working || !working->GetComponent<Tile>()) {
        error = "the view template \"tile\": " + (working ? std::string("no Tile component") : loadError);
        if (working) engine::World::Current().DestroyImmediate(working);
        return false;
    }
    nlohmann::json description = engine::ViewTemplate::Serialize(*working);
    _tileRightPositionDic.clear();
    _tileFormCount = 0;
    const bool guide = !IsSideLevel() && _panelGame->GuideLevel();
    std::map<std::string, std::shared_ptr<engine::Sprite>> masks;
    for (std::size_t i = 0; i < info->TileInfoList.size(); ++i) {
        const TileInfo& entry = info->TileInfoList[i];
        engine::Object* copy = engine::ViewTemplate::Build(description, nullptr, &loader, &loadError);
        Tile* tile = copy ? copy->GetComponent<Tile>() : nullptr;
        if (!tile) {
            error = "a copy of the view template \"tile\": " + loadError;
            if (copy) engine::World::Current().DestroyImmediate(copy);
            break;
        }
        tile->RightIndex = static_cast<int>(i);
        copy->SetName(engine::Format("Tile_{0}", i));
        auto mask = masks.find(entry.Name);
        if (mask == masks.end()) {
            std::string spriteName =
                guide ? engine::Format("L_{0}_T_0", static_cast<int>(GameConfig::GuideLevelType))
                      : engine::Format("L_{0}_{1}", static_cast<int>(_data->LevelData->FormType), entry.Name);
            auto sprite = loader.LoadSprite(spriteName, &loadError);
            if (!sprite) {
                error = "mask " + spriteName + ": " + loadError;
                engine::World::Current().DestroyImmediate(copy);
                break;
            }
            mask = masks.emplace(entry.Name, sprite).first;
            _tileFormCount = std::max(_tileFormCount, 1 + LevelRectInfo::FormIndexOf(entry.Name));
        }
        tile->InitTexture(entry, _data->Texture, mask->second);
        _tileRightPositionDic[static_cast<int>(i)] = {entry.X, entry.Y, 0};
        _tileList.push_back(tile);
        tile->SetDebugIndex(static_cast<int>(i) + 1);
    }
    engine::World::Current().DestroyImmediate(working);
    return error.empty();
}

std::map<int, int> GameManager::ShuffleList(const std::vector<Tile*>& tiles, int formCount) {
    std::vector<int> sizes(static_cast<std::size_t>(std::max(formCount, 0)), 0);
    for (Tile* t : tiles) {
        if (t->FormIndex < 0 || t->FormIndex >= formCount)
            throw std::invalid_argument("a tile outside the form groups");
        ++sizes[static_cast<std::size_t>(t->FormIndex)];
    }
    for (int n : sizes)
        if (n == 1) throw std::invalid_argument("a form group of one tile cannot be dealt out of place");
    while (true) {
        std::vector<std::vector<int>> queues(sizes.size());
        for (Tile* t : tiles) queues[static_cast<std::size_t>(t->FormIndex)].push_back(t->RightIndex);
        auto random = RandomSource::NewGenerator();
        for (auto& q : queues)
            for (int i = static_cast<int>(q.size()) - 1; i > 0; --i)
                std::swap(q[i], q[random->Range(0, i + 1)]);
        std::vector<std::size_t> front(queues.size(), 0);
        std::map<int, int> result;
        bool anyHome = false;
        std::vector<Tile*> byIndex(tiles);
        std::sort(byIndex.begin(), byIndex.end(),
                  [](Tile* a, Tile* b) { return a->RightIndex < b->RightIndex; });
        for (Tile* t : byIndex) {
            auto g = static_cast<std::size_t>(t->FormIndex);
            int slot = queues[g][front[g]++];
            result[t->RightIndex] = slot;
            anyHome = anyHome || slot == t->RightIndex;
        }
        if (!anyHome) return result;
    }
}

std::optional<SaveData> GameManager::LoadGame() const {
    return LevelManager::Instance().LoadGamingData();
}

bool GameManager::CanRestore(const SaveData& save, std::string& reason) const {
    const LevelData& level = *_data->LevelData;
    if (!save.TilePositionDic)
        reason = "no arrangement";
    else if (save.LevelVersion != _levelVersion)
        reason = "another layout version";
    else if (save.FormType != level.FormType)
        reason = "another tile form";
    else if (save.ID != level.ID)
        reason = "another level";
    else if (save.Type != level.LevelType)
        reason = "another level type";
    else if (IsSideLevel())
        reason = "a side level";
    else if (save.TilePositionDic->size() != _tileList.size())
        reason = "another tile count";
    else if (!(StatusUtil::MaxHeart() <= 0 || StatusUtil::CurrentHeart() > 0))
        reason = "no steps left";
    if (!reason.empty()) return false;
    // Only a permutation that keeps every tile in its own form group can be played on.
    const int n = static_cast<int>(_tileList.size());
    std::vector<bool> taken(static_cast<std::size_t>(n), false);
    for (auto [tile, slot] : *save.TilePositionDic) {
        if (tile < 0 || tile >= n || slot < 0 || slot >= n || taken[static_cast<std::size_t>(slot)]) {
            reason = "the arrangement is not a permutation of the slots";
            return false;
        }
        taken[static_cast<std::size_t>(slot)] = true;
        if (_tileList[static_cast<std::size_t>(tile)]->FormIndex !=
            _tileList[static_cast<std::size_t>(slot)]->FormIndex) {
            reason = engine::Format("tile {0} sits in slot {1} of another form group", tile, slot);
            return false;
        }
    }
    return true;
}

void GameManager::InitLevel() {
    bool restored = false;
    std::map<int, int> arrangement;
    if (auto save = LoadGame()) {
        std::string reason;
        if (CanRestore(*save, reason)) {
            arrangement = *save->TilePositionDic;
            _panelGame->SetGameTimer(save->GamingTime);
            restored = true;
        } else if (save->TilePositionDic && save->ID == _data->LevelData->ID) {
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
        if (sideGuide && Fits(SideGuideDeal, _tileList))
            arrangement = SideGuideDeal;
        else if (firstGuide && Fits(FirstGuideDeal, _tileList))
            arrangement = FirstGuideDeal;
        else
            arrangement = ShuffleList(_tileList, _tileFormCount);
    }
    _tilePositionDic = std::move(arrangement);
    _panelGame->SetIsRestore(restored);

    int maxHeart =
        IsSideLevel() ? GameConfig::GetSideModeStuct(StatusUtil::CurrentSpecialLevelIndex()).ExtraStep : 0;
    StatusUtil::MaxHeart(maxHeart);
    if (maxHeart > 0 && !restored) HeartLeft(maxHeart);
    engine::EventBus::Global().Send(GEvent_Step_Refresh{});
}

void GameManager::InitTileViews() {
    engine::Object* layer = _panelGame->TileLayer();
    std::set<engine::Object*> ours;
    for (Tile* t : _tileList) ours.insert(t->GetObject());
    for (engine::Object* child : layer->Children())
        if (!ours.count(child)) engine::World::Current().Destroy(child);
    Vector3 layerScale = layer->Transform().LossyScale();
    std::map<std::string, Vector3> centres;
    for (Tile* tile : _tileList) {
        auto& rt = tile->Transform();
        rt.sizeDelta = {tile->Info().Width, tile->Info().Height};
        if (tile->ImgShadow) tile->ImgShadow->GetObject()->SetActive(false);
        tile->GetObject()->SetParent(layer, false);
        int slot = _tilePositionDic.at(tile->RightIndex);
        tile->SetCurrentIndex(slot);
        rt.SetLocalPosition(_tileRightPositionDic.at(slot));
        tile->SetWorldSize(
            {tile->Info().Width * layerScale.x * 0.5f, tile->Info().Height * layerScale.y * 0.5f, 0});
        auto centre = centres.find(tile->Info().Name);
        if (centre == centres.end())
            centres.emplace(tile->Info().Name, tile->InitCollider());
        else
            tile->InitCollider(centre->second);
        tile->CheckFixed();
    }
}

Vector3 GameManager::InParentRect(const Tile& tile, Vector3 position) const {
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
    KillPlayingAnimaiton();
    if (_selectingTile) return;
    SoundUtil::PlaySound("pick");
    PointAnimation(tile, engine::RectTransformUtility::ScreenToWorld(e.position));
    _panelGame->ContinueGame();
    tile->SetTileState(S::Pressing);
    tile->GetObject()->SetAsLastSibling();
}

void GameManager::OnBeginDrag(Tile* tile, engine::PointerEventData& e) {
    if (tile->Locked || tile->InRotate) return;
    _draging = true;
    if (_selectingTile && _selectingTile != tile) _selectingTile->SetTileState(S::Idle);
    _selectingTile = tile;
    tile->SetTileState(S::Dragging);
    Vector3 pointer = engine::RectTransformUtility::ScreenToWorld(e.position);
    Vector3 at = tile->Transform().Position();
    _offsetPosition = {at.x - pointer.x, at.y - pointer.y, 0};
    tile->GetObject()->SetAsLastSibling();
}

void GameManager::OnDrag(Tile* tile, engine::PointerEventData& e) {
    if (tile != _selectingTile || tile->Locked || tile->InRotate) return;
    Vector3 pointer = engine::RectTransformUtility::ScreenToWorld(e.position);
    tile->Transform().SetPosition(
        InParentRect(*tile, {pointer.x + _offsetPosition.x, pointer.y + _offsetPosition.y, 0}));
    Vector3 centre = tile->ColliderWorldCenter();
    Tile* under = nullptr;
    for (engine::Collider2D* c : engine::Physics2D::OverlapPointAll({centre.x, centre.y})) {
        Tile* other = c->GetObject()->GetComponentInParent<Tile>();
        if (other && other != tile && !other->Fixed() && other->FormIndex == tile->FormIndex) {
            under = other;
            break;
        }
    }
    if (under) {
        if (_checkingTile && _checkingTile != under) _checkingTile->SetTileState(S::Idle);
        _checkingTile = under;
        under->SetTileState(S::Checking);
    } else if (_checkingTile) {
        _checkingTile->SetTileState(S::Idle);
        _checkingTile = nullptr;
    }
}

void GameManager::MoveToSlot(Tile* tile, std::function<void()> then) {
    RigestAnimation(engine::Tweens::LocalMove(
                        tile->Transform(), _tileRightPositionDic.at(tile->CurrentIndex()), _tileMoveDuration)
                        .SetEase(engine::Ease::InSine)
                        .OnComplete(std::move(then)));
}

void GameManager::OnPointerUp(Tile* tile, engine::PointerEventData&) {
    if (tile->Locked || tile->InRotate) return;
    _draging = false;
    if (!_selectingTile) {
        _selectingTile = tile;
        tile->SetTileState(S::Selecting);
        tile->Transform().SetLocalPosition(_tileRightPositionDic.at(tile->CurrentIndex()));
        return;
    }
    switch (tile->TileState()) {
        case S::Dragging: {
            Tile* target = _checkingTile;
            if (target && !target->Locked && target->FormIndex == tile->FormIndex) {
                ExchangeTile(
                    tile, target, [this, tile] { ResetSelectingTile(tile); }, false, false);
            } else {
                // Nothing of its group under it: back to its slot, with the shake once it is there.
                engine::Handle<Tile> h(tile);
                MoveToSlot(tile, [this, h] {
                    ResetSelectingTile(h.Get());
                    if (h) h->PlayErrAni();
                });
            }
            tile->SetTileState(S::Idle);
            break;
        }
        case S::Selecting:
            ResetSelectingTile(nullptr);
            SoundUtil::PlaySound("pick");
            break;
        case S::Idle: {
            Tile* selected = _selectingTile;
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

void GameManager::ExchangeTile(Tile* tile1, Tile* tile2, std::function<void()> callback, bool, bool) {
    tile2->GetObject()->SetAsLastSibling();
    tile1->GetObject()->SetAsLastSibling();
    _tileCurrentIndexCache = tile1->CurrentIndex();
    tile1->SetCurrentIndex(tile2->CurrentIndex());
    tile2->SetCurrentIndex(_tileCurrentIndexCache);
    tile2->SetTileState(S::Idle);
    _tilePositionDic[tile1->RightIndex] = tile1->CurrentIndex();
    _tilePositionDic[tile2->RightIndex] = tile2->CurrentIndex();
    const bool fixed1 = tile1->CheckFixed();
    const bool fixed2 = tile2->CheckFixed();
    Tile* placed = fixed1 ? tile1 : fixed2 ? tile2 : nullptr;
    SoundUtil::PlaySound(placed ? "piece_correct" : "pick");

    engine::Handle<Tile> h1(tile1), h2(tile2), hPlaced(placed);
    MoveToSlot(tile1, [h1] {
        if (h1 && h1->Fixed()) h1->EfxFixed();
    });
    MoveToSlot(tile2, [this, h2, hPlaced, callback = std::move(callback)] {
        if (h2 && h2->Fixed()) h2->EfxFixed();
        CheckComplete(hPlaced.Get());
        if (callback) callback();
    });
    if (!placed) HeartLeft(std::max(0, HeartLeft() - 1));

    if (IsSideLevel() || StatusUtil::MaxHeart() >= 1) {
        if (CountInPlace() < static_cast<int>(_tileList.size())) {
            engine::Object* owner = _panelGame->TileLayer();
            owner->Delay(_tileMoveDuration + 0.05, [this] {
                if (StatusUtil::CurrentHeart() > 0 || _gameComplete) return;
                _panelGame->PauseGame();
                _panelGame->ShowOutOfSteps();
            });
        }
    }
}

void GameManager::KillPlayingAnimaiton() {
    auto running = _aniList;
    for (auto& t : running)
        if (t.IsActive() && !t.IsComplete()) t.Complete(true);
}

void GameManager::RigestAnimation(engine::Tween tween) {
    for (auto& slot : _aniList)
        if (!slot.IsActive() || slot.IsComplete()) {
            slot = tween;
            return;
        }
    _aniList.push_back(tween);
}

void GameManager::ResetSelectingTile(Tile* tile) {
    if (tile) tile->SetTileState(S::Idle);
    if (_selectingTile) _selectingTile->SetTileState(S::Idle);
    if (_checkingTile) _checkingTile->SetTileState(S::Idle);
    _selectingTile = nullptr;
    _checkingTile = nullptr;
}

int GameManager::CountInPlace() const {
    int count = 0;
    for (auto [tile, slot] : _tilePositionDic) count += tile == slot ? 1 : 0;
    return count;
}

bool GameManager::CheckComplete(Tile* fixedTile) {
    if (_tileList.empty()) return false;
    const int count = CountInPlace();
    _playingPregress = static_cast<float>(count) / static_cast<float>(_tileList.size());
    if (count > _finishTileCount) {
        const int mark = _finishTileCount;
        _finishTileCount = count;
        const int crossing = GameConfig::FinishTileCountToAd;
        if (fixedTile && mark < crossing && crossing <= count && (!IsSideLevel() || HeartLeft() > 0)) {
            engine::EventBus::Global().Send(
                GEvent_Stage_Reward{_data->DiffIndex, fixedTile->Transform().Position()});
        }
    }
    auto& bus = engine::EventBus::Global();
    if (_playingPregress >= 1) {
        GameComplete();
        bus.Send(GEvent_Game_Progress{_data->DiffIndex + 1});
        return true;
    }
    if (_data->DiffIndex == 2) {
        if (_playingPregress >= 0.6f)
            bus.Send(GEvent_Game_Progress{2});
        else if (_playingPregress >= 0.3f)
            bus.Send(GEvent_Game_Progress{1});
    } else if (_data->DiffIndex == 1 && _playingPregress >= 0.5f) {
        bus.Send(GEvent_Game_Progress{1});
    }
    return false;
}

void GameManager::GameComplete() {
    _gameComplete = true;
    SaveGame();
    _panelGame->GameCompleta();
}

void GameManager::Skip() {
    KillPlayingAnimaiton();
    for (Tile* tile : _tileList) {
        if (tile->Fixed()) continue;
        engine::Handle<Tile> h(tile);
        tile->GetObject()->SetAsLastSibling();
        engine::Tweens::LocalMove(tile->Transform(), tile->RightLocalPosition, 0.5).OnComplete([this, h] {
            if (!h) return;
            h->SetCurrentIndex(h->RightIndex);
            _tilePositionDic[h->RightIndex] = h->RightIndex;
            h->CheckFixed();
        });
    }
    engine::EventBus::Global().Send(GEvent_Game_Progress{_data->DiffIndex + 1});
    _panelGame->TileLayer()->Delay(0.5, [this] { GameComplete(); });
}

void GameManager::PointAnimation(Tile* tile, Vector3 worldPosition) {
    SoftMaskPoint* point = nullptr;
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

bool GameManager::Hint() {
    if (_panelGame) _panelGame->ContinueGame();
    std::vector<int> order;
    for (Tile* t : _tileList) order.push_back(t->RightIndex);
    order = Util::RandomSort(order);
    for (int index : order) {
        Tile* chosen = _tileList[static_cast<std::size_t>(index)];
        if (chosen->PositionFixed() || chosen->Locked) continue;
        for (Tile* occupant : _tileList) {
            if (occupant->CurrentIndex() != chosen->RightIndex) continue;
            if (occupant->Locked) break;
            KillPlayingAnimaiton();
            ExchangeTile(chosen, occupant, nullptr, false, true);
            StatusUtil::HintUse(StatusUtil::HintUse() + 1);
            return true;
        }
    }
    return false;
}

void GameManager::SaveGame() {
    if (IsSideLevel() || !_data || !_data->LevelData || !_panelGame) return;
    SaveData save;
    save.DiffIndex = _data->DiffIndex;
    save.FormType = _data->LevelData->FormType;
    save.GamingTime = _panelGame->GameTimer();
    save.LevelVersion = _levelVersion;
    save.ID = _data->LevelData->ID;
    save.Type = _data->LevelData->LevelType;
    if (_gameComplete) {
        save.Status = GEnum::LevelStatus::Finish;
    } else {
        save.Status = GEnum::LevelStatus::Gaming;
        save.TilePositionDic = _tilePositionDic;
    }
    LevelManager::Instance().SaveGamingData(save);
}
