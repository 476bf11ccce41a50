// The test-build switch that production-only behaviour reads.
#include "WorldTest.h"
#include "core/TestManager.h"

// Checks that the static test-build query falls back to the negated build option while no
// TestManager exists, and from then on follows each change of that component's Product.
class TestBuildSwitch : public WorldTest {};

TEST_F(TestBuildSwitch, FollowsThePresentTestManagerElseTheBuildOption) {
    EXPECT_EQ(TestManager::IsTestBuild(), !QUILBEX_PRODUCT) << "no TestManager yet";
    auto* test = World().CreateObject("TestManager")->AddComponent<TestManager>();
    for (bool product : {true, false, true}) {
        test->Product = product;
        EXPECT_EQ(TestManager::IsTestBuild(), !product) << "Product " << product;
    }
}
