// Every line form of the tagged logger, and its off switch.
#include <string>
#include <vector>

#include "CaseNames.h"
#include "WorldTest.h"
#include "core/BrynLog.h"
#include "core/TestManager.h"

// Checks how BrynLog builds a line, at which level it writes, and how the TestManager switch
// silences it. The table cases call BuildLine directly, while the BrynLogWrite cases go through
// the logging calls and collect what reaches engine::Logger. A built line is the fixed prefix,
// then tag and class name in square brackets, left out when empty, then the message with its
// placeholders filled. A message that does not fit its arguments becomes a line that reports this,
// with the text and the arguments in it.
struct LineCase {
    const char* name;
    const char* tag;
    const char* className;
    const char* message;
    std::vector<engine::FormatArg> args;
    const char* expected;
};

class BrynLogLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(BrynLogLine, Builds) {
    const auto& c = GetParam();
    EXPECT_EQ(BrynLog::BuildLine(c.tag, c.className, c.message, c.args), c.expected);
}

// Placeholders go by number, so {1, "b"} in "{1}-{0}-{1}" gives b-1-b, and a format may follow the
// colon: F2 turns 1/3 into 0.33, D3 turns 7 into 007. The message is parsed even when there are no
// arguments, which is why plain JSON ends as a format error. In the error line the arguments are
// joined by commas without spaces.
INSTANTIATE_TEST_SUITE_P(
    Forms, BrynLogLine,
    ::testing::Values(
        LineCase{"TagAndArgument",
                 "NetworkTool",
                 "",
                 "Connect: {0}",
                 {true},
                 "[Bryn-Vantor] [NetworkTool] Connect: True"},
        LineCase{"ObjectClass",
                 "Ad timer",
                 "AdManager",
                 "in show",
                 {},
                 "[Bryn-Vantor] [Ad timer] [AdManager] in show"},
        LineCase{"NoTag", "", "", "plain", {}, "[Bryn-Vantor] plain"},
        LineCase{"NoTagWithClass", "", "LevelManager", "x", {}, "[Bryn-Vantor] [LevelManager] x"},
        LineCase{"SeveralArguments", "T", "", "{1}-{0}-{1}", {1, "b"}, "[Bryn-Vantor] [T] b-1-b"},
        LineCase{"EscapedBraces", "T", "", "{{literal}} {0}", {2.5}, "[Bryn-Vantor] [T] {literal} 2.5"},
        LineCase{"NumberFormat", "T", "", "{0:F2}|{1:D3}", {1.0 / 3, 7}, "[Bryn-Vantor] [T] 0.33|007"},
        LineCase{"JsonWithoutArguments",
                 "NetworkTool",
                 "",
                 "{\"a\":1}",
                 {},
                 "Format exception while logging message { [Bryn-Vantor] [NetworkTool] {\"a\":1} } with "
                 "arguments {  }"},
        LineCase{"MissingArgument",
                 "T",
                 "",
                 "a {1}",
                 {"x"},
                 "Format exception while logging message { [Bryn-Vantor] [T] a {1} } with arguments { x }"},
        LineCase{"LoneClosingBrace",
                 "T",
                 "",
                 "a } b",
                 {1, "y"},
                 "Format exception while logging message { [Bryn-Vantor] [T] a } b } with arguments { 1,y }"},
        LineCase{"UnclosedPlaceholder",
                 "T",
                 "",
                 "a {0",
                 {3},
                 "Format exception while logging message { [Bryn-Vantor] [T] a {0 } with arguments { 3 }"}),
    testsupport::ByName{});

// Collects the lines written through the logger, with their level, in order of arrival, so that
// tests can address them by index.
class BrynLogWrite : public WorldTest {
protected:
    std::vector<std::pair<engine::LogType, std::string>> lines;
    BrynLogWrite() {
        engine::Logger::AddThreadedListener([this](const std::string& m, const std::string&,
                                                   engine::LogType t) { lines.emplace_back(t, m); });
    }
};

TEST_F(BrynLogWrite, LevelsAndClassName) {
    // The class is local to this test body, yet the line must show the bare AdManager taken from
    // the pointer's type, without the enclosing scope.
    struct AdManager {};
    AdManager ad;
    BrynLog::StaticLog("A", "info {0}", 1);
    BrynLog::StaticLogError("B", "error");
    BrynLog::Log(&ad, "Ad timer", "in show");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::make_pair(engine::LogType::Log, std::string("[Bryn-Vantor] [A] info 1")));
    EXPECT_EQ(lines[1], std::make_pair(engine::LogType::Error, std::string("[Bryn-Vantor] [B] error")));
    EXPECT_EQ(lines[2].second, "[Bryn-Vantor] [Ad timer] [AdManager] in show");
}

TEST_F(BrynLogWrite, ShowLogsOffWritesNothingNotEvenErrors) {
    auto* obj = World().CreateObject("TestManager");
    auto* tm = obj->AddComponent<TestManager>();
    // The switch works on the static calls too, although they are given no TestManager.
    tm->SetShowLog(false);
    BrynLog::StaticLog("A", "x");
    BrynLog::StaticLogError("A", "y");
    EXPECT_TRUE(lines.empty());
    tm->SetShowLog(true);
    BrynLog::StaticLog("A", "z");
    // Just "z" arrives: lines written while the switch was off are dropped, not kept for later.
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(TestManager::FrameworkLogLevel, 4);
}
