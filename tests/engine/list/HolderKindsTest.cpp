// A recycling list with two kinds of holder: a pooled holder only comes back for an item of its kind.
#include <gtest/gtest.h>

#include "WorldTest.h"
#include "engine/list/RecyclingView.h"

using namespace engine;

namespace {

struct KindHolder : ViewsHolder {
    int kind = 0;
};

// Even items are one kind, odd items the other.
class TwoKindList : public RecyclingView {
public:
    int created = 0;

protected:
    std::unique_ptr<ViewsHolder> CreateViewsHolder(int itemIndex) override {
        auto h = std::make_unique<KindHolder>();
        h->kind = itemIndex % 2;
        h->root = World::Current().CreateObject("Cell" + std::to_string(created++));
        return h;
    }
    void UpdateViewsHolder(ViewsHolder&) override {}
    bool CanReuseViewsHolder(const ViewsHolder& holder, int itemIndex) const override {
        return static_cast<const KindHolder&>(holder).kind == itemIndex % 2;
    }
};

}  // namespace

class HolderKindsTest : public WorldTest {};

TEST_F(HolderKindsTest, ScrollingTakesOnlyPooledHoldersOfTheItemsKind) {
    Object* root = World().CreateObject("List");
    root->Transform().sizeDelta = {400, 800};
    auto* view = root->AddComponent<TwoKindList>();
    view->parameters.viewport = root;
    view->parameters.content = root->CreateChild("Content");
    view->parameters.margin = 0;
    view->ResetItems(500);
    Frames(1);
    for (float offset = 0; offset < view->ContentLength(); offset += 170) {
        view->SetScrollOffset(offset);
        for (auto& h : view->VisibleHolders())
            ASSERT_EQ(static_cast<KindHolder&>(*h).kind, h->itemIndex % 2)
                << h->itemIndex << " at " << offset;
    }
    // Holders are still reused: a few per kind beyond what one screen shows.
    EXPECT_LE(view->created, 2 * 12);
}
