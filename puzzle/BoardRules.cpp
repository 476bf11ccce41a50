/*
 * Keeps the puzzle's arrangement as a map from tile to slot, where a tile is home when both
 * numbers are equal. An arrangement is dealt, or taken from a save that passes the restore check,
 * and then stored; swaps change it in place. Swapping does not touch the progress or the
 * high-water mark: those move only when the tiles are counted, so a count has to follow a change
 * before progress is read.
 */
#include "puzzle/BoardRules.h"

#include <algorithm>
#include <stdexcept>

BoardRules::BoardRules(std::vector<int> forms) : _forms(std::move(forms)) {
    // The highest group plus one, so {0, 2, 2} gives 3 although group 1 is empty; an empty board
    // gives 0.
    for (int f : _forms) _formCount = std::max(_formCount, f + 1);
}

bool BoardRules::InPlace(int tile) const {
    auto at = _positions.find(tile);
    return at != _positions.end() && at->second == tile;
}

int BoardRules::CountInPlace() const {
    int count = 0;
    for (auto [tile, slot] : _positions) count += tile == slot ? 1 : 0;
    return count;
}

std::string BoardRules::GroupError(const std::vector<int>& forms) {
    std::map<int, int> sizes;
    for (int f : forms) ++sizes[f];
    for (auto [group, count] : sizes)
        if (count < 2)
            return "form group " + std::to_string(group) + " has " + std::to_string(count) +
                   " tile; every group needs at least two";
    return {};
}

BoardRules::Arrangement BoardRules::Deal(const std::vector<int>& forms, int formCount,
                                         const RandomSource::Factory& newGenerator) {
    std::vector<int> sizes(static_cast<std::size_t>(std::max(formCount, 0)), 0);
    for (int f : forms) {
        if (f < 0 || f >= formCount) throw std::invalid_argument("a tile outside the form groups");
        ++sizes[static_cast<std::size_t>(f)];
    }
    // Such a tile could only be dealt its own slot, so the loop below would never end. Empty
    // groups pass.
    for (int n : sizes)
        if (n == 1) throw std::invalid_argument("a form group of one tile cannot be dealt out of place");
    const int tiles = static_cast<int>(forms.size());
    // One generator per deal: seeding one costs more than the shuffles it draws for.
    auto random = newGenerator();
    // A deal with a tile at home is drawn again in full; the slots are checked before any map is made, and
    // the queues are reused, since a board of many small groups may take many draws.
    std::vector<std::vector<int>> queues(sizes.size());
    // Per group, the index of the next queue entry to hand out.
    std::vector<std::size_t> front(queues.size(), 0);
    std::vector<int> slots(static_cast<std::size_t>(tiles), 0);
    while (true) {
        for (auto& q : queues) q.clear();
        // A group's queue holds its own slots, since tile and home slot share a number; shuffling
        // within it keeps every tile in its group.
        for (int t = 0; t < tiles; ++t) queues[static_cast<std::size_t>(forms[t])].push_back(t);
        for (auto& q : queues)
            for (int i = static_cast<int>(q.size()) - 1; i > 0; --i)
                std::swap(q[i], q[random->Range(0, i + 1)]);
        std::fill(front.begin(), front.end(), 0);
        bool anyHome = false;
        // Stops at the first tile at home. With forms {0, 0, 1, 1} only 0 to 1, 1 to 0, 2 to 3 and
        // 3 to 2 gets through, about one draw in four.
        for (int t = 0; t < tiles && !anyHome; ++t) {
            auto g = static_cast<std::size_t>(forms[t]);
            int slot = queues[g][front[g]++];
            slots[static_cast<std::size_t>(t)] = slot;
            anyHome = slot == t;
        }
        if (anyHome) continue;
        Arrangement result;
        for (int t = 0; t < tiles; ++t)
            result.emplace_hint(result.end(), t, slots[static_cast<std::size_t>(t)]);
        return result;
    }
}

bool BoardRules::Fits(const Arrangement& arrangement, std::string* reason) const {
    auto refuse = [reason](std::string why) {
        if (reason) *reason = std::move(why);
        return false;
    };
    const int n = TileCount();
    if (static_cast<int>(arrangement.size()) != n) return refuse("another tile count");
    std::vector<bool> taken(static_cast<std::size_t>(n), false);
    for (auto [tile, slot] : arrangement) {
        // The range tests come first because they guard the index into `taken`. With n distinct
        // tiles in range, no slot used twice means every slot is filled.
        if (tile < 0 || tile >= n || slot < 0 || slot >= n || taken[static_cast<std::size_t>(slot)])
            return refuse("the arrangement is not a permutation of the slots");
        taken[static_cast<std::size_t>(slot)] = true;
        if (_forms[static_cast<std::size_t>(tile)] != _forms[static_cast<std::size_t>(slot)])
            return refuse("tile " + std::to_string(tile) + " sits in slot " + std::to_string(slot) +
                          " of another form group");
    }
    return true;
}

std::string BoardRules::RestoreRefusal(const SaveData& save, const RestoreContext& context) const {
    if (!save.TilePositionDic) return "no arrangement";
    if (save.LevelVersion != context.LevelVersion) return "another layout version";
    if (save.FormType != context.FormType) return "another tile form";
    if (save.ID != context.ID) return "another level";
    if (save.Type != context.Type) return "another level type";
    if (context.SideLevel) return "a side level";
    if (save.TilePositionDic->size() != _forms.size()) return "another tile count";
    // A limit of 0 or less means steps are not limited, so the steps left count only when there is
    // one.
    if (!(context.MaxHeart <= 0 || context.CurrentHeart > 0)) return "no steps left";
    std::string reason;
    return Fits(*save.TilePositionDic, &reason) ? std::string() : reason;
}

BoardRules::SwapResult BoardRules::Swap(int tile1, int tile2) {
    // Both tiles must already be in the map: indexing adds a missing one at slot 0.
    std::swap(_positions[tile1], _positions[tile2]);
    SwapResult r;
    r.Fixed1 = InPlace(tile1);
    r.Fixed2 = InPlace(tile2);
    // When both land home, tile1 is reported: tile 3 in slot 5 swapped with tile 5 in slot 3 gives
    // 3.
    r.Placed = r.Fixed1 ? tile1 : r.Fixed2 ? tile2 : -1;
    return r;
}

int BoardRules::StepsAfterCost(int heartLeft) {
    return std::max(0, heartLeft - 1);
}

std::optional<std::pair<int, int>> BoardRules::HintChoice(const std::vector<int>& order,
                                                          const std::vector<bool>& locked) const {
    auto isLocked = [&locked](int tile) {
        return tile >= 0 && tile < static_cast<int>(locked.size()) && locked[static_cast<std::size_t>(tile)];
    };
    for (int chosen : order) {
        if (InPlace(chosen) || isLocked(chosen)) continue;
        // The first tile in list order whose slot is the chosen tile's home.
        for (auto [occupant, slot] : _positions) {
            if (slot != chosen) continue;
            // A locked occupant cannot give up the slot, so the search moves on to the next tile
            // in `order`.
            if (isLocked(occupant)) break;
            // With 0 in slot 1, 1 in slot 2 and 2 in slot 0, choosing 0 returns {0, 2}; swapping
            // these two brings 0 home.
            return std::pair{chosen, occupant};
        }
    }
    return std::nullopt;
}

BoardRules::CountResult BoardRules::Count(int diffIndex, bool placing, bool rewardAllowed, int rewardAt) {
    CountResult r;
    if (_forms.empty()) return r;
    r.Count = CountInPlace();
    _progress = static_cast<float>(r.Count) / static_cast<float>(_forms.size());
    r.Progress = _progress;
    if (r.Count > _finishTileCount) {
        const int mark = _finishTileCount;
        _finishTileCount = r.Count;
        // Mark 4, reward at 6 and count 7 earn it. The mark rises even when `placing` or
        // `rewardAllowed` is false, so a threshold passed that way earns nothing later.
        r.StageReward = placing && mark < rewardAt && rewardAt <= r.Count && rewardAllowed;
    }
    // Full progress is exactly 1, as the count is divided by an equal number. Below it, index 2
    // gives stars at 30% and 60%, index 1 at 50%, and other indexes leave Stars unset.
    if (_progress >= 1) {
        r.Complete = true;
        r.Stars = diffIndex + 1;
    } else if (diffIndex == 2) {
        if (_progress >= 0.6f)
            r.Stars = 2;
        else if (_progress >= 0.3f)
            r.Stars = 1;
    } else if (diffIndex == 1 && _progress >= 0.5f) {
        r.Stars = 1;
    }
    return r;
}
