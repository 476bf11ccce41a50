// A fresh persistent folder with the game's data paths under it, for tests of the level database, the
// catalogue and the picture cache.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "NetWait.h"
#include "WorldTest.h"
#include "core/GameConfig.h"
#include "core/SqliteService.h"
#include "engine/core/Paths.h"
#include "online/NetPuzzleData.h"
#include "puzzle/LevelManager.h"

// Gives each test its own temporary data folder and compares the level records held in memory with
// those in the database table. The constructor points the persistent path at the new folder before
// the data paths and the main-thread dispatch are set up, and the destructor resets the world
// before deleting it. A test builds puzzles, merges them as a page while frames are pumped, then
// takes both snapshots, which share one map type so that they can be compared directly.
class CatalogueFixture : public WorldTest {
public:
    CatalogueFixture() {
        // The process id separates parallel test processes and the counter separates fixtures
        // within one: the second fixture of process 4711 gets a name ending in "-4711-2".
        _dir = std::filesystem::temp_directory_path() /
               ("quilbex-catalogue-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        engine::Paths::SetPersistentDataPath(_dir.string());
        GameConfig::InitBaseDataPath();
        Loom::Initialize();
    }
    ~CatalogueFixture() override {
        ResetAll();
        std::filesystem::remove_all(_dir);
    }

    static int& Counter() {
        static int n = 0;
        return n;
    }
    void Pump() { Step(1.0 / 60); }

    static NetPuzzleData Puzzle(int id, const std::string& url = "", const std::string& md5 = "",
                                int size = 0, int levelType = 0) {
        NetPuzzleData p;
        p.id = id;
        p.data.resource = url.empty() ? "http://pics/" + std::to_string(id) + ".jpg" : url;
        p.data.md5 = md5;
        p.data.size = size;
        p.data.levelType = levelType;
        p.data.formType = 0;
        return p;
    }

    // Merges and waits (pumping frames) for the one callback.
    std::optional<bool> MergeAndWait(int type, std::int64_t start, std::vector<NetPuzzleData> puzzles,
                                     bool absent = false) {
        Catch<bool> done;
        LevelManager::Puzzles page;
        // With `absent` the page stays a null pointer, which differs from an empty `puzzles`,
        // passed as a pointer to an empty list.
        if (!absent) page = std::make_shared<const std::vector<NetPuzzleData>>(std::move(puzzles));
        LevelManager::Instance().MergePage(type, start, page, done.Callback());
        auto result = done.WaitPumping([this] { Pump(); });
        // The extra frames give a wrongly repeated callback time to arrive before the calls are
        // counted.
        Frames(2);
        EXPECT_EQ(done.Calls(), 1u);
        return result;
    }

    // (LevelType, Index) -> (ID, ImageUrl) as memory holds it and as the table holds it.
    using State = std::map<std::pair<int, std::int64_t>, std::pair<int, std::string>>;
    static State Memory() {
        State s;
        auto& m = LevelManager::Instance();
        for (const auto* dic : {&m.NormalLevelDataDic(), &m.SideLevelDataDic()})
            for (const auto& [k, r] : *dic) s[{static_cast<int>(r->LevelType), k}] = {r->ID, r->ImageUrl};
        return s;
    }
    static State Disk() {
        State s;
        for (const auto& r : SqliteService::Instance().SelectAllData<LevelData>()) {
            // Category rows are left out because Memory() reads the normal and side dictionaries
            // alone.
            if (r.LevelType != GEnum::LevelType::Category)
                s[{static_cast<int>(r.LevelType), r.Index}] = {r.ID, r.ImageUrl};
        }
        return s;
    }

    std::filesystem::path _dir;
};
