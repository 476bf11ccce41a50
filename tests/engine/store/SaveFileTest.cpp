// The save file keeps every type across a reload, writes atomically, and survives damage and kills.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "CoreDataFixture.h"
#include "engine/store/SaveFile.h"

using engine::DateTime;
using engine::SaveFile;
using engine::SaveValue;

namespace {
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
}  // namespace

TEST(SaveFile, EveryTypeReadsBackAfterReload) {
    TempFolder dir;
    const std::vector<std::pair<std::string, SaveValue>> cases = {
        {"i32", std::int32_t{-2147483647 - 1}},
        {"i64", std::int64_t{9'000'000'000'123LL}},
        {"bool", true},
        {"text", std::string("grüße \"quoted\"\n|line")},
        {"float", 0.1f},
        {"double", 1.0 / 3.0},
        {"nan", std::numeric_limits<double>::quiet_NaN()},
        {"date", DateTime{2024, 3, 31, 2, 30, 15, 1234567, 120}},
        {"list", engine::SaveList{3, -1, 2147483647}},
        {"empty list", engine::SaveList{}},
    };
    {
        SaveFile file(dir / "s.save");
        for (const auto& [key, value] : cases)
            std::visit([&](const auto& v) { ASSERT_TRUE(file.Set(key, v)); }, value);
    }
    SaveFile reloaded(dir / "s.save");
    EXPECT_TRUE(reloaded.DamagedCopy().empty());
    for (const auto& [key, value] : cases) {
        auto found = reloaded.Find(key);
        ASSERT_TRUE(found) << key;
        ASSERT_EQ(found->index(), value.index()) << key;
        if (key == "nan")
            EXPECT_TRUE(std::isnan(std::get<double>(*found)));
        else
            EXPECT_EQ(*found, value) << key;
    }
}

TEST(SaveFile, WrongTypeOrAbsentKeyReadsFallbackAndWritesNothing) {
    TempFolder dir;
    SaveFile file(dir / "s.save");
    EXPECT_EQ(file.Get<std::int32_t>("absent", 7), 7);
    EXPECT_FALSE(std::filesystem::exists(dir / "s.save"));  // a read never writes
    file.Set<std::int32_t>("n", 5);
    EXPECT_EQ(file.Get<std::int64_t>("n", -1), -1);
    EXPECT_EQ(file.Get<std::string>("n", "x"), "x");
}

TEST(SaveFile, DeleteAndClearReachTheDisk) {
    TempFolder dir;
    {
        SaveFile file(dir / "s.save");
        file.Set<std::int32_t>("a", 1);
        file.Set<std::int32_t>("b", 2);
        file.Delete("a");
    }
    EXPECT_EQ(SaveFile(dir / "s.save").Keys(), std::vector<std::string>{"b"});
    SaveFile(dir / "s.save").Clear();
    EXPECT_TRUE(SaveFile(dir / "s.save").Keys().empty());
}

// A damaged file loads as an empty store, is kept aside with its bytes, and an error line names it.
TEST(SaveFile, DamagedFileIsKeptAsideAndDefaultsLoad) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"truncated", R"({"format":"quilbex-save","version":1,"values":{"Coin":["i32",)"},
        {"garbage", std::string("\x00\xff\x13garbage", 10)},
        {"empty", ""},
        {"other JSON", "[1,2,3]"},
        {"unknown version", R"({"format":"quilbex-save","version":9,"values":{}})"},
        {"unknown type", R"({"format":"quilbex-save","version":1,"values":{"Coin":["i128",5]}})"},
        {"value of another type",
         R"({"format":"quilbex-save","version":1,"values":{"Coin":["i32","five"]}})"},
        {"int32 out of range",
         R"({"format":"quilbex-save","version":1,"values":{"Coin":["i32",4294967296]}})"},
        {"impossible date",
         R"({"format":"quilbex-save","version":1,"values":{"D":["date",[2023,2,30,0,0,0,0,0]]}})"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        TempFolder dir;
        ErrorLines errors;
        WriteText(dir / "s.save", bytes);
        SaveFile file(dir / "s.save");
        EXPECT_TRUE(file.Keys().empty());
        EXPECT_EQ(file.Get<std::int32_t>("Coin", 42), 42);
        ASSERT_FALSE(file.DamagedCopy().empty());
        std::ifstream aside(file.DamagedCopy(), std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>()),
                  bytes);
        EXPECT_TRUE(errors.Any(file.DamagedCopy())) << errors.All();
        // The store works on: the next write makes a sound file.
        EXPECT_TRUE(file.Set<std::int32_t>("Coin", 3));
        EXPECT_EQ(SaveFile(dir / "s.save").Get<std::int32_t>("Coin", 0), 3);
    }
}

TEST(SaveFile, FailedWriteIsReportedAndKeepsTheValueInMemory) {
    TempFolder dir;
    std::filesystem::create_directories(dir / "blocked");
    ErrorLines errors;
    SaveFile file(dir / "blocked/s.save");
    // The file's name is then taken by a folder that is not empty, so the rename cannot happen.
    std::filesystem::create_directories(dir / "blocked/s.save/x");
    EXPECT_FALSE(file.Set<std::int32_t>("Coin", 9));
    EXPECT_EQ(file.Get<std::int32_t>("Coin", 0), 9);
    EXPECT_TRUE(errors.Any("was not written"));
}

// A writer killed at random moments leaves a file that loads, holding one of the values it wrote.
TEST(SaveFile, WriterKilledAtRandomMomentsLeavesALoadableFile) {
    TempFolder dir;
    const std::string filler(20000, 'x');  // a file large enough that a write spans several syscalls
    std::mt19937 delays(12345);
    for (int round = 0; round < 25; ++round) {
        const std::string path = dir / ("s" + std::to_string(round) + ".save");
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveFile file(path);
            for (std::int32_t i = 1;; ++i) {
                file.Set<std::string>("filler", filler + std::to_string(i));
                file.Set<std::int32_t>("counter", i);
            }
        }
        usleep(std::uniform_int_distribution<int>(200, 20000)(delays));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        SaveFile file(path);
        ASSERT_TRUE(file.DamagedCopy().empty()) << "round " << round;
        if (file.Has("counter")) {
            auto counter = file.Get<std::int32_t>("counter", 0);
            auto text = file.Get<std::string>("filler", "");
            // The filler is written first, so it holds this counter's number or the next one.
            EXPECT_TRUE(text == filler + std::to_string(counter) ||
                        text == filler + std::to_string(counter + 1));
        }
    }
}
