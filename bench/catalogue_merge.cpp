// Merging a page of 10,000 puzzles into the catalogue (plan, one database transaction on a worker, apply),
// beside plain SQLite inserts of the same rows in one transaction: merge_per_insert is the merge's time over
// the inserts', one insert run taken beside each merge.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/BrynSingleton.h"
#include "core/GameConfig.h"
#include "core/Loom.h"
#include "core/SqliteService.h"
#include "engine/backend/headless/HeadlessApp.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "puzzle/LevelManager.h"

namespace {

constexpr int Rows = 10000;

std::vector<NetPuzzleData> Page() {
    std::vector<NetPuzzleData> page(Rows);
    for (int k = 0; k < Rows; ++k) {
        page[k].id = 1000 + k;
        page[k].data.resource = "http://pics/" + std::to_string(k) + ".jpg";
        page[k].data.md5 = "1B2M2Y8AsgTpgAmY7PhCfg==";
        page[k].data.size = 1000 + k;
    }
    return page;
}

std::filesystem::path FreshFolder() {
    auto dir = std::filesystem::temp_directory_path() / ("quilbex-bench-merge-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The plain inserts of the same rows in one transaction, in a fresh database: the yardstick of a merge.
void PlainInserts(sqlite3* db, const std::vector<NetPuzzleData>& page) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO \"LevelData\" VALUES (?, ?, 0, 0, ?, ?, ?, ?, NULL, NULL)", -1, &stmt,
                       nullptr);
    for (int k = 0; k < Rows; ++k) {
        const auto& p = page[k];
        sqlite3_bind_int(stmt, 1, p.id);
        sqlite3_bind_int64(stmt, 2, 20 + k);
        sqlite3_bind_int(stmt, 3, p.data.formType);
        sqlite3_bind_text(stmt, 4, p.data.resource.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 5, p.data.md5.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(stmt, 6, p.data.size);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// A fresh database with the catalogue's table, open.
sqlite3* CreatePlainTable(const std::filesystem::path& file) {
    std::filesystem::remove_all(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(
        db,
        "CREATE TABLE \"LevelData\" (\"ID\" integer primary key, \"Index\" bigint, \"SectionID\" integer,"
        " \"LevelType\" integer, \"FormType\" integer, \"ImageUrl\" varchar, \"ImageMD5\" varchar,"
        " \"ImageSize\" integer, \"SaveDataStr\" varchar, \"StarStatusStr\" varchar)",
        nullptr, nullptr, nullptr);
    return db;
}

// Milliseconds of the plain inserts into a fresh database.
double PlainInsertMs(const std::filesystem::path& dir, const std::vector<NetPuzzleData>& page) {
    sqlite3* db = CreatePlainTable(dir / "plain.db");
    auto start = std::chrono::steady_clock::now();
    PlainInserts(db, page);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    sqlite3_close(db);
    std::filesystem::remove_all(dir / "plain.db");
    return ms;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void BM_CatalogueMerge(benchmark::State& state) {
    engine::Logger::SetEnabled(false);
    auto page = std::make_shared<const std::vector<NetPuzzleData>>(Page());
    auto dir = FreshFolder();
    std::vector<double> mergeMs, plainMs;
    for (auto _ : state) {
        state.PauseTiming();
        // The yardstick runs beside each merge, so that both meet the same load on the disk.
        plainMs.push_back(PlainInsertMs(dir, *page));
        engine::World::Reset();
        Loom::ResetForTests();
        SingletonRegistry::ResetAll();
        std::filesystem::remove_all(dir);
        engine::Paths::SetPersistentDataPath(dir.string());
        GameConfig::InitBaseDataPath();
        Loom::Initialize();
        LevelManager::Instance().Init();
        state.ResumeTiming();

        auto start = std::chrono::steady_clock::now();
        bool done = false, ok = false;
        LevelManager::Instance().MergePage(0, 20, page, [&](bool result) {
            ok = result;
            done = true;
        });
        engine::HeadlessApp app;
        // Frames go on while the worker writes, as in the game; the game's frames wait for the display
        // between them, so these leave the processor to the worker.
        while (!done) {
            app.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        mergeMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!ok) state.SkipWithError("merge refused");
    }
    SqliteService::Instance().SQLClose();
    // Medians: a stall of the disk in one run moves neither.
    const double merge = Median(mergeMs), plain = Median(plainMs);
    state.counters["plain_ms"] = plain;
    state.counters["merge_per_insert"] = plain > 0 ? merge / plain : 0;
    std::filesystem::remove_all(dir);
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_CatalogueMerge)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_PlainSqliteInsert(benchmark::State& state) {
    auto dir = FreshFolder();
    auto page = Page();
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = CreatePlainTable(dir / "plain.db");
        state.ResumeTiming();
        PlainInserts(db, page);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_PlainSqliteInsert)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace
