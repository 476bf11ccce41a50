// progression/ThemeManager.h: the three skin kinds (boards, photo frames, tile-fix effects): their available
// table rows, which the player owns and uses, their sprites (each loaded once), the theme screen's list and
// the skins that can still be bought or won.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/BrynSingleton.h"
#include "core/GEnum.h"
#include "core/RewardItem.h"
#include "core/Templates.h"
#include "core/ThemeData.h"
#include "engine/gfx/Sprite.h"
#include "engine/resources/ResLoader.h"

class ThemeManager : public BrynSingleton<ThemeManager> {
public:
    // The instance, with a current id that lost its row already reset to 0 (and its message sent).
    static ThemeManager& Instance();

    std::int32_t GetCurUsingBoardId() const;
    std::int32_t GetCurUsingPhotoFrameId() const;
    std::int32_t GetCurUsingEfxId() const;
    std::vector<std::int32_t> GetAllGotBoardIdList() const;
    std::vector<std::int32_t> GetAllGotPhotoFrameIdList() const;
    std::vector<std::int32_t> GetAllEfxFrameIdList() const;
    // Store the id, send its change message and refresh the statistics; the id need not be owned.
    void SetCurUsingBoardId(std::int32_t id);
    void SetCurUsingPhotoFrameId(std::int32_t id);
    void SetCurUsingEfxId(std::int32_t id);
    // Append the id to the kind's owned list unless it is there.
    void GetBoard(std::int32_t id);
    void GetPhotoFrame(std::int32_t id);
    void GetEfx(std::int32_t id);
    // Owned, or an available default row.
    bool IsGotBoardById(std::int32_t id) const;
    bool IsGotPhotoFrameById(std::int32_t id) const;

    // Null when no available row has the id or its sprite does not load.
    std::shared_ptr<engine::Sprite> GetBoardSprite(std::int32_t id, bool isThumbnail);
    std::shared_ptr<engine::Sprite> GetPhotoFrameSprite(std::int32_t id, bool isThumbnail);
    std::shared_ptr<engine::Sprite> GetEfxSprite(std::int32_t id);
    std::shared_ptr<engine::Sprite> GetCurUsingBoardSprite();
    std::shared_ptr<engine::Sprite> GetCurUsingPhotoFrameSprite();
    std::int32_t GetColorType(std::int32_t boardId) const;
    std::int32_t GetCurUsingBoardColorType() const;
    bool IsShowPhotoShadow() const;

    // The theme screen's list of a kind: owned first, in the order acquired, then the rest in table order.
    std::vector<std::shared_ptr<ThemeData>> GetDataByPageIndex(GEnum::ItemType kind);
    // Neither default, owned nor a level reward, in table order.
    std::vector<std::int32_t> GetUngetThemeListByBuy(GEnum::ItemType kind) const;
    bool IsExistUngetThemeByBuy(GEnum::ItemType kind) const;
    // Frames, failing that boards.
    bool IsExistUngetThemeByBuy() const;
    // A uniformly drawn buyable skin of the kind, or null.
    std::shared_ptr<RewardItem> GetRandomTheme(GEnum::ItemType kind) const;
    std::int32_t GetThemeCount(GEnum::ItemType kind) const;
    std::int32_t GetUnlockThemeCount(GEnum::ItemType kind) const;
    // The frame, else the board, that the start of level `levelIndex` hands out when not yet owned.
    std::shared_ptr<RewardItem> GetPhotoFrameRewardByLevel(std::int32_t levelIndex) const;
    // The game screen calls it after each skin change; nothing needs releasing.
    void CleanRes(GEnum::ItemType kind);
    void Dispose();

    const std::vector<BoardskinTemplate>& Boards() const { return _boards; }
    const std::vector<PhotoframeskinTemplate>& PhotoFrames() const { return _photoFrames; }
    const std::vector<EfxskinTemplate>& Efxs() const { return _efxs; }
    // Sprites the loader holds (each loaded once per id and kind).
    std::size_t LoadedSpriteCount() const { return _loader ? _loader->HeldAssets() : 0; }

private:
    friend class BrynSingleton<ThemeManager>;
    ThemeManager();
    void ResetVanishedCurrentIds();
    template <class Row>
    std::shared_ptr<engine::Sprite> CachedSprite(
        std::unordered_map<std::int32_t, std::shared_ptr<engine::Sprite>>& cache,
        const std::vector<Row>& rows, std::int32_t id, bool isThumbnail);

    bool _started = false;
    std::vector<BoardskinTemplate> _boards;
    std::vector<PhotoframeskinTemplate> _photoFrames;
    std::vector<EfxskinTemplate> _efxs;
    GEnum::ItemType _curShowingItemType = GEnum::ItemType::None;
    std::vector<std::shared_ptr<ThemeData>> _showItemData;
    using SpriteCache = std::unordered_map<std::int32_t, std::shared_ptr<engine::Sprite>>;
    SpriteCache _dicBoard, _dicBoardThumbnail, _dicPhotoFrame, _dicPhotoFrameThumbnail, _dicEfxThumbnail;
    std::shared_ptr<engine::ResLoader> _loader = engine::ResLoader::Allocate();
};
