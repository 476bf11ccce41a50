// puzzle/BoardRules.h: the board's rules as plain data: the form group of every slot, the arrangement (tile
// to slot), the deal, the restore check, swaps and what they place, the count of tiles in place with its
// high-water mark, the hint's choice and the step cost. No views, so it can be played out in a test alone.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/GEnum.h"
#include "core/RandomSource.h"
#include "puzzle/SaveData.h"

class BoardRules {
public:
    // RightIndex to the index of the slot where that tile now sits.
    using Arrangement = std::map<int, int>;

    BoardRules() = default;
    // `forms`: the form group of every slot, index = RightIndex. The arrangement starts empty.
    explicit BoardRules(std::vector<int> forms);

    int TileCount() const { return static_cast<int>(_forms.size()); }
    const std::vector<int>& Forms() const { return _forms; }
    // Number of form groups: 1 + the highest group.
    int FormCount() const { return _formCount; }

    const Arrangement& Positions() const { return _positions; }
    void SetArrangement(Arrangement arrangement) { _positions = std::move(arrangement); }
    // The tile arrives home without a partner (finishing at once); the arrangement is whole again once every
    // tile is home.
    void PlaceHome(int tile) { _positions[tile] = tile; }
    bool InPlace(int tile) const;
    int CountInPlace() const;

    // Why these groups cannot be dealt out of place (a group of one tile), or empty.
    static std::string GroupError(const std::vector<int>& forms);
    // A fresh arrangement: no tile at home, every tile in a slot of its own group, groups dealt
    // independently. Each attempt shuffles every group's queue with a new generator and is thrown away while
    // a tile lands home. std::invalid_argument for a form outside [0, formCount) or a group of one tile.
    static Arrangement Deal(const std::vector<int>& forms, int formCount,
                            const RandomSource::Factory& newGenerator = RandomSource::NewGenerator);
    Arrangement Deal(const RandomSource::Factory& newGenerator = RandomSource::NewGenerator) const {
        return Deal(_forms, _formCount, newGenerator);
    }
    // Whether `arrangement` is a permutation of this board's slots keeping every tile in its own group; the
    // reason when not.
    bool Fits(const Arrangement& arrangement, std::string* reason = nullptr) const;

    // What a saved game is checked against.
    struct RestoreContext {
        std::int32_t LevelVersion = 0;
        GEnum::FormType FormType = GEnum::FormType::Square;
        std::int64_t ID = 0;
        GEnum::LevelType Type = GEnum::LevelType::Normal;
        bool SideLevel = false;
        // The persisted limit still of the previous level, and the steps left.
        int MaxHeart = 0;
        int CurrentHeart = 0;
    };
    // Why `save` cannot be played on this board, or empty when it can.
    std::string RestoreRefusal(const SaveData& save, const RestoreContext& context) const;

    struct SwapResult {
        bool Fixed1 = false;  // tile1 sits home after the swap
        bool Fixed2 = false;
        int Placed = -1;  // tile1 when it is home, else tile2 when it is, else -1
        bool CostsStep() const { return Placed < 0; }
    };
    // The two tiles exchange their slots.
    SwapResult Swap(int tile1, int tile2);
    // Steps left after a swap that placed no tile; never below 0.
    static int StepsAfterCost(int heartLeft);

    // The hint's pick: walking `order`, the first tile that is not home and not locked whose home slot holds
    // an unlocked tile; {chosen, occupant}. `locked` is indexed by RightIndex.
    std::optional<std::pair<int, int>> HintChoice(const std::vector<int>& order,
                                                  const std::vector<bool>& locked) const;

    struct CountResult {
        int Count = 0;
        float Progress = 0;
        // The high-water mark crossed `rewardAt` on a placing swap.
        bool StageReward = false;
        bool Complete = false;
        // The StarCount to report, when the count reaches a step of progress for the difficulty.
        std::optional<int> Stars;
    };
    // Counts the tiles in place and raises the high-water mark. `placing`: counted after a swap that placed a
    // tile; `rewardAllowed`: a normal level, or steps are left; `rewardAt`: the count that earns the stage
    // reward.
    CountResult Count(int diffIndex, bool placing, bool rewardAllowed, int rewardAt);
    float Progress() const { return _progress; }
    int FinishTileCount() const { return _finishTileCount; }

private:
    std::vector<int> _forms;
    int _formCount = 0;
    Arrangement _positions;
    float _progress = 0;
    int _finishTileCount = 0;
};
