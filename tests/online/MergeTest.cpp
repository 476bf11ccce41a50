// Pages of the puzzle lists merged into the catalogue: memory and the table always agree, and a merge that
// cannot be written changes neither.
#include <gtest/gtest.h>

#include <thread>

#include "CatalogueFixture.h"
#include "DevServerProcess.h"
#include "online/NetworkUtil.h"

namespace {

// Merges pages of puzzles into the level catalogue and compares the dictionaries in memory with
// the rows on disk. The tests start from the seed levels that Init loads, then hand over pages
// directly or let RequestLevelData fetch them from a local server. Memory and Disk give snapshots
// in the same form, keyed by level type and position, so one comparison covers the whole
// catalogue. Merges answer through a callback, so a test has to pump or wait before it looks at
// the outcome.
class Merge : public CatalogueFixture {
protected:
    Merge() { LevelManager::Instance().Init(); }
    const LevelData& Normal(std::int64_t i) { return *LevelManager::Instance().NormalLevelDataDic().at(i); }
};

std::vector<NetPuzzleData> Ids(int first, int count, const std::string& tag = "") {
    std::vector<NetPuzzleData> page;
    for (int k = 0; k < count; ++k)
        page.push_back(
            CatalogueFixture::Puzzle(first + k, "http://pics/" + tag + std::to_string(first + k) + ".jpg"));
    return page;
}

TEST_F(Merge, PagesKeepMemoryAndTableTogether) {
    struct Expect {
        int type;
        std::int64_t index;
        int id;
        std::string url;
    };
    // This type names the list the page is merged into, where 1 is the side list. The type in
    // Expect is the level type of the stored record, where a side level is 2.
    struct Case {
        const char* name;
        int type;
        std::int64_t start;
        std::vector<NetPuzzleData> page;
        bool ok;
        std::vector<Expect> expect;
    };
    std::vector<NetPuzzleData> sideAsNormal = {Puzzle(900, "http://pics/s0.jpg")};
    Case cases[] = {
        {"ids 0 to 19 on the seed rows update their pictures",
         0,
         0,
         Ids(0, 20),
         true,
         {{0, 0, 0, "http://pics/0.jpg"}, {0, 19, 19, "http://pics/19.jpg"}}},
        {"insert after the seeds",
         0,
         20,
         Ids(120, 3),
         true,
         {{0, 20, 120, "http://pics/120.jpg"}, {0, 22, 122, "http://pics/122.jpg"}}},
        {"ids shifted by one position re-key without a clash",
         0,
         0,
         Ids(1, 20, "b"),
         true,
         {{0, 0, 1, "http://pics/b1.jpg"},
          {0, 18, 19, "http://pics/b19.jpg"},
          {0, 19, 20, "http://pics/b20.jpg"}}},
        {"a new id replaces the row at its position",
         0,
         21,
         {Puzzle(500)},
         true,
         {{0, 21, 500, "http://pics/500.jpg"}, {0, 20, 120, "http://pics/120.jpg"}}},
        {"an id a level outside the page keeps moves, that level keeps its place",
         0,
         22,
         {Puzzle(500), Puzzle(600)},
         true,
         {{0, 22, 500, "http://pics/500.jpg"},
          {0, 23, 600, "http://pics/600.jpg"},
          {0, 21, -1, "http://pics/500.jpg"}}},
        {"a twin in the page is left out, the rest merges",
         0,
         30,
         {Puzzle(700), Puzzle(700), Puzzle(701)},
         true,
         {{0, 30, 700, "http://pics/700.jpg"}, {0, 32, 701, "http://pics/701.jpg"}}},
        {"a side page meeting a normal id",
         1,
         1,
         {Puzzle(600, "http://pics/s1.jpg")},
         true,
         {{2, 1, 600, "http://pics/s1.jpg"}, {0, 23, -2, "http://pics/600.jpg"}}},
        {"a side page is of type Side whatever it says",
         1,
         0,
         sideAsNormal,
         true,
         {{2, 0, 900, "http://pics/s0.jpg"}}},
        {"an empty page changes nothing", 0, 40, {}, false, {}},
        {"an unknown list changes nothing", 5, 40, Ids(700, 2), true, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = Memory();
        auto ok = MergeAndWait(c.type, c.start, c.page);
        ASSERT_TRUE(ok.has_value());
        // The result does not tell whether something changed: an empty page reports false and an
        // unknown list reports true, and both leave the catalogue alone.
        EXPECT_EQ(*ok, c.ok);
        EXPECT_EQ(Memory(), Disk());
        // A case without expectations must leave the catalogue exactly as the case before it did.
        if (c.expect.empty()) {
            EXPECT_EQ(Memory(), before);
        }
        auto now = Memory();
        for (const auto& e : c.expect) {
            auto it = now.find({e.type, e.index});
            ASSERT_NE(it, now.end()) << e.index;
            EXPECT_EQ(it->second, std::make_pair(e.id, e.url)) << e.index;
        }
    }
    EXPECT_FALSE(LevelManager::Instance().NormalLevelDataDic().count(31));  // the twin's place
}

TEST_F(Merge, AbsentPageReportsFalse) {
    auto before = Memory();
    EXPECT_EQ(MergeAndWait(0, 0, {}, true), false);
    EXPECT_EQ(Memory(), before);
}

TEST_F(Merge, SameIdNewAddressChangesOnlyThePictureFieldsOfTheSameObject) {
    ASSERT_EQ(MergeAndWait(0, 20, {Puzzle(120, "http://pics/a.jpg", "ab/cd/EFgh+ijklmnopqrQ==", 10)}), true);
    auto record = LevelManager::Instance().NormalLevelDataDic().at(20);
    // Progress is written to the row as well, so that the merge below could lose it in memory or
    // on disk and be caught either way.
    record->StarStatusStr = "[true,false,false]";
    SqliteService::Instance().UpdateData(*record);
    // The image name is taken from the md5 text with each slash turned into #, since a slash would
    // split a file name into folders.
    EXPECT_EQ(record->GetImageInfo().Name, "ab#cd#EFgh+ijklmnopqrQ==");
    auto next = Puzzle(120, "http://pics/b.jpg", "1B2M2Y8AsgTpgAmY7PhCfg==", 11);
    next.data.formType = 3;
    ASSERT_EQ(MergeAndWait(0, 20, {next}), true);
    // The pointers are compared, because code that already holds the record must see the new
    // picture without looking it up again.
    EXPECT_EQ(LevelManager::Instance().NormalLevelDataDic().at(20), record);
    EXPECT_EQ(record->ImageUrl, "http://pics/b.jpg");
    EXPECT_EQ(record->ImageSize, 11);
    EXPECT_EQ(record->FormType, GEnum::FormType::Square);
    EXPECT_EQ(record->GetImageInfo().Name, "1B2M2Y8AsgTpgAmY7PhCfg==");
    // The seeds fill positions 0 to 19, so the level merged at 20 is expected as the last row.
    auto row = SqliteService::Instance().SelectAllData<LevelData>().back();
    EXPECT_EQ(row.ImageUrl, "http://pics/b.jpg");
    EXPECT_EQ(row.StarStatusStr, "[true,false,false]");
}

TEST_F(Merge, RekeyedRecordIsTheSameObject) {
    auto record = LevelManager::Instance().NormalLevelDataDic().at(5);
    ASSERT_EQ(MergeAndWait(0, 5, {Puzzle(555)}), true);
    EXPECT_EQ(LevelManager::Instance().NormalLevelDataDic().at(5), record);
    EXPECT_EQ(record->ID, 555);
    EXPECT_EQ(record->Index, 5);
}

TEST_F(Merge, SamePageAgainWritesNothing) {
    ASSERT_EQ(MergeAndWait(0, 20, Ids(120, 5)), true);
    std::vector<std::string> statements;
    // The listener is set after the first merge, so its list holds statements of the repeated
    // merge alone.
    SqliteService::Instance().Connection->SetStatementListener(
        [&](const std::string& s) { statements.push_back(s); });
    EXPECT_EQ(MergeAndWait(0, 20, Ids(120, 5)), true);
    EXPECT_TRUE(statements.empty());
}

TEST_F(Merge, PageFailingMidWayLeavesMemoryAndTableAsTheyWere) {
    ASSERT_EQ(MergeAndWait(0, 20, Ids(120, 2)), true);
    // The trigger makes the database itself refuse id 999, which produces a write error in the
    // middle of a page.
    SqliteService::Instance().Connection->Execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON \"LevelData\" WHEN NEW.\"ID\" = 999 BEGIN SELECT "
        "RAISE(ABORT, 'refused'); END");
    auto memory = Memory();
    auto disk = Disk();
    auto page = Ids(300, 3);
    // The page becomes 300, 999, 301, 302 and then a changed 120, so there is work before and
    // after the refused row, and both a new id and a known one would have to be undone.
    page.insert(page.begin() + 1, Puzzle(999));
    page.push_back(Puzzle(120, "http://pics/changed.jpg"));
    EXPECT_EQ(MergeAndWait(0, 0, page), false);
    EXPECT_EQ(Memory(), memory);
    EXPECT_EQ(Disk(), disk);
    EXPECT_EQ(Normal(0).ID, 0);
    // The next page merges normally.
    EXPECT_EQ(MergeAndWait(0, 22, Ids(122, 1)), true);
    EXPECT_EQ(Memory(), Disk());
}

// Run under ThreadSanitizer too: the main thread reads records while merges are written.
TEST_F(Merge, CatalogueConcurrencyMergesWhileTheMainThreadReads) {
    // The callbacks change these without a lock, which holds only while they run on the main
    // thread, inside Pump.
    int pending = 0;
    std::vector<bool> results;
    for (int round = 0; round < 6; ++round) {
        ++pending;
        auto page = std::make_shared<const std::vector<NetPuzzleData>>(
            Ids(1000 * (round + 1), 40, std::to_string(round)));
        // Even rounds go to the normal list and odd ones to the side list, with 40 levels each.
        // Round 0 covers positions 20 to 59 and round 2 covers 40 to 79, so pages of one list
        // overlap while earlier ones may still be pending.
        LevelManager::Instance().MergePage(round % 2, 20 + 10 * round, page, [&](bool ok) {
            results.push_back(ok);
            --pending;
        });
    }
    std::size_t reads = 0;
    // The frame limit ends the loop if a callback never comes; pending then stays above 0 and
    // fails the check below.
    for (int frame = 0; frame < 2000 && pending > 0; ++frame) {
        for (const auto* dic :
             {&LevelManager::Instance().NormalLevelDataDic(), &LevelManager::Instance().SideLevelDataDic()})
            for (const auto& [k, r] : *dic)
                reads += r->ImageUrl.size() + static_cast<std::size_t>(r->ID) + r->GetImageInfo().Url.size();
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(reads, 0u);
    EXPECT_EQ(pending, 0);
    EXPECT_EQ(results, std::vector<bool>(6, true));
    EXPECT_EQ(Memory(), Disk());
}

class MergeFromBackend : public Merge {
protected:
    MergeFromBackend() {
        NetworkUtil::DomainName() = dev.Base();
        NetworkUtil::DefaultTimeOut() = 3;
    }
    ~MergeFromBackend() override { NetworkUtil::DefaultTimeOut() = 10; }
    std::optional<bool> Request(int type, std::int64_t start, int count) {
        Catch<bool> done;
        LevelManager::Instance().RequestLevelData(type, start, count, done.Callback());
        // The wait pumps frames itself, because the answer needs the main loop to be delivered.
        return done.WaitPumping([this] { Pump(); }, 10);
    }
    DevServerProcess dev;
};

TEST_F(MergeFromBackend, BackendPagesMergeAndAFailedAnswerChangesNothing) {
    // The backend numbers its puzzles from 1, one ahead of the seed rows' ids.
    EXPECT_EQ(Request(0, 0, 3), true);
    // Ids 1 to 3 land on positions 0 to 2, whose seed rows held 0 to 2. Id 3 is thereby taken from
    // position 3, which lies outside the page.
    EXPECT_EQ(Normal(0).ID, 1);
    EXPECT_EQ(Normal(2).ID, 3);
    EXPECT_LT(Normal(3).ID, 0);  // the seed row that held id 3 waits for its page
    EXPECT_NE(Normal(2).ImageUrl.find("/pictures/n3"), std::string::npos);
    EXPECT_EQ(Request(1, 0, 1), true);
    EXPECT_EQ(LevelManager::Instance().SideLevelDataDic().at(0)->LevelType, GEnum::LevelType::Side);
    EXPECT_EQ(Memory(), Disk());

    auto before = Memory();
    // The body is valid JSON, so the status alone must make the request fail.
    dev.Script({{"path", "/api/puzzles/default"}, {"status", 500}, {"body", "{}"}});
    EXPECT_EQ(Request(0, 3, 5), false);
    EXPECT_EQ(Request(0, 50, 5), false);  // past the end: an empty page
    EXPECT_EQ(Memory(), before);
}

}  // namespace
