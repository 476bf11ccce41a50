/*
 * Answers which boards, photo frames and effects exist, which the player owns, which is in use,
 * and what they look like. The rows are copied from the templates in the constructor, while owned
 * and current ids stay in StatusUtil and are read again for each question. A skin counts as owned
 * when its row is a default or its id is in the stored list; shop lists, random draws and level
 * rewards build on that. Sprites are loaded on first use and cached by id until Dispose.
 */
#include "progression/ThemeManager.h"

#include <algorithm>

#include "core/BrynLog.h"
#include "core/GEvent.h"
#include "core/RandomSource.h"
#include "core/StatusUtil.h"
#include "core/TemplateService.h"
#include "engine/event/EventBus.h"
#include "online/UserInfoManager.h"

namespace {
template <class Row>
std::vector<Row> AvailableRows(const TemplateTable<Row>& table) {
    // Copies the rows, so the manager's lists do not depend on the template table afterwards.
    // Unavailable rows are dropped here, which makes them unknown to every later lookup.
    std::vector<Row> rows;
    for (const auto& [key, row] : table)
        if (row.IsAvailable) rows.push_back(row);
    return rows;
}

template <class Row>
const Row* FindRow(const std::vector<Row>& rows, std::int32_t id) {
    // The result points into `rows` and is valid only while that vector is unchanged; null means
    // the id is missing or unavailable.
    for (const auto& row : rows)
        if (row.id == id) return &row;
    return nullptr;
}

bool Contains(const std::vector<std::int32_t>& list, std::int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Appends `id` to the owned list `Key` names unless it is there; the whole list is stored.
template <class Get, class Set>
void Own(std::int32_t id, Get get, Set set) {
    StatusList list = get();
    // An id already owned is not added again, and nothing is written. This keeps each position in
    // the list a record of when the skin was gained, which the shop's sorting relies on.
    if (Contains(list, id)) return;
    list.push_back(id);
    set(list);
}

template <class Row>
std::vector<std::int32_t> Buyable(const std::vector<Row>& rows, const std::vector<std::int32_t>& owned) {
    std::vector<std::int32_t> ids;
    // A level id of -1 marks a skin not tied to a level. Defaults are left out because the player
    // has them without an entry in the owned list.
    for (const auto& row : rows)
        if (row.GotByCompleteLevelId == -1 && !row.IsDefault && !Contains(owned, row.id))
            ids.push_back(row.id);
    return ids;
}

template <class Row>
std::int32_t UnlockCount(const std::vector<Row>& rows, const std::vector<std::int32_t>& owned) {
    // Defaults are counted from the table and added to the length of the owned list: two defaults
    // and three owned ids give 5.
    std::int32_t defaults = 0;
    for (const auto& row : rows)
        if (row.IsDefault) ++defaults;
    return defaults + static_cast<std::int32_t>(owned.size());
}

template <class Row>
const Row* LevelRow(const std::vector<Row>& rows, std::int32_t levelIndex) {
    // The first matching row in table order wins when several name the same level.
    for (const auto& row : rows)
        if (row.GotByCompleteLevelId == levelIndex) return &row;
    return nullptr;
}
}  // namespace

ThemeManager& ThemeManager::Instance() {
    ThemeManager& manager = BrynSingleton<ThemeManager>::Instance();
    // Outside the constructor: the change messages may reach listeners that ask this manager again.
    if (!manager._started) {
        // Set before the reset, so a listener that calls Instance during the messages gets the
        // manager back instead of starting the reset again.
        manager._started = true;
        manager.ResetVanishedCurrentIds();
    }
    return manager;
}

ThemeManager::ThemeManager() {
    const TemplateService& tables = TemplateService::Instance();
    _boards = AvailableRows(tables.GetBoardskinTemplate());
    _photoFrames = AvailableRows(tables.GetPhotoframeskinTemplate());
    _efxs = AvailableRows(tables.GetEfxskinTemplate());
}

// Falls back to skin 0 for each kind whose saved id has no available row, for example after a skin
// was withdrawn from the table. A valid id is left alone, so no message goes out for it.
void ThemeManager::ResetVanishedCurrentIds() {
    if (!FindRow(_boards, GetCurUsingBoardId())) SetCurUsingBoardId(0);
    if (!FindRow(_photoFrames, GetCurUsingPhotoFrameId())) SetCurUsingPhotoFrameId(0);
    if (!FindRow(_efxs, GetCurUsingEfxId())) SetCurUsingEfxId(0);
}

std::int32_t ThemeManager::GetCurUsingBoardId() const {
    return StatusUtil::CurUsingBoardId();
}
std::int32_t ThemeManager::GetCurUsingPhotoFrameId() const {
    return StatusUtil::CurUsingPhotoFrameId();
}
std::int32_t ThemeManager::GetCurUsingEfxId() const {
    return StatusUtil::CurUsingEfxId();
}
std::vector<std::int32_t> ThemeManager::GetAllGotBoardIdList() const {
    return StatusUtil::GotBoardIdList();
}
std::vector<std::int32_t> ThemeManager::GetAllGotPhotoFrameIdList() const {
    return StatusUtil::GotPhotoFrameIdList();
}
std::vector<std::int32_t> ThemeManager::GetAllEfxFrameIdList() const {
    return StatusUtil::GotEfxIdList();
}

void ThemeManager::SetCurUsingBoardId(std::int32_t id) {
    // Stored before the message goes out, because listeners such as the shop read the current id
    // back from here. The other two setters keep the same order.
    StatusUtil::CurUsingBoardId(id);
    engine::EventBus::Global().Send(GEvent_Cur_Using_Board_Change{});
    UserInfoManager::Instance().UpdateUserProperties();
}

void ThemeManager::SetCurUsingPhotoFrameId(std::int32_t id) {
    StatusUtil::CurUsingPhotoFrameId(id);
    engine::EventBus::Global().Send(GEvent_Cur_Using_PhotoFrame_Change{});
    UserInfoManager::Instance().UpdateUserProperties();
}

void ThemeManager::SetCurUsingEfxId(std::int32_t id) {
    StatusUtil::CurUsingEfxId(id);
    engine::EventBus::Global().Send(GEvent_Cur_Using_Efx_Change{});
    UserInfoManager::Instance().UpdateUserProperties();
}

// Makes the board owned, without putting it in use; the same holds for the frame and effect
// methods below.
void ThemeManager::GetBoard(std::int32_t id) {
    Own(
        id, [] { return StatusUtil::GotBoardIdList(); },
        [](const StatusList& l) { StatusUtil::GotBoardIdList(l); });
}

void ThemeManager::GetPhotoFrame(std::int32_t id) {
    Own(
        id, [] { return StatusUtil::GotPhotoFrameIdList(); },
        [](const StatusList& l) { StatusUtil::GotPhotoFrameIdList(l); });
}

void ThemeManager::GetEfx(std::int32_t id) {
    Own(
        id, [] { return StatusUtil::GotEfxIdList(); },
        [](const StatusList& l) { StatusUtil::GotEfxIdList(l); });
}

bool ThemeManager::IsGotBoardById(std::int32_t id) const {
    if (Contains(GetAllGotBoardIdList(), id)) return true;
    // Reached when the id is not in the list: a default row still counts as owned, an unknown id
    // does not.
    const auto* row = FindRow(_boards, id);
    return row && row->IsDefault;
}

bool ThemeManager::IsGotPhotoFrameById(std::int32_t id) const {
    if (Contains(GetAllGotPhotoFrameIdList(), id)) return true;
    const auto* row = FindRow(_photoFrames, id);
    return row && row->IsDefault;
}

template <class Row>
std::shared_ptr<engine::Sprite> ThemeManager::CachedSprite(SpriteCache& cache, const std::vector<Row>& rows,
                                                           std::int32_t id, bool isThumbnail) {
    // The caller passes one cache per kind and size, so the id alone is enough as the key.
    if (auto it = cache.find(id); it != cache.end()) return it->second;
    const Row* row = FindRow(rows, id);
    if (!row) return nullptr;
    const std::string& name = isThumbnail ? row->ThumbnailAssetName : row->AssetName;
    std::string error;
    auto sprite = _loader->LoadSprite(name, &error);
    if (!sprite) {
        BrynLog::StaticLogError("ThemeManager", "sprite {0} of skin {1}: {2}", name, id, error);
        // A failed load is logged but not cached, so the next request tries the file again.
        return nullptr;
    }
    cache.emplace(id, sprite);
    return sprite;
}

std::shared_ptr<engine::Sprite> ThemeManager::GetBoardSprite(std::int32_t id, bool isThumbnail) {
    // The flag picks the cache and, inside CachedSprite, the asset name; both must agree, or a
    // thumbnail would be handed out as the full picture.
    return CachedSprite(isThumbnail ? _dicBoardThumbnail : _dicBoard, _boards, id, isThumbnail);
}

std::shared_ptr<engine::Sprite> ThemeManager::GetPhotoFrameSprite(std::int32_t id, bool isThumbnail) {
    return CachedSprite(isThumbnail ? _dicPhotoFrameThumbnail : _dicPhotoFrame, _photoFrames, id,
                        isThumbnail);
}

std::shared_ptr<engine::Sprite> ThemeManager::GetEfxSprite(std::int32_t id) {
    // Effects have only a thumbnail cache, so the thumbnail is what is loaded for them.
    return CachedSprite(_dicEfxThumbnail, _efxs, id, true);
}

std::shared_ptr<engine::Sprite> ThemeManager::GetCurUsingBoardSprite() {
    return GetBoardSprite(GetCurUsingBoardId(), false);
}

std::shared_ptr<engine::Sprite> ThemeManager::GetCurUsingPhotoFrameSprite() {
    return GetPhotoFrameSprite(GetCurUsingPhotoFrameId(), false);
}

std::int32_t ThemeManager::GetColorType(std::int32_t boardId) const {
    const auto* row = FindRow(_boards, boardId);
    // A board without a row gets colour type 0.
    return row ? row->GameColorType : 0;
}

std::int32_t ThemeManager::GetCurUsingBoardColorType() const {
    return GetColorType(GetCurUsingBoardId());
}

bool ThemeManager::IsShowPhotoShadow() const {
    const auto* row = FindRow(_photoFrames, GetCurUsingPhotoFrameId());
    // Without a row for the current frame there is no shadow.
    return row && row->HavaShadow;
}

// Builds one entry per available row of `kind`, sorted for the shop grid. Each call makes new
// entries, so a list handed out earlier keeps its old flags until the caller asks again. A kind
// that is not a theme gives an empty list.
std::vector<std::shared_ptr<ThemeData>> ThemeManager::GetDataByPageIndex(GEnum::ItemType kind) {
    _curShowingItemType = kind;
    _showItemData.clear();
    // Shared by the three kinds, whose row types differ; `thumbnail` supplies the matching sprite
    // lookup.
    auto build = [&](const auto& rows, std::int32_t current, const std::vector<std::int32_t>& owned,
                     auto thumbnail) {
        for (const auto& row : rows) {
            auto data = std::make_shared<ThemeData>();
            data->CurItemType = kind;
            data->ImgContent = thumbnail(row.id);
            data->IsChoose = current == row.id;
            data->IsGot = row.IsDefault || Contains(owned, row.id);
            data->id = row.id;
            data->SkinName = row.SkinName;
            data->UnlockByLevelParam = row.GotByCompleteLevelId;
            auto at = std::find(owned.begin(), owned.end(), row.id);
            // The position in the owned list, where lower means gained earlier; -1 means the id is
            // not in it.
            data->GotIndex = at == owned.end() ? -1 : static_cast<std::int32_t>(at - owned.begin());
            _showItemData.push_back(std::move(data));
        }
    };
    switch (kind) {
        case GEnum::ItemType::Theme_Background:
            build(_boards, GetCurUsingBoardId(), GetAllGotBoardIdList(),
                  [this](std::int32_t id) { return GetBoardSprite(id, true); });
            break;
        case GEnum::ItemType::Theme_PhotoFrame:
            build(_photoFrames, GetCurUsingPhotoFrameId(), GetAllGotPhotoFrameIdList(),
                  [this](std::int32_t id) { return GetPhotoFrameSprite(id, true); });
            break;
        case GEnum::ItemType::Theme_Efx:
            build(_efxs, GetCurUsingEfxId(), GetAllEfxFrameIdList(),
                  [this](std::int32_t id) { return GetEfxSprite(id); });
            break;
        default:
            return {};
    }
    // Owned first by acquisition (defaults outside the list have -1 and keep table order), then the rest.
    std::stable_sort(_showItemData.begin(), _showItemData.end(), [](const auto& a, const auto& b) {
        if (a->IsGot != b->IsGot) return a->IsGot;
        // Two unowned skins compare as equal and keep table order. With rows 0, 3, 5, 7, default 0
        // and owned list 7, 3, the grid shows 0, 7, 3, 5.
        return a->IsGot && a->GotIndex < b->GotIndex;
    });
    return _showItemData;
}

// Ids of the skins coins can still buy, in table order. It is worked out from the saved list on
// every call, so a purchase is reflected at once.
std::vector<std::int32_t> ThemeManager::GetUngetThemeListByBuy(GEnum::ItemType kind) const {
    switch (kind) {
        case GEnum::ItemType::Theme_Background:
            return Buyable(_boards, GetAllGotBoardIdList());
        case GEnum::ItemType::Theme_PhotoFrame:
            return Buyable(_photoFrames, GetAllGotPhotoFrameIdList());
        case GEnum::ItemType::Theme_Efx:
            return Buyable(_efxs, GetAllEfxFrameIdList());
        default:
            return {};
    }
}

bool ThemeManager::IsExistUngetThemeByBuy(GEnum::ItemType kind) const {
    return !GetUngetThemeListByBuy(kind).empty();
}

bool ThemeManager::IsExistUngetThemeByBuy() const {
    // Effects are not asked about here, so an unowned effect alone gives false.
    return IsExistUngetThemeByBuy(GEnum::ItemType::Theme_PhotoFrame) ||
           IsExistUngetThemeByBuy(GEnum::ItemType::Theme_Background);
}

std::shared_ptr<RewardItem> ThemeManager::GetRandomTheme(GEnum::ItemType kind) const {
    auto ids = GetUngetThemeListByBuy(kind);
    // Tested before the draw, which needs at least one candidate; callers take null as nothing
    // left to give.
    if (ids.empty()) return nullptr;
    // The index runs from 0 to size - 1. The draw only names a skin; ownership does not change
    // until the item is granted.
    int at = RandomSource::Shared().Range(0, static_cast<int>(ids.size()));
    return std::make_shared<RewardItem>(kind, std::to_string(ids[static_cast<std::size_t>(at)]));
}

std::int32_t ThemeManager::GetThemeCount(GEnum::ItemType kind) const {
    switch (kind) {
        case GEnum::ItemType::Theme_Background:
            // Counts available rows, owned or not, the total the shop prints next to the unlocked
            // count.
            return static_cast<std::int32_t>(_boards.size());
        case GEnum::ItemType::Theme_PhotoFrame:
            return static_cast<std::int32_t>(_photoFrames.size());
        case GEnum::ItemType::Theme_Efx:
            return static_cast<std::int32_t>(_efxs.size());
        default:
            return 0;
    }
}

std::int32_t ThemeManager::GetUnlockThemeCount(GEnum::ItemType kind) const {
    switch (kind) {
        case GEnum::ItemType::Theme_Background:
            return UnlockCount(_boards, GetAllGotBoardIdList());
        case GEnum::ItemType::Theme_PhotoFrame:
            return UnlockCount(_photoFrames, GetAllGotPhotoFrameIdList());
        case GEnum::ItemType::Theme_Efx:
            return UnlockCount(_efxs, GetAllEfxFrameIdList());
        default:
            return 0;
    }
}

// The unowned skin that level `levelIndex` gives, or null. A frame comes before a board, so when a
// level has both, the board is offered only once the frame is owned.
std::shared_ptr<RewardItem> ThemeManager::GetPhotoFrameRewardByLevel(std::int32_t levelIndex) const {
    if (const auto* frame = LevelRow(_photoFrames, levelIndex); frame && !IsGotPhotoFrameById(frame->id))
        return std::make_shared<RewardItem>(GEnum::ItemType::Theme_PhotoFrame, std::to_string(frame->id));
    if (const auto* board = LevelRow(_boards, levelIndex); board && !IsGotBoardById(board->id))
        return std::make_shared<RewardItem>(GEnum::ItemType::Theme_Background, std::to_string(board->id));
    return nullptr;
}

void ThemeManager::CleanRes(GEnum::ItemType) {}

void ThemeManager::Dispose() {
    // The rows are filled only in the constructor, so after this the lookups find no skins in this
    // manager.
    _boards.clear();
    _photoFrames.clear();
    _efxs.clear();
    _dicBoard.clear();
    _dicBoardThumbnail.clear();
    _dicPhotoFrame.clear();
    _dicPhotoFrameThumbnail.clear();
    _dicEfxThumbnail.clear();
    _showItemData.clear();
    // The caches drop their sprites before the loader unloads its assets.
    _loader->UnloadAll();
}
