// progression/CompleteRules.h: what the level-complete popup decides, apart from its view: the collection
// box at open, the gift and side progress bars, and the rules of its next button and of the rate popup.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "progression/CollectionData.h"

// The collection box as decided when the popup opens.
struct CollectionBoxResult {
    std::int32_t PreProgress = 0;     // side progress before this level
    std::int32_t TargetProgress = 0;  // side levels the box needs
    std::shared_ptr<CollectionData> Collection;
    std::int32_t CoinReward = 0;
    bool HasPrize() const { return Collection != nullptr || CoinReward > 0; }
};

// The progress bar of the popup: what it shows at open and where it ends.
struct CompleteBar {
    std::int32_t Shown = 0;   // the number shown at open
    std::int32_t Target = 0;  // the number it counts to
    std::int32_t Full = 0;    // the bar's full scale
    std::string Badge;        // "+N"
    // Where the bar stops, as the part of its width left empty (0: full).
    float EndRate() const;
    // The bar's text for a shown number.
    std::string Text(std::int32_t shown) const;
    bool Percent = false;
};

class CompleteRules {
public:
    static constexpr std::int32_t CollectionCoins = 200;

    // Step 2 of the popup's open. A full box (the progress at least the target: a progress that went past
    // the target, as after a merge of unlocks, still opens it) resets the progress and unlocks a collection,
    // or grants 200 coins silently; the collection-box popup shows the coins again with their animation.
    static CollectionBoxResult DecideCollectionBox(bool newestSideLevel);

    // The gift bar of a normal level of `tileCount` tiles; stores the new gift progress (0 at a full bar).
    static CompleteBar GiftBar(std::int32_t tileCount);
    // The collection bar of a side level.
    static CompleteBar SideBar(const CollectionBoxResult& box, bool newestSideLevel);
    static bool GiftBoxFull(const CompleteBar& bar) { return bar.Target >= 100; }
    // The collection popup opens only for a full box that was decided with a prize.
    static bool SideBoxFull(const CompleteBar& bar, const CollectionBoxResult& box);

    // Next: the wait before the chain and whether the in-level interstitial is asked for.
    static double NextWait(bool interstitialLoaded, bool boxClaimed);
    static bool NextInterstitial(bool boxClaimed, bool side);
    // The rate popup's turn: at most once per current normal level, on the newest level of the rate list.
    // True once, marking the level as shown.
    static bool TakeRateTurn();

    CompleteRules() = delete;
};
