// The coin and hint rewards over the first level of the real start-up, drawn off-screen: each popup shows
// over the game and its picture goes to build/screenshots (the skin reward's comes from the agent's run).
#include <filesystem>

#include "GameFixture.h"
#include "app/FirstScene.h"
#include "core/Settings.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/TextRenderer.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Screen.h"
#include "progression/ItemTool.h"
#include "progression/PanelPopReward.h"
#include "puzzle/GameManager.h"
#include "puzzle/PanelGame.h"
#include "ui/framework/Tarvik.h"

class RewardScreenshotTest : public GameTest {
protected:
    static void SetUpTestSuite() { fonts = std::make_shared<engine::sdl::TextRenderer>(); }
    static void TearDownTestSuite() { fonts.reset(); }

    RewardScreenshotTest() {
        engine::FontMetrics::Install(std::make_shared<engine::sdl::ChainFontMetrics>(fonts));
        Settings::Set(Settings::LoadDefault());
        app::BuildFirstScene(Settings::Current());
        shots = std::string(QUILBEX_BINARY_DIR) + "/screenshots";
        std::filesystem::create_directories(shots);
    }
    ~RewardScreenshotTest() override { engine::FontMetrics::Install(nullptr); }

    // Draws the world and writes it; the picture must not be one flat colour.
    void Shot(const std::string& name) {
        auto renderer =
            engine::sdl::Renderer::CreateOffscreen(engine::Screen::Width(), engine::Screen::Height(), fonts);
        ASSERT_TRUE(renderer);
        std::string error;
        ASSERT_TRUE(renderer->Screenshot(engine::World::Current(), shots + "/" + name, error)) << error;
        auto pixels = renderer->ReadPixels();
        EXPECT_NE(pixels.GetPixel(10, 10), pixels.GetPixel(pixels.Width() / 2, pixels.Height() / 2));
    }
    PanelPopReward* Popup() { return Tarvik::GetPanel<PanelPopReward>(); }

    static inline std::shared_ptr<engine::sdl::TextRenderer> fonts;
    std::string shots;
};

TEST_F(RewardScreenshotTest, CoinsAndAHintShowOverTheFirstLevel) {
    ASSERT_TRUE(PumpUntil([] {
        auto* p = Tarvik::GetPanel<PanelGame>();
        return p && !GameManager::Instance().TileList().empty();
    })) << "the first level never opened";
    Step(1);
    ItemTool::AddCoin(35, true);
    ASSERT_TRUE(Popup());
    Step(0.8);
    Shot("reward_coins.png");
    ASSERT_TRUE(PumpUntil([this] { return !Popup(); }, 5)) << "the coin reward never closed";
    ItemTool::AddHint(1, true);
    ASSERT_TRUE(Popup());
    Step(0.75);
    Shot("reward_hint.png");
    ASSERT_TRUE(PumpUntil([this] { return !Popup(); }, 5)) << "the hint reward never closed";
}
