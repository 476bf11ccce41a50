// puzzle/GameManager.h: the board of the running level: builds the tiles from the layout, turns tile input
// into selections and swaps, and applies what the board's rules (BoardRules) decide to the tile views: their
// slots, moves, sounds and effects; restores, hints and saves.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BrynSingleton.h"
#include "core/GEnum.h"
#include "engine/input/PointerEventData.h"
#include "engine/tween/Tween.h"
#include "puzzle/BoardRules.h"
#include "puzzle/GameBoardHost.h"
#include "puzzle/PanelGameData.h"
#include "puzzle/SaveData.h"
#include "puzzle/Tile.h"

class SoftMaskPoint;

class GameManager : public BrynSingleton<GameManager> {
public:
    GameManager();

    // Builds the board for `data` on `panel`; false (and `error`, also logged) when the layout cannot be
    // played.
    bool InitGame(GameBoardHost* panel, std::shared_ptr<PanelGameData> data, std::string* error = nullptr);
    void InitData();
    bool InitTile(std::string& error);
    void InitLevel();
    // Places the built tiles under the host's tile layer at their slots and builds their outlines.
    void InitTileViews();
    // A fresh arrangement, RightIndex to slot: no tile at home, every tile within its form group. Every
    // group must hold at least two tiles (std::invalid_argument otherwise).
    static std::map<int, int> ShuffleList(const std::vector<Tile*>& tiles, int formCount);
    // The layout path of the level being opened ("Level/L_2_1"), or empty with `error`.
    std::string LayoutPath(std::string& error) const;

    void OnPointerDown(Tile* tile, engine::PointerEventData& e);
    void OnBeginDrag(Tile* tile, engine::PointerEventData& e);
    void OnDrag(Tile* tile, engine::PointerEventData& e);
    void OnPointerUp(Tile* tile, engine::PointerEventData& e);

    void ExchangeTile(Tile* tile1, Tile* tile2, std::function<void()> callback, bool dragging, bool fromHint);
    void KillPlayingAnimaiton();
    void RigestAnimation(engine::Tween tween);
    void ResetSelectingTile(Tile* tile);
    bool CheckComplete(Tile* fixedTile);
    void GameComplete();
    void Skip();
    void PointAnimation(Tile* tile, engine::Vector3 worldPosition);
    // Places one misplaced tile; false when no tile could be placed (the caller keeps the hint item then).
    bool Hint();

    // The tutorials: the first-level hand, the side-level tutorial's states (-1: the next one), the hand
    // hidden, and the hand moving from a tile to its home slot.
    void RefreshGuideAnimatoin();
    void RefreshSideGuideState(int sideState);
    void HideGuideAnimatoin();
    void GuideHandAni(Tile* tile);
    // Hidden tiles of a side level: in the tutorial tiles 4 and 7, the others kept still; otherwise `count`
    // distinct tiles drawn at random. Each turns hidden with `blurred`; the indexes hidden, in draw order.
    std::vector<int> HideSideTiles(std::shared_ptr<engine::Texture> blurred, int count, bool tutorial);
    static std::vector<int> ChooseHiddenTiles(int tileCount, int count);

    void SaveGame();
    std::optional<SaveData> LoadGame() const;
    // Whether `save` may be used on the board just built, with the reason when not.
    bool CanRestore(const SaveData& save, std::string& reason) const;

    // The drag clamp: keeps the tile's rectangle inside the drag area.
    engine::Vector3 InParentRect(const Tile& tile, engine::Vector3 position) const;

    // Side-level steps: reads and writes the persisted CurrentHeart; every write sends GEvent_Step_Refresh.
    int HeartLeft() const;
    void HeartLeft(int value);

    // The tiles of the running board (index = home slot); none once its screen or any of its tiles is gone.
    std::vector<Tile*> TileList() const;
    const std::map<int, int>& TilePositionDic() const { return _rules.Positions(); }
    const std::map<int, engine::Vector3>& TileRightPositionDic() const { return _tileRightPositionDic; }
    int FinishTileCount() const { return _rules.FinishTileCount(); }
    float PlayingProgress() const { return _rules.Progress(); }
    bool IsGameComplete() const { return _gameComplete; }
    int TileFormCount() const { return _rules.FormCount(); }
    int LevelVersion() const { return _levelVersion; }
    Tile* SelectingTile() const { return _selectingTile.Get(); }
    Tile* CheckingTile() const { return _checkingTile.Get(); }

    bool StartAni = false;  // while true tiles ignore input; nothing sets it
    GEnum::GuideState GuideState = GEnum::GuideState::None;

private:
    bool IsSideLevel() const;
    // The first normal level is being learnt: a normal level while the highest reached is the first.
    bool OnFirstNormalLevel() const;
    // World position of a slot of the tile layer.
    engine::Vector3 SlotWorld(int slot) const;
    void PointHand(engine::Vector3 from, engine::Vector3 to);
    // The release itself; OnPointerUp points the first-level hand after it.
    void Release(Tile* tile, engine::PointerEventData& e);
    void MoveToSlot(Tile* tile, std::function<void()> then);
    // The screen and every tile of the board still exist.
    bool BoardLive() const;

    // Weak: the screen and its tiles go when a level ends, before the next board is built.
    engine::Handle<GameBoardHost> _panelGame;
    std::shared_ptr<PanelGameData> _data;
    int _levelVersion = 0;
    // The form the board was built with; a page merged meanwhile may rewrite the level record's.
    GEnum::FormType _boardFormType = GEnum::FormType::Square;
    bool _gameComplete = false;
    std::vector<engine::Handle<Tile>> _tileList;
    // Counts boards built, so that a delayed action of an old board does nothing on a new one.
    int _boardSerial = 0;
    // Skip is moving the tiles home; the level completes when they arrive.
    bool _skipping = false;
    // The form groups, the arrangement (TilePositionDic), the tiles in place and their high-water mark.
    BoardRules _rules;
    std::map<int, engine::Vector3> _tileRightPositionDic;
    std::vector<engine::Tween> _aniList;
    int _tileCurrentIndexCache = 0;
    float _tileMoveDuration;
    engine::Handle<Tile> _selectingTile;
    engine::Handle<Tile> _checkingTile;
    engine::Vector3 _offsetPosition;
    std::vector<engine::Handle<SoftMaskPoint>> _softMaskPointPool;
    bool _draging = false;
};
