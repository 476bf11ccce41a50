// The test panel's level jumps over the real start-up: `StartLevel` moves the place in a list to a level the
// catalogue holds, or asks the backend for it first; `StartExistLevel` opens the level or the nearest one
// the catalogue holds below its count.
#include <chrono>
#include <thread>

#include "DevServerProcess.h"
#include "GameFixture.h"
#include "PatternPicture.h"
#include "app/FirstScene.h"
#include "core/LanguageService.h"
#include "core/Settings.h"
#include "core/StatusUtil.h"
#include "online/NetworkUtil.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelManager.h"
#include "puzzle/PanelGame.h"
#include "ui/framework/Tarvik.h"

namespace {

// Nothing listens on the discard port.
constexpr const char* NoBackend = "http://127.0.0.1:9/";

class LevelJumpTest : public GameTest {
protected:
    explicit LevelJumpTest(const std::string& backend = NoBackend) {
        Settings::Set(Settings::LoadDefault());
        app::BuildFirstScene(Settings::Current());
        NetworkUtil::DomainName() = backend;
        EXPECT_TRUE(PumpUntil([this] { return PlayingIndex() == 0; })) << "the first level never opened";
    }
    // The index of the level on the game screen with its tiles dealt, or -1.
    static std::int64_t PlayingIndex() {
        auto* p = Tarvik::GetPanel<PanelGame>();
        if (!p || !p->Data() || !p->Data()->LevelData || GameManager::Instance().TileList().empty())
            return -1;
        return p->Data()->LevelData->Index;
    }
    static void Place(std::int64_t current, std::int64_t highest) {
        StatusUtil::CurrentNormalLevelIndex(current);
        StatusUtil::HighestNormalLevelIndex(highest);
    }
    static std::pair<std::int64_t, std::int64_t> NormalPlace() {
        return {StatusUtil::CurrentNormalLevelIndex(), StatusUtil::HighestNormalLevelIndex()};
    }
};

}  // namespace

TEST_F(LevelJumpTest, StartLevelOfAListedLevelMovesThereAndKeepsTheHigherHighest) {
    struct Case {
        const char* name;
        std::int64_t index, current, highest;
        std::pair<std::int64_t, std::int64_t> after;  // current, highest
    } cases[] = {
        {"above the highest", 6, 0, 2, {6, 6}},
        {"below the highest", 3, 9, 12, {3, 12}},
        {"the last shipped one", 19, 0, 0, {19, 19}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.current, c.highest);
        LevelManager::Instance().StartLevel(0, c.index);
        EXPECT_EQ(NormalPlace(), c.after);
        EXPECT_TRUE(PumpUntil([&] { return PlayingIndex() == c.index; })) << "the level never opened";
    }
}

TEST_F(LevelJumpTest, StartLevelOfAnUnlistedLevelWithoutABackendShowsTheToastAndStays) {
    Place(4, 7);
    logs.Clear();
    LevelManager::Instance().StartLevel(0, 30);
    ASSERT_TRUE(PumpUntil([this] { return logs.Any("[Toast]"); })) << "no toast";
    EXPECT_TRUE(logs.Any(LanguageService::Instance().GetText("net_failed_content")));
    EXPECT_EQ(NormalPlace(), std::make_pair(std::int64_t{4}, std::int64_t{7}));
    Frames(5);
    EXPECT_EQ(PlayingIndex(), 0) << "the level in play stays";
}

// The local backend from the start (it keeps the session), serving 26 levels: the 26th is index 25.
struct LocalBackend {
    static std::vector<DevServerProcess::Picture> Pictures() {
        std::vector<DevServerProcess::Picture> pictures;
        for (int i = 1; i <= 26; ++i)
            pictures.push_back({(i < 10 ? "0" : "") + std::to_string(i) + ".png", PatternPng()});
        return pictures;
    }
    DevServerProcess dev{Pictures()};
};

class LevelJumpFromBackendTest : private LocalBackend, public LevelJumpTest {
protected:
    LevelJumpFromBackendTest() : LevelJumpTest(dev.Base()) {}
};

TEST_F(LevelJumpFromBackendTest, StartLevelOfAnUnlistedLevelFetchesItAndStartsThere) {
    // The fetched level's place replaces the old one, even a higher highest.
    Place(4, 30);
    LevelManager::Instance().StartLevel(0, 25);
    ASSERT_TRUE(PumpUntil([] { return PlayingIndex() == 25; }, 20)) << "the fetched level never opened";
    EXPECT_EQ(NormalPlace(), std::make_pair(std::int64_t{25}, std::int64_t{25}));
    EXPECT_TRUE(LevelManager::Instance().NormalLevelDataDic().count(25));
}

TEST_F(LevelJumpTest, StartExistLevelOpensTheLevelOrTheNearestBelowTheCount) {
    // A gap: the catalogue holds the shipped 0 to 19 and 21, so its count is 21 and 21 lies at the count.
    auto page = std::make_shared<std::vector<NetPuzzleData>>(1);
    (*page)[0].id = 9021;
    (*page)[0].data.resource = std::string(NoBackend) + "21.jpg";
    bool merged = false;
    LevelManager::Instance().MergePage(0, 21, page, [&](bool ok) { merged = ok; });
    ASSERT_TRUE(PumpUntil([&] { return merged; }));
    ASSERT_EQ(LevelManager::Instance().NormalLevelDataDic().size(), 21u);

    struct Case {
        const char* name;
        std::int64_t index, opened;
    } cases[] = {
        {"a listed level", 7, 7},
        {"beyond the count: the last present below it", 50, 19},
        {"in the gap", 20, 19},
        {"a listed one below the highest", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Place(11, 15);
        LevelManager::Instance().StartExistLevel(c.index);
        EXPECT_EQ(NormalPlace(), std::make_pair(std::int64_t{11}, c.opened)) << "only the highest moves";
        EXPECT_TRUE(PumpUntil([&] { return PlayingIndex() == c.opened; })) << "the level never opened";
    }
}
