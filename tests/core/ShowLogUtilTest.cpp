// The log console: recording, bound, filters, colours, export.
#include <filesystem>
#include <fstream>
#include <thread>

#include "WorldTest.h"
#include "core/ShowLogUtil.h"
#include "engine/core/Paths.h"

// Sends lines through the engine logger and checks what the on-screen console keeps, shows and
// exports. The fixture gives each test its own data folder and a fresh console component, and
// removes the folder afterwards. Tests write with Logger or the static helpers, then read the
// record back through Messages, the filtered VisibleMessages or the saved file.
class Console : public WorldTest {
protected:
    ShowLogUtil* console = nullptr;
    std::filesystem::path dir;
    Console() {
        dir = std::filesystem::temp_directory_path() /
              ("quilbex-console-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(dir);
        // Set before the component is added, so that a path the console works out while waking
        // lies inside this test's folder.
        engine::Paths::SetPersistentDataPath(dir.string());
        console = World().CreateObject("ShowLogUtil")->AddComponent<ShowLogUtil>();
    }
    ~Console() override { std::filesystem::remove_all(dir); }
};

TEST_F(Console, KeepsTheLastHundredLinesFromAnyThread) {
    ASSERT_TRUE(console->IsShowLog);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 50; ++i) engine::Logger::Info("line");
        });
    for (auto& t : threads) t.join();
    // Logged after the joins, so it must be the last entry. In all 4 * 50 + 1 = 201 lines arrive
    // and 100 remain.
    engine::Logger::Info("newest");
    auto msgs = console->Messages();
    ASSERT_EQ(msgs.size(), 100u);
    EXPECT_EQ(msgs.back().logString, "newest");
}

TEST_F(Console, TheHundredAndFirstDropsTheFirst) {
    for (int i = 0; i < 101; ++i) engine::Logger::Info("m" + std::to_string(i));
    auto msgs = console->Messages();
    ASSERT_EQ(msgs.size(), 100u);
    // The lines run from m0 to m100; one too many, so the oldest, m0, goes and m1 moves to the
    // front.
    EXPECT_EQ(msgs.front().logString, "m1");
}

TEST_F(Console, FiltersByKindButAssertsAlwaysShow) {
    engine::Logger::Write(engine::LogType::Log, "i");
    engine::Logger::Write(engine::LogType::Warning, "w");
    engine::Logger::Write(engine::LogType::Error, "e");
    engine::Logger::Write(engine::LogType::Exception, "x", "at Frame()");
    engine::Logger::Write(engine::LogType::Assert, "a");
    // With all four toggles off, only the assert is left, since no toggle covers that kind.
    console->toggle_info = console->toggle_warn = console->toggle_error = console->toggle_exception = false;
    auto shown = console->VisibleMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].logString, "a");
    console->toggle_exception = true;
    shown = console->VisibleMessages();
    ASSERT_EQ(shown.size(), 2u);
    // The exception comes first because it was logged before the assert. Its shown text has a
    // bracketed prefix and the stack on a new line, so the test looks for parts instead of
    // comparing the whole; the assert above is shown bare.
    EXPECT_NE(shown[0].logString.find("x\nat Frame()"), std::string::npos);
    EXPECT_EQ(shown[0].logString.front(), '[');
}

TEST_F(Console, ColoursByKind) {
    // The warning yellow is 235/255 = 0.92156863 green and 4/255 = 0.015686275 blue, written out
    // as floats so that the exact comparison holds.
    EXPECT_EQ(ShowLogUtil::EntryColor(engine::LogType::Warning),
              (engine::Color{1, 0.92156863f, 0.015686275f, 1}));
    EXPECT_EQ(ShowLogUtil::EntryColor(engine::LogType::Error), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(ShowLogUtil::EntryColor(engine::LogType::Exception), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(ShowLogUtil::EntryColor(engine::LogType::Log), engine::Color::White());
}

TEST_F(Console, SaveLogWritesAndEmptiesButLeavesNoFileWhenEmpty) {
    // Saving with nothing recorded must not create a file, which is why this call comes before the
    // first line is logged.
    console->SaveLog();
    EXPECT_FALSE(std::filesystem::exists(console->outpath));
    engine::Logger::Info("one");
    engine::Logger::Info("two");
    console->SaveLog();
    std::ifstream in(console->outpath);
    std::string a, b;
    std::getline(in, a);
    std::getline(in, b);
    EXPECT_EQ(a, "one");
    EXPECT_EQ(b, "two");
    // Saving moves the lines out of memory, so a second save would not write them again.
    EXPECT_TRUE(console->Messages().empty());
}

TEST_F(Console, WriteLogStampsTheTimeAndKeepsBracesAsText) {
    // The parts are joined with '|'. The braces check that a text is not taken for a format
    // placeholder.
    ShowLogUtil::Info(std::vector<std::string>{"a", "{b}"});
    ShowLogUtil::Error(engine::FormatArg());
    auto msgs = console->Messages();
    ASSERT_EQ(msgs.size(), 2u);
    // "[Bryn-Vantor] [Log] [H:mm:ss] a|{b}"
    EXPECT_EQ(msgs[0].logString.rfind("[Bryn-Vantor] [Log] [", 0), 0u);
    // The time between the brackets varies, so only the text before and after it is compared.
    EXPECT_NE(msgs[0].logString.find("] a|{b}"), std::string::npos);
    // A default-made argument stands for a null value and is printed as the word "null".
    EXPECT_NE(msgs[1].logString.find("] null"), std::string::npos);
    EXPECT_EQ(msgs[1].logType, engine::LogType::Error);
}
