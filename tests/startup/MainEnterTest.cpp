// The screen set-up of the start-up: the reference resolution and its match by device class.
#include "GameFixture.h"
#include "engine/ui/Screen.h"
#include "startup/MainEnter.h"
#include "ui/framework/UIRoot.h"

class MainEnterTest : public GameTest {};

TEST_F(MainEnterTest, ReferenceResolutionByDeviceClass) {
    struct Case {
        int w, h;
        float dpi;
        engine::Vector2 resolution;
        float match;
    } cases[] = {
        {1080, 2400, 400, {1080, 1920}, 0},  // long phone: follows the width
        {1536, 2048, 264, {1800, 2880}, 1},  // pad
        {1080, 1920, 480, {1080, 1920}, 1},  // phone
        {1080, 1920, 0, {1080, 1920}, 1},    // dpi unknown: a phone too
    };
    for (const auto& c : cases) {
        engine::World::Reset();
        PlatformUtil::ResetDeviceType();
        engine::Screen::SetSize(c.w, c.h);
        platform::JavaRuntime::SetScreenDpi(c.dpi);
        MainEnter::InitGUI();
        auto* root = UIRoot::Instance();
        ASSERT_TRUE(root);
        EXPECT_EQ(root->GetResolution().x, c.resolution.x) << c.w << "x" << c.h;
        EXPECT_EQ(root->GetResolution().y, c.resolution.y) << c.w << "x" << c.h;
        EXPECT_EQ(root->GetMatchOrWidthOrHeight(), c.match) << c.w << "x" << c.h;
    }
    engine::Screen::SetSize(1080, 1920);
}
