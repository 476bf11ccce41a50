// Cleaning memory drops the cached pictures nobody holds, on the main thread only, whoever asks.
#include <thread>

#include "WorldTest.h"
#include "core/Loom.h"
#include "core/Util.h"
#include "engine/resources/Resources.h"

namespace {

class CleanRamTest : public WorldTest {
protected:
    CleanRamTest() { World().CreateObject("Loom")->AddComponent<Loom>(); }
};

TEST_F(CleanRamTest, DropsUnheldPicturesOnTheMainThreadWhenAskedFromAWorker) {
    engine::Resources::UnloadUnusedAssets();
    std::size_t base = engine::Resources::CachedAssetCount();
    auto held = engine::Resources::LoadSprite("ic_coin");
    engine::Resources::LoadSprite("ic_hint");  // dropped at once: nobody holds it
    ASSERT_TRUE(held);
    std::size_t before = engine::Resources::CachedAssetCount();
    ASSERT_EQ(before, base + 2);

    std::thread worker([] { Util::CleanRAM(); });
    worker.join();
    EXPECT_EQ(engine::Resources::CachedAssetCount(), before) << "nothing is released off the main thread";
    Frames(1);
    EXPECT_EQ(engine::Resources::CachedAssetCount(), base + 1);
    EXPECT_EQ(engine::Resources::LoadSprite("ic_coin"), held) << "a held picture stays shared";
}

}  // namespace
