// The whole game killed with SIGKILL at random moments, again and again, against the local backend: while it
// starts and merges the backend's pages into its database, while tiles are dragged and swapped, while a
// level completes and the next one comes, and while focus is lost and regained. After every kill the files
// it left must load as the game loads them: the save file without being set aside, "GamingData.txt" empty or
// one JSON record, the database whole by `PRAGMA integrity_check`; the restart shows the saved level, and the
// level never goes back. The moments come from a seeded generator: the seed is printed, and QUILBEX_KILL_SEED
// replays a run. Several games run at once, each on its own data folder.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <regex>
#include <thread>

#include "AgentBoard.h"
#include "DevServerProcess.h"
#include "GameProcess.h"
#include "TempFolder.h"
#include "engine/store/SaveFile.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr int Kills = 208;
constexpr const char* Caption = "PanelGame/ImgHeaderBg/TextLevel";

// The backend serves the shipped pictures, so every merged level still has a picture that decodes.
std::vector<DevServerProcess::Picture> ShippedPictures() {
    std::vector<DevServerProcess::Picture> out;
    fs::path dir = fs::path(QUILBEX_SOURCE_DIR) / "data" / "StreamingAssets" / "LocalLevelImg";
    for (int i = 1; i <= 20; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.jpg", i);
        out.push_back({name, ReadAll(dir / (std::to_string(i) + ".jpg"))});
    }
    return out;
}

std::string IntegrityCheck(const fs::path& db) {
    sqlite3* handle = nullptr;
    // Read-write, as the game opens it: a journal left by the kill is rolled back first.
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string error = handle ? sqlite3_errmsg(handle) : "no handle";
        sqlite3_close(handle);
        return "cannot open: " + error;
    }
    std::string result;
    auto collect = [](void* out, int, char** values, char**) {
        auto& text = *static_cast<std::string*>(out);
        if (!text.empty()) text += "; ";
        text += values[0] ? values[0] : "NULL";
        return 0;
    };
    char* error = nullptr;
    if (sqlite3_exec(handle, "PRAGMA integrity_check", collect, &result, &error) != SQLITE_OK) {
        result = std::string("integrity_check failed: ") + (error ? error : "?");
        sqlite3_free(error);
    }
    sqlite3_close(handle);
    return result;
}

// Whatever the game set aside as damaged: after a kill nothing may be.
std::vector<std::string> DamagedCopies(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().filename().string().find(".damaged-") != std::string::npos) out.push_back(it->path());
    return out;
}

class Worker {
public:
    Worker(int id, std::uint32_t seed, const DevServerProcess& dev)
        : _id(id), _rng(seed), _data("quilbex-kill"), _dev(dev) {}

    // Runs `cycles` start-act-kill rounds; the faults found, one line each.
    std::vector<std::string> Run(int cycles) {
        for (int cycle = 0; cycle < cycles && _faults.empty(); ++cycle) {
            _cycle = cycle;
            Round();
            CheckLeftFiles();
        }
        return _faults;
    }
    int KillCount() const { return _kills; }
    std::int64_t SavedLevel() const { return _saved; }

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_rng); }
    void Fault(const std::string& what) {
        _faults.push_back("game " + std::to_string(_id) + ", round " + std::to_string(_cycle) + ": " + what);
    }
    void Pause(int maxMs) { std::this_thread::sleep_for(std::chrono::milliseconds(Uniform(0, maxMs))); }

    void Round() {
        GameProcess game(_data.Path(), {},
                         {"QUILBEX__GameConfig__URL_TEST_ROOT=" + _dev.Base(),
                          "QUILBEX__GameConfig__TA_SERVER=" + _dev.Base(),
                          "QUILBEX__RemoteConfig__Url=" + _dev.Base() + "remote-config",
                          "QUILBEX__AnalyticConfig__ReportUrl=" + _dev.Base()});
        std::string error;
        if (!game.Connect(error)) return Fault("no agent: " + error + Log());
        // One round in eight is killed while the game starts: its first pages are being merged then.
        if (Uniform(0, 7) == 0) {
            Pause(400);
            return KillNow(game);
        }
        json tree = PlayableTree(game);
        if (!tree.value("ok", false)) return Fault("not idle after the start: " + tree.dump() + Log());
        CheckShownLevel(tree);
        int actions = Uniform(1, 10);
        for (int i = 0; i < actions; ++i) {
            bool last = i == actions - 1;
            auto tiles = AgentTiles(game.Send({{"cmd", "tree"}}));
            std::vector<json> commands = Action(tiles);
            for (std::size_t c = 0; c < commands.size(); ++c) {
                if (last && c == commands.size() - 1) {
                    // The last command is not waited for: the kill comes while the game works on it.
                    if (!game.Post(commands[c])) return Fault("the agent hung up" + Log());
                    Pause(500);
                    return KillNow(game);
                }
                auto reply = game.Send(commands[c]);
                if (!reply.value("ok", false))
                    return Fault(commands[c].dump() + " failed: " + reply.dump() + Log());
            }
        }
    }

    // A drag that sends a tile home (most often: levels complete), a drag between two random tiles, a focus
    // loss and return, or a little game time.
    std::vector<json> Action(const std::vector<AgentTile>& tiles) {
        int kind = Uniform(0, 9);
        double seconds = Uniform(20, 40) / 100.0;
        if (kind < 7 && !tiles.empty())
            if (auto drag = PlacingDrag(tiles, seconds)) return {*drag, {{"cmd", "wait"}, {"seconds", 0.1}}};
        if (kind < 8 && tiles.size() >= 2) {
            const auto& a = tiles[static_cast<std::size_t>(Uniform(0, int(tiles.size()) - 1))];
            const auto& b = tiles[static_cast<std::size_t>(Uniform(0, int(tiles.size()) - 1))];
            return {DragOnto(a, b, seconds)};
        }
        if (kind < 9) return {{{"cmd", "focus"}, {"focus", false}}, {{"cmd", "focus"}, {"focus", true}}};
        return {{{"cmd", "wait"}, {"seconds", seconds}}};
    }

    void KillNow(GameProcess& game) {
        if (!game.Kill()) return Fault("the game had ended before the kill" + Log());
        ++_kills;
    }

    // A normal level's caption is "Level N": never below the saved one, nor below one shown before.
    void CheckShownLevel(const json& tree) {
        std::string caption = AgentText(tree, Caption);
        std::smatch m;
        if (!std::regex_match(caption, m, std::regex(R"(Level (\d+))"))) return;
        std::int64_t shown = std::stoll(m[1]) - 1;
        if (shown < _shown)
            Fault("shows level index " + std::to_string(shown) + " after " + std::to_string(_shown));
        // Higher is allowed: a finished level writes several keys, and a kill between them may leave the
        // restart to go on past the saved current level. Lower never is.
        if (shown < _saved && _saved >= 0)
            Fault("shows level index " + std::to_string(shown) + " but " + std::to_string(_saved) +
                  " is saved");
        _shown = std::max(_shown, shown);
    }

    void CheckLeftFiles() {
        fs::path root = _data.Path();
        if (auto damaged = DamagedCopies(root); !damaged.empty())
            Fault("set aside: " + damaged.front() + Log());
        fs::path savePath = root / engine::SaveFile::DefaultFileName;
        if (fs::exists(savePath)) {
            engine::SaveFile save(savePath.string());
            if (!save.DamagedCopy().empty()) return Fault("the save file does not load" + Log());
            std::int64_t saved = save.Get<std::int64_t>("CurrentNormalLevelIndex", 0);
            if (saved < _saved || saved < _shown)
                Fault("saved level index " + std::to_string(saved) + " after " +
                      std::to_string(std::max(_saved, _shown)));
            _saved = std::max(_saved, saved);
        }
        std::string record = ReadAll(root / "MainGame" / "GamingData.txt");
        if (!record.empty() && !json::parse(record, nullptr, false).is_object())
            Fault("GamingData.txt is neither empty nor a record: " + record.substr(0, 80));
        fs::path db = root / "MainGame" / "GameData" / "QuilbexTest.db";
        if (fs::exists(db))
            if (auto result = IntegrityCheck(db); result != "ok") Fault("database: " + result);
    }

    std::string Log() const {
        std::string log = ReadAll(fs::path(_data.Path()) / GameProcess::LogFile);
        return "\n--- log tail ---\n" + log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    }

    int _id;
    std::mt19937 _rng;
    TempFolder _data;
    const DevServerProcess& _dev;
    int _cycle = 0;
    int _kills = 0;
    std::int64_t _saved = -1, _shown = -1;
    std::vector<std::string> _faults;
};

}  // namespace

TEST(KillRestartSoak, TwoHundredKillsLoseNothingAndNeverSetTheLevelBack) {
    std::uint32_t seed = std::random_device{}();
    if (const char* fixed = std::getenv("QUILBEX_KILL_SEED"))
        seed = static_cast<std::uint32_t>(std::stoul(fixed));
    std::cout << "kill seed " << seed << " (QUILBEX_KILL_SEED=" << seed << " replays it)" << std::endl;
    RecordProperty("seed", std::to_string(seed));

    DevServerProcess dev(ShippedPictures());
    ASSERT_GT(dev.Port(), 0);
    int games = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 2u, 8u));
    int rounds = (Kills + games - 1) / games;
    std::vector<std::unique_ptr<Worker>> workers;
    for (int i = 0; i < games; ++i) workers.push_back(std::make_unique<Worker>(i, seed + i, dev));
    std::vector<std::vector<std::string>> faults(workers.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < workers.size(); ++i)
        threads.emplace_back([&, i] { faults[i] = workers[i]->Run(rounds); });
    for (auto& t : threads) t.join();

    int kills = 0;
    std::string reached;
    for (std::size_t i = 0; i < workers.size(); ++i) {
        kills += workers[i]->KillCount();
        reached += " " + std::to_string(workers[i]->SavedLevel() + 1);
        for (const auto& f : faults[i]) ADD_FAILURE() << "seed " << seed << ", " << f;
    }
    int pages = 0;
    for (const auto& request : dev.Log())
        if (request.value("path", "").starts_with("/api/puzzles/")) ++pages;
    std::cout << kills << " kills; levels reached:" << reached << "; " << pages << " pages asked for"
              << std::endl;
    EXPECT_GE(kills, Kills) << "seed " << seed;
    EXPECT_GT(pages, 0) << "the backend was never asked for a page: no merge was killed";
}
