// Reading the text tables: line splitting, skipped lines, column conversion and keys.
#include <gtest/gtest.h>

#include "CaseNames.h"
#include "core/TemplateService.h"

namespace {

// Feeds small text tables to the parser and checks the rows, keys and error messages that result,
// then loads whole tables through the service. A table starts with three header lines, followed by
// one row per line with columns split at '|'. ParseTable fills the table it is given and returns
// the problems as texts, so a bad row does not stop the others. The service tests run Init and
// catch what it logs, first with the shipped tables and then with a folder set up to be
// incomplete.
const char* Header = "id|name|img_name\r\nint|string|string\r\nkey|shown name|picture\r\n";

struct RowCase {
    const char* name;
    std::string text;
    std::vector<std::string> ids;  // keys, in file order
    std::string lastImage;         // img_name of the last row
};

// A collection row: its last column is a text, so a CR left on the last row would show in it.
std::string Row(const char* id, const char* image) {
    return std::string(id) + "|Name|" + image;
}

class TableLines : public ::testing::TestWithParam<RowCase> {};

TEST_P(TableLines, ReadsTheRowsInFileOrder) {
    const RowCase& c = GetParam();
    TemplateTable<CollectionTemplate> table;
    EXPECT_TRUE(TemplateService::ParseTable(c.text, table).empty());
    std::vector<std::string> ids;
    // Iteration has to follow the file and not the key order: the case with rows 3 and 2 expects
    // "3" before "2".
    for (const auto& [key, row] : table) ids.push_back(key);
    EXPECT_EQ(ids, c.ids);
    // The headers-only case has no last row to look up.
    if (!c.ids.empty()) {
        EXPECT_EQ(table.At(c.ids.back()).img_name, c.lastImage);
    }
}

// Headers are skipped by position, so three lines that look like rows 7, 8 and 9 are still not
// read. After them, lines that are empty, hold just a CR or begin with "//", "##" or '|' are
// passed over. The test for a comment looks at the very first character, so a leading space makes
// a line a row. Keys come from the parsed number, which turns "07" into "7".
INSTANTIATE_TEST_SUITE_P(
    Cases, TableLines,
    ::testing::Values(
        RowCase{"EndsWithEmptyLine",
                std::string(Header) + Row("1", "a") + "\r\n" + Row("2", "b") + "\r\n\r\n",
                {"1", "2"},
                "b"},
        RowCase{"EndsWithOneBreakLeavesNoCr",
                std::string(Header) + Row("1", "a") + "\r\n" + Row("2", "b") + "\r\n",
                {"1", "2"},
                "b"},
        RowCase{"NoFinalBreakKeepsLastCharacter",
                std::string(Header) + Row("3", "a") + "\r\n" + Row("2", "bc"),
                {"3", "2"},
                "bc"},
        RowCase{"LfOnlyLines", "h1\nh2\nh3\n" + Row("1", "a") + "\n" + Row("2", "b") + "\n", {"1", "2"}, "b"},
        RowCase{
            "HeadersNeverRead",
            Row("7", "x") + "\r\n" + Row("8", "x") + "\r\n" + Row("9", "x") + "\r\n" + Row("1", "a") + "\r\n",
            {"1"},
            "a"},
        RowCase{"SkippedLines",
                std::string(Header) + "//" + Row("5", "x") + "\r\n##" + Row("6", "x") + "\r\n|" +
                    Row("7", "x") + "\r\n\r\n\r\r\n" + Row("1", "a") + "\r\n",
                {"1"},
                "a"},
        RowCase{"SpaceBeforeCommentIsARow", std::string(Header) + " 4|n|a\r\n", {"4"}, "a"},
        RowCase{"LeadingZeroKeyedInDecimal", std::string(Header) + Row("07", "a") + "\r\n", {"7"}, "a"},
        RowCase{
            "ExtraColumnsIgnored", std::string(Header) + Row("1", "a") + "|more|and more\r\n", {"1"}, "a"},
        RowCase{"HeadersOnly", std::string(Header), {}, ""}),
    testsupport::ByName{});

TEST(TemplateColumns, ParsesNumbersAndBooleansLikeDotNet) {
    EXPECT_EQ(TemplateColumns::ParseInt(" -12 "), -12);
    EXPECT_EQ(TemplateColumns::ParseInt("+5\r"), 5);
    // The lowest 32-bit value has no positive counterpart, so a parser that read the digits first
    // and negated afterwards would overflow here.
    EXPECT_EQ(TemplateColumns::ParseInt("-2147483648"), INT32_MIN);
    EXPECT_TRUE(TemplateColumns::ParseBool("true"));
    EXPECT_TRUE(TemplateColumns::ParseBool(" TRUE\r"));
    EXPECT_FALSE(TemplateColumns::ParseBool("False"));
    EXPECT_FLOAT_EQ(TemplateColumns::ParseFloat(" 0.25 "), 0.25f);
    EXPECT_FLOAT_EQ(TemplateColumns::ParseFloat("-1.5e2"), -150.0f);
    EXPECT_FLOAT_EQ(TemplateColumns::ParseFloat(".5"), 0.5f);
}

TEST(TemplateColumns, RejectsWhatDotNetRejects) {
    // 2147483648 is one above the largest 32-bit value and must be refused, not wrapped to a
    // negative number.
    for (const char* bad : {"", " ", "1.5", "12a", "2147483648", "0x10", "- 1"})
        EXPECT_THROW(TemplateColumns::ParseInt(bad), TemplateError) << bad;
    for (const char* bad : {"", "yes", "1", "Tru e"})
        EXPECT_THROW(TemplateColumns::ParseBool(bad), TemplateError) << bad;
    // The C function strtof accepts "inf", "nan" and "0x1p3", and would stop quietly at the comma
    // in "1,5". The column parser has to be stricter than that.
    for (const char* bad : {"", "1,5", "inf", "nan", "0x1p3", "e5", "1e", "--1"})
        EXPECT_THROW(TemplateColumns::ParseFloat(bad), TemplateError) << bad;
}

TEST(TemplateRows, PhotoFrameReadsShadowBeforeAvailability) {
    PhotoframeskinTemplate row;
    // Column 10 is False and column 11 is True. Because they differ, reading the two flags in the
    // wrong order would fail; the second row, with both true, could not show that.
    row.ReadData("07|false|4|Oak|img_frame_1|th_1|1|skin_frame_1|500|False|True");
    EXPECT_EQ(row.Key(), "7");
    EXPECT_FALSE(row.IsDefault);
    EXPECT_EQ(row.GotByCompleteLevelId, 4);
    EXPECT_FALSE(row.HavaShadow);
    EXPECT_TRUE(row.IsAvailable);
    // Reads into the same object again, so the shadow flag left false by the first row has to be
    // overwritten.
    row.ReadData("1|false|4|Oak|img_frame_1|th_1|1|skin_frame_1|500|true|TRUE");
    EXPECT_TRUE(row.HavaShadow);
    EXPECT_TRUE(row.IsAvailable);
}

TEST(TemplateRows, ListsAndTextsKeepTheirContent) {
    AchievementTemplate a;
    // A list column is split at commas and its numbers may have spaces around them, so " 30" gives
    // 30. A text column keeps its trailing space.
    a.ReadData("LevelComplete|10,20.5, 30|note with spaces ");
    EXPECT_EQ(a.level, (std::vector<float>{10, 20.5f, 30}));
    EXPECT_EQ(a.note, "note with spaces ");
    LanguageTemplate l;
    std::string line = "login_fail";
    // Gives each language column a value made from its own name, so columns shifted by one would
    // show up as the wrong language. Built from Columns, the line stays complete when a language
    // is added.
    for (const auto& column : LanguageTemplate::Columns) line += std::string("|t_") + column.name;
    l.ReadData(line);
    EXPECT_EQ(l.en, "t_en");
    EXPECT_EQ(l.no, "t_no");
    EXPECT_EQ(l.hi, "t_hi");
}

TEST(TemplateRows, BadRowsAreReportedAndTheRestLoads) {
    TemplateTable<CollectionTemplate> table;
    std::string text = std::string(Header) + "1|a|a.png\r\nx|b|b.png\r\n2|c\r\n1|dup|d.png\r\n3|e|e.png\r\n";
    std::vector<std::string> errors = TemplateService::ParseTable(text, table);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("line 5"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("column 3 is missing"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("already used"), std::string::npos) << errors[2];
    EXPECT_EQ(table.Count(), 2u);
    // The first row with a key wins; the later duplicate is reported and does not replace it.
    EXPECT_EQ(table.At("1").name, "a");
    EXPECT_EQ(table.At("3").img_name, "e.png");
}

}  // namespace

#include <filesystem>
#include <fstream>

#include "WorldTest.h"

namespace {

// Collects the error lines logged while it lives.
class ErrorLog : public WorldTest {
protected:
    ErrorLog() {
        engine::Logger::AddThreadedListener(
            [this](const std::string& m, const std::string&, engine::LogType t) {
                // Keeps only lines of the Error kind, so ordinary messages and warnings do not
                // fail a test that expects an empty list.
                if (t == engine::LogType::Error) errors.push_back(m);
            });
    }
    std::vector<std::string> errors;
};

TEST_F(ErrorLog, ShippedTablesLoadWithoutErrors) {
    TemplateService& service = TemplateService::Instance();
    service.Init();
    // Compared with an empty list instead of testing for emptiness, so a failure prints the logged
    // lines.
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_FALSE(service.GetAchievementTemplate().Empty());
    EXPECT_FALSE(service.GetAdanalyticTemplate().Empty());
    EXPECT_FALSE(service.GetAnalyticTemplate().Empty());
    EXPECT_FALSE(service.GetBoardskinTemplate().Empty());
    EXPECT_FALSE(service.GetCollectionTemplate().Empty());
    EXPECT_FALSE(service.GetDailyrewardTemplate().Empty());
    EXPECT_FALSE(service.GetEfxskinTemplate().Empty());
    EXPECT_FALSE(service.GetLanguageTemplate().Empty());
    EXPECT_FALSE(service.GetPhotoframeskinTemplate().Empty());
    // Init again starts from empty tables rather than doubling the rows.
    std::size_t rows = service.GetLanguageTemplate().Count();
    service.Init();
    // Equal counts also rule out duplicate keys being reported in place of doubled rows only
    // together with the check for a fresh start; the count alone covers the rows.
    EXPECT_EQ(service.GetLanguageTemplate().Count(), rows);
}

TEST_F(ErrorLog, MissingAndBrokenTablesAreReportedByName) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("quilbex_tables_" + std::to_string(::getpid()));
    fs::create_directories(root / "Template");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // Init reads it. It is the only table in the folder, which leaves the others missing.
    std::ofstream(root / "Template" / "CollectionTemplate.txt")
        << "h\r\nh\r\nh\r\n1|a|a.png\r\nx|b|b.png\r\n";
    setenv("QUILBEX_DATA_ROOT", root.c_str(), 1);
    TemplateService::Instance().Init();
    // Unset right after Init, so that later loads in this process find the shipped tables again.
    unsetenv("QUILBEX_DATA_ROOT");
    fs::remove_all(root);
    // The service is shared, so one row also shows that Init dropped what an earlier test had
    // loaded.
    EXPECT_EQ(TemplateService::Instance().GetCollectionTemplate().Count(), 1u);
    auto logged = [&](const std::string& part) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(part) != e.npos; });
    };
    EXPECT_TRUE(logged("Template/CollectionTemplate, line 5")) << ::testing::PrintToString(errors);
    EXPECT_TRUE(logged("cannot load Template/BoardskinTemplate"));
}

}  // namespace
