// progression/CollectionManager.h: the collection table and the unlock rules of the album. Collections are
// numbered 0 to count - 1; the number is both their position and their ID.
#pragma once
#include <cstdint>
#include <memory>

#include "core/BrynSingleton.h"
#include "core/OrderedDictionary.h"
#include "progression/CollectionData.h"

class CollectionManager : public BrynSingleton<CollectionManager> {
public:
    using CollectionDic = OrderedDictionary<std::int32_t, std::shared_ptr<CollectionData>>;

    // Builds the table from the collection rows in table order; a repeated id is skipped.
    void Init();
    const CollectionDic& TotalCollectionsDic() const { return _totalCollectionsDic; }

    // Side levels a box needs: 1 while nothing is unlocked, else 3.
    static std::int32_t NeedCompleteCount();
    // The box's fill in percent, truncated.
    static std::int32_t GetBoxProgress();
    // Unlocks one locked collection (number 0 first, then a uniform draw among the locked ones), stores it as
    // unlocked and new, and sends GEvent_Refresh_Collection; null when every collection is unlocked.
    std::shared_ptr<CollectionData> UnlockRadomCollection();
    // Every collection unlocked (the test panel); the new marks stay as they are.
    void UnlockAllCollection();
    // The first viewing of `id` in the album clears its new mark.
    void ShowDetial(std::int32_t id);
    static bool HaveCollectionUnseen();

    std::shared_ptr<CollectionData> Find(std::int32_t id) const;

private:
    CollectionDic _totalCollectionsDic;
};
