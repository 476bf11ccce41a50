// The level list and the difficulty popup over the real start-up: groups and grids by the levels reached,
// the tabs, the close button, starting a level from the grid, and the difficulty popup's choices.
#include <filesystem>
#include <fstream>
#include <functional>

#include "CaseNames.h"
#include "GameFixture.h"
#include "app/FirstScene.h"
#include "core/GameConfig.h"
#include "core/LanguageService.h"
#include "core/Settings.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/TextRenderer.h"
#include "engine/core/Format.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "online/NetPuzzleData.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelManager.h"
#include "puzzle/PanelGame.h"
#include "puzzle/PanelLevel.h"
#include "puzzle/PanelPopDifSelect.h"
#include "ui/framework/Tarvik.h"

namespace {

// The case lambdas further down stand outside the class and work on a reference to the fixture, so
// the helpers they need are public. The constructor only builds the scene; a test has to call
// WaitForFirstLevel before it touches progress or opens a panel.
class LevelListTest : public GameTest {
public:
    void Pump(int frames) { Frames(frames); }

    LevelListTest() {
        Settings::Set(Settings::LoadDefault());
        app::BuildFirstScene(Settings::Current());
    }
    // The screen size is static and outlives the fixture, so the tall screen case would otherwise
    // leave its 2160 height to the next test.
    ~LevelListTest() override { engine::Screen::SetSize(1080, 1920); }
    // The checks run from the outside in and stop at the first null, so this can be polled while
    // the panel is still being built. The tile list comes last: a level counts as playing only
    // when its tiles exist.
    bool Playing() {
        auto* p = Tarvik::GetPanel<PanelGame>();
        return p && p->Data() && p->Data()->LevelData && !GameManager::Instance().TileList().empty();
    }
    void WaitForFirstLevel() {
        ASSERT_TRUE(PumpUntil([this] { return Playing(); }));
    }
    // Normal records from `from` up to, not including, `to`, merged as a page of the backend would be.
    void AddNormal(int from, int to) {
        // The first argument of MergePage picks the list (0 normal, 1 side) and the second is the
        // place of the first record. AddNormal(20, 101) thus sends 81 records with ids 5020 to
        // 5100 for the places 20 to 100.
        std::vector<NetPuzzleData> page;
        for (int i = from; i < to; ++i) {
            NetPuzzleData p;
            p.id = 5000 + i;
            p.data.resource = "http://127.0.0.1:9/" + std::to_string(i) + ".jpg";
            p.data.formType = 0;
            page.push_back(p);
        }
        // Set when the callback has run, whatever result it brings: the bool argument is dropped,
        // so this proves that the merge has ended and not that it succeeded.
        bool done = false;
        LevelManager::Instance().MergePage(0, from, std::make_shared<const std::vector<NetPuzzleData>>(page),
                                           [&](bool) { done = true; });
        ASSERT_TRUE(PumpUntil([&] { return done; }));
    }
    // The panel is looked up again after three frames instead of taking what OpenPanel returns, so
    // null means that it is not open by then. Without data the panel shows its close button.
    PanelLevel* OpenList(std::shared_ptr<PanelLevelData> data = nullptr) {
        Tarvik::OpenPanel<PanelLevel>(UILevel::PopUI, data);
        Frames(3);
        return Tarvik::GetPanel<PanelLevel>();
    }
    // False covers two cases, no object at the path and an object hidden by itself or by a parent,
    // so a misspelt path also reads as hidden.
    static bool Active(PanelLevel* p, const char* path) {
        auto* o = p->GetObject()->Find(path);
        return o && o->ActiveInHierarchy();
    }
    static std::string TextAt(PanelLevel* p, const char* path) {
        return p->GetObject()->Find(path)->GetComponent<engine::Text>()->GetText();
    }
    // The label of the first group cell on screen.
    static std::string FirstGroupLabel(PanelLevel* p) {
        // Null when the cell is not in view. The marker text then makes the comparison in the test
        // fail with something readable instead of a crash.
        auto* holder = p->GroupAdapter()->GetItemViewsHolderIfVisible(0);
        if (!holder) return "<no cell>";
        return static_cast<ItemViewsHolder<CellLevelGroup>*>(holder)->View->TextGroupRage->GetText();
    }
    static std::vector<std::int32_t> Range(int from, int to) {
        std::vector<std::int32_t> out;
        for (int i = from; i < to; ++i) out.push_back(i);
        return out;
    }
};

// setup runs when the first level is already playing and the list is not yet open, so it can shape
// the progress the list reads; check gets the open panel.
struct ListCase {
    const char* name;
    std::function<void(LevelListTest&)> setup;
    std::function<void(LevelListTest&, PanelLevel*)> check;
};

// A group is known by the index of its first level and covers a hundred, newest group first.
// Indices start at 0 and labels at 1, so group 100 reads Lv 101-200.
const ListCase ListCases[] = {
    {"a new player", [](LevelListTest&) {},
     [](LevelListTest& t, PanelLevel* p) {
         EXPECT_FALSE(LevelListTest::Active(p, "ImgSwitch"));
         EXPECT_EQ(p->GroupModels(), (std::vector<std::int32_t>{0}));
         EXPECT_EQ(LevelListTest::FirstGroupLabel(p), "Lv 1-100");
         p->OpenGroup(0);
         t.Pump(2);
         EXPECT_EQ(p->LevelModels(), (std::vector<std::int32_t>{0}));
         EXPECT_EQ(LevelListTest::TextAt(p, "TextLevelRage"), "Lv 1-100");
     }},
    {"the highest at 100 with more than 100 levels",
     [](LevelListTest& t) {
         // The places 20 to 100 join the twenty seed levels at 0 to 19, which makes 101 levels, so
         // index 100 exists and the second group has one cell to show.
         t.AddNormal(20, 101);
         StatusUtil::HighestNormalLevelIndex(100);
     },
     [](LevelListTest&, PanelLevel* p) {
         EXPECT_EQ(p->GroupModels(), (std::vector<std::int32_t>{100, 0}));
         p->OpenGroup(100);
         EXPECT_EQ(p->LevelModels(), (std::vector<std::int32_t>{100}));
         EXPECT_EQ(LevelListTest::TextAt(p, "TextLevelRage"), "Lv 101-200");
     }},
    {"the highest at 100 with exactly 100 levels",
     [](LevelListTest& t) {
         // One record fewer than in the case above: the places end at 99, so the highest index 100
         // points past the list. Opening group 100 then lands in group 0 with its hundred levels.
         t.AddNormal(20, 100);
         StatusUtil::HighestNormalLevelIndex(100);
     },
     [](LevelListTest&, PanelLevel* p) {
         p->OpenGroup(100);
         EXPECT_EQ(p->NowSelectedGroup(), 0);
         EXPECT_EQ(p->LevelModels(), LevelListTest::Range(0, 100));
         EXPECT_EQ(LevelListTest::TextAt(p, "TextLevelRage"), "Lv 1-100");
     }},
    {"the first side level",
     [](LevelListTest&) {
         StatusUtil::HighestSpecialLevelIndex(0);
         StatusUtil::CurrentSpecialLevelIndex(0);
         StatusUtil::CurrentGameMode(1);
     },
     [](LevelListTest&, PanelLevel* p) {
         EXPECT_TRUE(LevelListTest::Active(p, "ImgSwitch"));
         EXPECT_EQ(p->NowTab(), 1);
         EXPECT_EQ(p->GroupModels(), (std::vector<std::int32_t>{0}));
         EXPECT_EQ(LevelListTest::FirstGroupLabel(p),
                   engine::Format(LanguageService::Instance().GetText("side_level_title"), "1-100"));
         p->OpenGroup(0);
         EXPECT_EQ(p->LevelModels(), (std::vector<std::int32_t>{0}));
     }},
    {"the side tab taps while chosen or in a group do nothing",
     [](LevelListTest&) {
         StatusUtil::HighestSpecialLevelIndex(0);
         StatusUtil::HighestNormalLevelIndex(250);
         StatusUtil::CurrentGameMode(1);
     },
     [](LevelListTest&, PanelLevel* p) {
         p->OnBtnSideLevel();
         EXPECT_EQ(p->NowTab(), 1);
         EXPECT_EQ(p->GroupModels(), (std::vector<std::int32_t>{0}));
         p->OnBtnNormalLevel();
         EXPECT_EQ(p->NowTab(), 0);
         // 250 lies in the group that starts at 200 (250 / 100 = 2), so three groups are due. They
         // follow the highest index reached: no level records were added for this case.
         EXPECT_EQ(p->GroupModels(), (std::vector<std::int32_t>{200, 100, 0}));
         p->OpenGroup(0);
         p->OnBtnSideLevel();
         EXPECT_EQ(p->NowTab(), 0);
         EXPECT_TRUE(p->InDetail());
         // Inside a group the close button only goes back to the groups, where the tab switch
         // shows again; the panel itself stays open.
         p->OnBtnClose();
         EXPECT_FALSE(p->InDetail());
         EXPECT_TRUE(LevelListTest::Active(p, "ImgSwitch"));
         EXPECT_FALSE(Tarvik::GetPanel<PanelLevel>()->IsClosing()) << "back, not closed";
     }},
    {"a tall screen", [](LevelListTest&) { engine::Screen::SetSize(1080, 2160); },
     [](LevelListTest& t, PanelLevel* p) {
         // The size was changed in setup, before the panel was opened, so the cell sizes below are
         // those of a 2:1 screen.
         p->OpenGroup(0);
         t.Pump(2);
         EXPECT_FLOAT_EQ(p->CellAdapter()->parameters.itemCrossSize, 167);
         EXPECT_FLOAT_EQ(p->CellAdapter()->parameters.defaultItemSize, 110);
     }},
};

// TEST_P needs a fixture with a parameter, and tests of one suite must share one fixture class, so
// the cases get a class of their own beside the plain TEST_F tests.
class LevelListCases : public LevelListTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(LevelListCases, TheListShowsTheGroupsAndGridsOfTheLevelsReached) {
    const ListCase& c = GetParam();
    // The first level has to be up before setup runs: setting up a level writes the current index
    // and difficulty, which would overwrite values stored too early.
    WaitForFirstLevel();
    c.setup(*this);
    auto* list = OpenList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(Active(list, "BtnClose"));
    c.check(*this, list);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, LevelListCases, ::testing::ValuesIn(ListCases),
                         [](const auto& info) { return testsupport::TestName(info.param.name); });

TEST_F(LevelListTest, OpenedWithoutACloseButtonTheListBecomesTheDefaultScreen) {
    WaitForFirstLevel();
    auto data = std::make_shared<PanelLevelData>();
    data->HaveBtnClose = false;
    auto* list = OpenList(data);
    ASSERT_TRUE(list);
    EXPECT_FALSE(Active(list, "BtnClose"));
    EXPECT_EQ(StatusUtil::DefaultPanel(), static_cast<int>(GEnum::DefaultPanel::Menu));
}

TEST_F(LevelListTest, TheLevelFlowOpensTheListWithoutACloseButtonAtTheLevelBelowTheCurrent) {
    WaitForFirstLevel();
    StatusUtil::CurrentNormalLevelIndex(4);
    StatusUtil::DefaultPanel(static_cast<int>(GEnum::DefaultPanel::Menu));
    int calls = 0;
    // With Menu as the default panel the flow leads to the list instead of a game. The list aims
    // at the level just below the current one, 4 - 1 = 3.
    LevelManager::Instance().NextPanel(0, [&] { ++calls; });
    Frames(3);
    EXPECT_EQ(calls, 1);
    auto* list = Tarvik::GetPanel<PanelLevel>();
    ASSERT_TRUE(list);
    auto data = std::dynamic_pointer_cast<PanelLevelData>(list->mUIData);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->TargetLevelIndex, 3);
    EXPECT_FALSE(data->InLevelPage);
    EXPECT_FALSE(Active(list, "BtnClose"));
}

TEST_F(LevelListTest, ALevelTappedInTheGridStartsAfreshAndClosesTheList) {
    WaitForFirstLevel();
    StatusUtil::HighestNormalLevelIndex(8);
    // A count other than 0, so that the reset by the new level can be seen.
    StatusUtil::StepAddTimes(2);
    std::ofstream(GameConfig::GamingDataSavePath) << "{\"Status\":1}";
    auto* list = OpenList();
    ASSERT_TRUE(list);
    list->OpenGroup(0);
    Frames(3);
    auto* cell =
        static_cast<ItemViewsHolder<CellLevel>*>(list->CellAdapter()->GetItemViewsHolderIfVisible(5));
    ASSERT_TRUE(cell && cell->View);
    // Every cell bears the template's name: the tap goes to this one's place.
    auto box = cell->View->GetObject()->Transform().WorldBounds();
    engine::EventSystem::Current()->Tap({box.x + box.width / 2, box.y + box.height / 2});
    while (engine::EventSystem::Current()->Busy()) Frames(1);
    // Checked before the wait, so a tap beside the cell is told apart from a level that fails to
    // start.
    EXPECT_EQ(StatusUtil::CurrentNormalLevelIndex(), 5) << "the tap missed the cell";
    ASSERT_TRUE(PumpUntil([this] {
        return !Tarvik::GetPanel<PanelLevel>() && Playing() &&
               Tarvik::GetPanel<PanelGame>()->Data()->LevelData->Index == 5;
    }));
    EXPECT_EQ(StatusUtil::CurrentNormalLevelIndex(), 5);
    EXPECT_EQ(StatusUtil::StepAddTimes(), 0);
    EXPECT_EQ(Events("level_list_button").size(), 1u);
    std::ifstream in(GameConfig::GamingDataSavePath);
    std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search text includes the closing brace: it fits the planted save and not one where more
    // fields follow Status. A deleted file reads as empty and passes too.
    EXPECT_EQ(saved.find("\"Status\":1}"), std::string::npos) << "the game in progress was kept";
}

TEST_F(LevelListTest, ALevelMissingFromTheCatalogueWhoseRequestFailsOpensTheLastLevelScreen) {
    WaitForFirstLevel();
    StatusUtil::HighestNormalLevelIndex(40);
    auto* list = OpenList();
    ASSERT_TRUE(list);
    // 37 lies under the highest index 40, so it counts as reached, but the catalogue has no record
    // there and must ask for it.
    list->OpenGame(37);
    ASSERT_TRUE(PumpUntil([] { return !Tarvik::GetPanel<PanelLevel>(); }, 15));
    EXPECT_EQ(StatusUtil::DefaultPanel(), static_cast<int>(GEnum::DefaultPanel::LastLevel));
    auto* game = Tarvik::GetPanel<PanelGame>();
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->GetObject()->Find("RTRefresh")->ActiveInHierarchy());
}

TEST_F(LevelListTest, TheDifficultyPopupShowsTheCurrentDifficultyAndItsStartClosesItAndTheList) {
    WaitForFirstLevel();
    StatusUtil::CurrentDiffIndex(1);
    ASSERT_TRUE(OpenList());
    // Taken before the popup opens, as the check is that the number does not move, whatever
    // start-up has already added.
    const int starts = StatusUtil::StartGameCount();
    auto data = std::make_shared<PanelPopDifSelectData>();
    data->LevelIndex = 3;
    auto* popup = Tarvik::OpenPanel<PanelPopDifSelect>(UILevel::PopUI, data);
    Frames(2);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->ToggleOf(1)->IsOn());
    EXPECT_FALSE(popup->ToggleOf(0)->IsOn());
    EXPECT_FALSE(popup->ToggleOf(2)->IsOn());
    ASSERT_TRUE(popup->Level());
    const std::string path = popup->GetObject()->Path();
    ASSERT_TRUE(engine::EventSystem::Current()->Tap(path + "/ImgBox/Toggle_E"));
    while (engine::EventSystem::Current()->Busy()) Frames(1);
    EXPECT_EQ(popup->SelectDifIndex(), 2);
    EXPECT_FALSE(popup->ToggleOf(1)->IsOn());
    ASSERT_TRUE(engine::EventSystem::Current()->Tap(path + "/ImgBox/BtnStartGame"));
    while (engine::EventSystem::Current()->Busy()) Frames(1);
    Step(1);
    EXPECT_FALSE(Tarvik::GetPanel<PanelPopDifSelect>());
    EXPECT_FALSE(Tarvik::GetPanel<PanelLevel>());
    EXPECT_EQ(StatusUtil::StartGameCount(), starts) << "the start button started a level";
}

TEST_F(LevelListTest, TheDifficultyPopupOpensForALevelTheCatalogueDoesNotHold) {
    WaitForFirstLevel();
    auto data = std::make_shared<PanelPopDifSelectData>();
    data->LevelIndex = 9999;
    auto* popup = Tarvik::OpenPanel<PanelPopDifSelect>(UILevel::PopUI, data);
    Frames(2);
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->Level());
    EXPECT_TRUE(popup->ToggleOf(0)->IsOn());
}

// The popup no flow opens, drawn as the player would see it (build/screenshots/difficulty_popup.png).
TEST_F(LevelListTest, TheDifficultyPopupDrawsItsTogglesOverTheList) {
    WaitForFirstLevel();
    ASSERT_TRUE(OpenList());
    Tarvik::OpenPanel<PanelPopDifSelect>(UILevel::PopUI, std::make_shared<PanelPopDifSelectData>());
    Step(1);
    auto fonts = std::make_shared<engine::sdl::TextRenderer>();
    auto renderer = engine::sdl::Renderer::CreateOffscreen(1080, 1920, fonts);
    ASSERT_TRUE(renderer);
    const std::string folder = std::string(QUILBEX_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/difficulty_popup.png";
    std::string error;
    ASSERT_TRUE(renderer->Screenshot(World(), path, error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Bitmap image;
    ASSERT_TRUE(engine::ImageCodec::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                           image, error))
        << error;
    // The popup's white frame covers the middle of the screen.
    const auto* px = &image.Data()[(static_cast<std::size_t>(960) * 1080 + 920) * 4];
    // The sample is row 960, column 920, at byte (960 * 1080 + 920) * 4 = 4150880. A sum over 600,
    // out of at most 765, means a nearly white pixel.
    EXPECT_GT(px[0] + px[1] + px[2], 600) << "no popup frame drawn";
}

}  // namespace
