/*
 * Computes the rewards and bar numbers of the level-complete popup and stores their effects as it
 * goes. DecideCollectionBox comes first for a side level, because SideBar and SideBoxFull read its
 * result. It and GiftBar change the stored progress, so each should run once per finished level.
 * The bars then animate from values taken before that change.
 */
#include "progression/CompleteRules.h"

#include <algorithm>

#include "core/GameConfig.h"
#include "core/RandomSource.h"
#include "core/StatusUtil.h"
#include "progression/CollectionManager.h"
#include "progression/ItemTool.h"

float CompleteBar::EndRate() const {
    // A progress past the target fills the bar and no more.
    return Full > 0 ? std::clamp(1.0f - static_cast<float>(Target) / static_cast<float>(Full), 0.0f, 1.0f)
                    : 0.0f;
}

std::string CompleteBar::Text(std::int32_t shown) const {
    return Percent ? std::to_string(shown) + "%" : std::to_string(shown) + " / " + std::to_string(Full);
}

CollectionBoxResult CompleteRules::DecideCollectionBox(bool newestSideLevel) {
    CollectionBoxResult box;
    std::int32_t progress = StatusUtil::CompletedSideLevelProgress();
    // The stored progress already includes the level just finished: 3 stored means the bar opens
    // at 2.
    box.PreProgress = progress - (newestSideLevel ? 1 : 0);
    // Read before any unlock, because the first unlock raises the need from 1 to 3.
    box.TargetProgress = CollectionManager::NeedCompleteCount();
    bool full = newestSideLevel && progress >= box.TargetProgress;
    if (!full && !GameConfig::CheatGiftBox) return box;

    StatusUtil::CompletedSideLevelProgress(0);
    auto& collections = CollectionManager::Instance();
    std::size_t unlocked = StatusUtil::UnlockCollectionID().size();
    bool someLocked = unlocked < collections.TotalCollectionsDic().size();
    // The first three collections are certain; after that a draw decides between a collection and
    // coins, as long as something is still locked.
    if (unlocked < 3 || (someLocked && RandomSource::Shared().Range(0, 2) == 0))
        box.Collection = collections.UnlockRadomCollection();
    // Also covers an unlock that returned null, as when the table has fewer than three collections
    // and all are unlocked, so an opened box always holds a prize.
    if (!box.Collection) {
        ItemTool::AddCoin(CollectionCoins, false, nullptr);
        box.CoinReward = CollectionCoins;
    }
    return box;
}

CompleteBar CompleteRules::GiftBar(std::int32_t tileCount) {
    CompleteBar bar;
    bar.Percent = true;
    bar.Full = 100;
    bar.Shown = StatusUtil::GiftBoxProgress();
    // The surplus is dropped: 80 plus 30 tiles stops at 100 and stores 0, not 10, while the badge
    // still says +30.
    bar.Target = GameConfig::CheatGiftBox ? 100 : std::min(100, bar.Shown + tileCount);
    bar.Badge = "+" + std::to_string(tileCount);
    StatusUtil::GiftBoxProgress(bar.Target >= 100 ? 0 : bar.Target);
    return bar;
}

CompleteBar CompleteRules::SideBar(const CollectionBoxResult& box, bool newestSideLevel) {
    CompleteBar bar;
    bar.Full = box.TargetProgress;
    bar.Shown = box.PreProgress;
    // On a replayed level the target equals the number shown, so the bar stays still.
    bar.Target = box.PreProgress + (newestSideLevel ? 1 : 0);
    bar.Badge = newestSideLevel ? "+1" : "+0";
    return bar;
}

bool CompleteRules::SideBoxFull(const CompleteBar& bar, const CollectionBoxResult& box) {
    return (bar.Target >= bar.Full || GameConfig::CheatGiftBox) && box.HasPrize();
}

double CompleteRules::NextWait(bool interstitialLoaded, bool boxClaimed) {
    return StatusUtil::HighestNormalLevelIndex() >= GameConfig::StartShowINLevel && interstitialLoaded &&
                   !boxClaimed
               ? 0.5
               : 0.0;
}

bool CompleteRules::NextInterstitial(bool boxClaimed, bool side) {
    return StatusUtil::HighestNormalLevelIndex() >= GameConfig::StartShowINLevel && !boxClaimed && !side;
}

bool CompleteRules::TakeRateTurn() {
    std::int64_t highest = StatusUtil::HighestNormalLevelIndex();
    std::int64_t current = StatusUtil::CurrentNormalLevelIndex();
    const auto& rateLevels = GameConfig::RateShowLevelIndexList;
    // Replaying an older level never takes the turn, even if that level is on the list.
    if (std::find(rateLevels.begin(), rateLevels.end(), highest) == rateLevels.end() || current != highest)
        return false;
    auto shown = StatusUtil::RateShownLevelList();
    if (std::find(shown.begin(), shown.end(), current) != shown.end()) return false;
    shown.push_back(static_cast<std::int32_t>(current));
    StatusUtil::RateShownLevelList(shown);
    return true;
}
