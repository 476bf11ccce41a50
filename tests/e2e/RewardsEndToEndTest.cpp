// The level-complete popup and its rewards through the game binary and its agent, headless: level 1 from an
// empty data folder ends on the popup with "+4" and next opens level 2; a seeded gift bar opens the free
// first box, which gives a skin; a newest side level served by the local backend runs the stage reward, the
// collection box, the album and a collection's page. Each step's screen is written as a screenshot.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <iostream>
#include <nlohmann/json.hpp>

#include "AgentBoard.h"
#include "DevServerProcess.h"
#include "E2eSteps.h"
#include "GameProcess.h"
#include "GameTree.h"
#include "PatternPicture.h"
#include "TempFolder.h"

using nlohmann::json;

namespace {

using e2e::Shot;
using e2e::Tree;
using e2e::Wait;
using e2e::WaitFor;

constexpr const char* Caption = "PanelGame/ImgHeaderBg/TextLevel";
constexpr const char* Next = "PanelPopComplete/GCBtnBg/BtnNext";
constexpr const char* Offline = "QUILBEX__GameConfig__URL_TEST_ROOT=http://127.0.0.1:9/";

class RewardsEndToEndTest : public ::testing::Test {
protected:
    ~RewardsEndToEndTest() override {
        if (HasFailure() && getenv("QUILBEX_KEEP_LOG")) std::cerr << ReadAll(data / GameProcess::LogFile);
    }

    void Tap(GameProcess& game, const std::string& end, e2e::Here where = {}) {
        e2e::Tap(game, end, {.byPath = true, .then = 0.1}, where);
    }
    // Drags tiles home until the board is whole.
    void Solve(GameProcess& game) {
        for (int i = 0; i < 200; ++i) {
            auto drag = PlacingDrag(AgentTiles(Tree(game)), 0.3);
            if (!drag) return;
            ASSERT_TRUE(game.Send(*drag).value("ok", false));
            Wait(game, 0.6);
        }
    }
    // An interstitial card that came up is closed as a player would, once its close button shows.
    void CloseAd(GameProcess& game) {
        Wait(game, 0.5);
        if (AgentFind(Tree(game), "AdSimulator/AdSimCard").empty()) return;
        WaitFor(game, "AdSimCard/AdSimClose", 10);
        Tap(game, "AdSimCard/AdSimClose");
        Wait(game, 0.5);
    }
    json Saved(const std::string& key) { return e2e::Saved(data.Path(), key); }
    // A first run that only makes the save file, against no backend.
    void FirstRun(e2e::Here where = {}) { e2e::FirstRun(data.Path(), {}, {Offline}, where); }

    TempFolder data{"quilbex-rewards"};
};

}  // namespace

TEST_F(RewardsEndToEndTest, LevelOneEndsOnThePopupAndNextOpensLevelTwo) {
    GameProcess game(data.Path(), {}, {Offline});
    std::string error;
    ASSERT_TRUE(game.Connect(error)) << error;
    PlayableTree(game);
    Solve(game);
    auto tree = WaitFor(game, Next);
    EXPECT_EQ(AgentText(tree, "ImgAddCountBg/Text"), "+4");
    EXPECT_EQ(AgentText(tree, "RTProgressBar/TextRate"), "4%");
    EXPECT_EQ(AgentText(tree, Caption), "Level 1") << "no level starts before next";
    Wait(game, 1.2);
    Shot(game, "PanelPopComplete.png");
    Tap(game, Next);
    tree = PlayableTree(game);
    for (int i = 0; i < 40 && AgentText(tree, Caption) != "Level 2"; ++i) {
        Wait(game, 0.25);
        tree = Tree(game);
    }
    EXPECT_EQ(AgentText(tree, Caption), "Level 2");
    Wait(game, 0.1);
    EXPECT_TRUE(AgentFind(Tree(game), "PanelPopComplete").empty()) << "the popup closes with the next level";
    EXPECT_EQ(Saved("GiftBoxProgress"), 4);
    EXPECT_EQ(game.Quit(), 0);
}

TEST_F(RewardsEndToEndTest, AFullGiftBarOpensTheFreeFirstBoxWhichGivesASkin) {
    FirstRun();
    ASSERT_TRUE(e2e::SeedSave(data.Path(), {{"GiftBoxProgress", {"i32", 96}}}));
    GameProcess game(data.Path(), {}, {Offline});
    std::string error;
    ASSERT_TRUE(game.Connect(error)) << error;
    PlayableTree(game);
    Solve(game);
    WaitFor(game, "PanelPopGiftBox/CGBtnHolder/BtnClaim");
    Wait(game, 1.5);
    Shot(game, "PanelPopGiftBox.png");
    EXPECT_EQ(Saved("FirstGiftBoxClaim"), true) << "the free box is used up by being shown";
    Tap(game, "PanelPopGiftBox/CGBtnHolder/BtnClaim");
    // The box opens; the skin shows in the reward popup, which "later" closes.
    Wait(game, 2);
    if (!AgentFind(Tree(game), "PanelPopReward/AddThemeContent/TextLater").empty()) {
        Wait(game, 1);
        Tap(game, "PanelPopReward/AddThemeContent/TextLater");
    }
    auto tree = WaitFor(game, Next, 10);
    EXPECT_TRUE(AgentFind(tree, "PanelPopGiftBox").empty());
    json boards = Saved("GotBoardIdList"), frames = Saved("GotPhotoFrameIdList"), efx = Saved("GotEfxIdList");
    std::size_t owned = (boards.is_array() ? boards.size() : 0) + (frames.is_array() ? frames.size() : 0) +
                        (efx.is_array() ? efx.size() : 0);
    EXPECT_GE(owned, 1u) << "the first box gives a skin";
    Tap(game, Next);
    for (int i = 0; i < 40 && AgentText(tree, Caption) != "Level 2"; ++i) {
        Wait(game, 0.25);
        tree = Tree(game);
    }
    EXPECT_EQ(AgentText(tree, Caption), "Level 2");
    EXPECT_EQ(game.Quit(), 0);
}

TEST_F(RewardsEndToEndTest, ANewestSideLevelRunsTheStageRewardTheCollectionBoxAndTheAlbum) {
    FirstRun();
    // The backend's side list, with pictures the game can show.
    DevServerProcess dev({{"01.png", PatternPng()}, {"02.png", PatternPng()}, {"03.png", PatternPng()}});
    ASSERT_TRUE(e2e::SeedSave(data.Path(), {{"CurrentGameMode", {"i32", 1}},
                                            {"CurrentSpecialLevelIndex", {"i64", 0}},
                                            {"HighestSpecialLevelIndex", {"i64", 0}},
                                            {"SpecialLock", {"bool", true}},
                                            {"SideLevelGuideState", {"i32", 10}},
                                            {"NewSide", {"bool", false}},
                                            {"CurrentNormalLevelIndex", {"i64", 10}},
                                            {"HighestNormalLevelIndex", {"i64", 10}}}));
    GameProcess game(
        data.Path(), {},
        {"QUILBEX__GameConfig__URL_TEST_ROOT=" + dev.Base(), "QUILBEX__AdPlugin__CountdownSeconds=1"});
    std::string error;
    ASSERT_TRUE(game.Connect(error)) << error;
    auto tree = PlayableTree(game);
    EXPECT_EQ(AgentText(tree, Caption).rfind("Special", 0), 0u) << AgentText(tree, Caption);
    // Hidden tiles take more than drags: the test build's skip finishes the level.
    Tap(game, "RTChect/BtnCheatSkip");

    tree = WaitFor(game, "PanelPopStageReward/PanelBase/ImgBaseUI/RTContent/TextClaim");
    Wait(game, 1.2);
    tree = Tree(game);
    EXPECT_EQ(AgentText(tree, "RTContent/TextCoin"), "+40");
    Shot(game, "PanelPopStageReward.png");
    Tap(game, "PanelPopStageReward/PanelBase/ImgBaseUI/RTContent/TextClaim");
    CloseAd(game);

    WaitFor(game, "PanelPopCollectionReward/BtnCollect", 15);
    Wait(game, 0.6);
    tree = Tree(game);
    EXPECT_EQ(AgentText(tree, "PanelPopCollectionReward/TextCollectionName"), "Lighthouse");
    Shot(game, "PanelPopCollectionReward.png");
    Tap(game, "PanelPopCollectionReward/BtnCollect");

    tree = WaitFor(game, Next, 10);
    Wait(game, 1.2);
    tree = Tree(game);
    EXPECT_EQ(AgentText(tree, "ImgAddCountBg/Text"), "+1");
    EXPECT_EQ(AgentText(tree, "RTProgressBar/TextRate"), "1 / 1");
    Shot(game, "PanelPopComplete_side.png");
    EXPECT_EQ(Saved("UnlockCollectionID"), json::array({0}));
    EXPECT_EQ(Saved("CompletedSideLevelProgress"), 0);
    Tap(game, Next);

    tree = WaitFor(game, "PanelGame/RTBtnBg/BtnCollection", 30);
    Wait(game, 1);
    Tap(game, "PanelGame/RTBtnBg/BtnCollection");
    tree = WaitFor(game, "PanelCollection/ScrollView/Viewport/Content/collectiongoup/cellcollection/BtnIcon");
    EXPECT_EQ(AgentText(tree, "ImgBoxBar/TextGiftBoxProgress"), "0/3");
    Shot(game, "PanelCollection.png");
    Tap(game, "cellcollection/BtnIcon");
    WaitFor(game, "PanelCollectionInfo/ImgBg/TextName");
    Wait(game, 0.7);
    tree = Tree(game);
    EXPECT_EQ(AgentText(tree, "PanelCollectionInfo/ImgBg/TextName"), "Lighthouse");
    Shot(game, "PanelCollectionInfo.png");
    EXPECT_EQ(Saved("NewUnlockCollectionList"), json::array()) << "opened in the album";
    EXPECT_EQ(game.Quit(), 0);
}
