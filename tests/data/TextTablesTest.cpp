// The shipped text tables of data/Template/: they load under the loader's rules, their typed columns
// parse, their ids are unique, and they hold a text in every language for every key the code and the
// tables name, and a row for every analytics event.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ads/GAnalyticKey.h"

namespace {

// Opened in binary mode so that CR LF arrives unchanged on every platform; the line-end checks
// depend on it. A file that cannot be opened records a failure and gives an empty string, so the
// caller carries on.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keeps empty parts and returns at least one: "a||b" gives three parts and an empty text gives one
// empty part, so the first cell of a row can be read without a check. The separator must not be
// empty, or the search would never advance.
std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

// One table as the loader reads it: the text without its last character, split at CR LF; lines 1 to 3
// are headers; later lines that are empty, a lone CR, or begin with "|", "//" or "##" are skipped.
struct Table {
    std::vector<std::vector<std::string>> headers;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> rowLines;  // 1-based line number of each row
};

Table ParseTable(const std::string& text) {
    Table table;
    // Only one character is dropped, so the file's ending matters. With one final CR LF the last
    // line keeps its CR; with two, the remainder is a line holding a lone CR, which is skipped
    // below.
    std::vector<std::string> lines = Split(text.substr(0, text.empty() ? 0 : text.size() - 1), "\r\n");
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // The first three lines are taken by position, before the skip rules, so an empty or
        // comment line among them still counts as a header.
        if (i < 3) {
            table.headers.push_back(Split(line, "|"));
            continue;
        }
        // The tests look at the raw start of the line: a leading space is enough to make a comment
        // into a row. A line with an empty first cell starts with "|" and is skipped, so no row
        // has an empty id.
        if (line.empty() || line == "\r" || line.starts_with("|") || line.starts_with("//") ||
            line.starts_with("##"))
            continue;
        table.rows.push_back(Split(line, "|"));
        table.rowLines.push_back(static_cast<int>(i) + 1);
    }
    return table;
}

// Strips whitespace from both ends; a cell of nothing but whitespace becomes empty. The unsigned
// char casts are needed because isspace is undefined for negative values, which the bytes of
// non-ASCII text can be.
std::string Trim(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

// Accepts a whole cell of an optional sign and one to ten digits, with whitespace around it, and
// otherwise returns nothing. "+5" and " 5 " both give 5, while "5a", "5.0" and an empty cell are
// refused.
std::optional<long long> ParseInt(std::string_view cell) {
    static const std::regex pattern(R"([+-]?\d{1,10})");
    std::string value = Trim(cell);
    if (!std::regex_match(value, pattern)) return std::nullopt;
    // Ten digits always fit in a long long, so the conversion cannot throw. The range check then
    // refuses values such as 2147483648, which match the pattern but exceed 32 bits.
    long long number = std::stoll(value);
    if (number < INT32_MIN || number > INT32_MAX) return std::nullopt;
    return number;
}

// Ignores case and surrounding whitespace, so "TRUE" passes. Numbers such as "1" do not.
bool IsBool(std::string_view cell) {
    std::string value = Trim(cell);
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return value == "true" || value == "false";
}

// Anything other than true counts as false here, malformed cells included; IsBool is what reports
// those.
bool IsTrue(std::string_view cell) {
    std::string value = Trim(cell);
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return value == "true";
}

// Every element must be a plain decimal: "1,2.5,.5" and "5." pass. An empty cell fails, because
// Split still returns one empty element, and "1,,2" fails for its middle one. Exponents are
// refused.
bool IsFloatList(std::string_view cell) {
    static const std::regex pattern(R"([+-]?(\d+(\.\d*)?|\.\d+))");
    for (const std::string& element : Split(cell, ","))
        if (!std::regex_match(Trim(element), pattern)) return false;
    return true;
}

// Text puts no condition on a cell and may be empty; the other kinds are checked by the matching
// parser when the tables are loaded.
enum class Kind { Text, Int, Bool, FloatList };

struct Column {
    const char* name;
    Kind kind;
};

// The columns must be listed in file order, because a column's position here is used as its index
// into each row.
struct Schema {
    const char* table;
    std::vector<Column> columns;
    bool intKey;  // keyed by the parsed id written back in decimal
};

// The columns that begin all three skin tables. Their own extra columns are appended by Concat, so
// a change here moves the indexes in every one of them.
const std::vector<Column> SkinColumns = {
    {"id", Kind::Int},        {"IsDefault", Kind::Bool},   {"GotByCompleteLevelId", Kind::Int},
    {"SkinName", Kind::Text}, {"AssetName", Kind::Text},   {"ThumbnailAssetName", Kind::Text},
    {"Index", Kind::Int},     {"LanguageKey", Kind::Text}, {"CoinPrice", Kind::Int},
};

// Takes the first list by value and extends that copy, so SkinColumns itself stays unchanged
// between uses.
std::vector<Column> Concat(std::vector<Column> a, const std::vector<Column>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The order is that of the file. The id occupies column 0, so column c of a language row belongs
// to LanguageColumns[c - 1], and English is column 1. The 25 languages make rows of 26 cells.
const std::vector<const char*> LanguageColumns = {"en", "cn", "pt",  "fr", "de", "ru", "sp", "jp", "tc",
                                                  "ko", "rm", "ind", "ms", "pl", "it", "sv", "th", "tr",
                                                  "vi", "nl", "fi",  "da", "el", "no", "hi"};

std::vector<Column> LanguageTableColumns() {
    std::vector<Column> columns = {{"id", Kind::Text}};
    for (const char* language : LanguageColumns) columns.push_back({language, Kind::Text});
    return columns;
}

const std::vector<Column> AnalyticColumns = {{"id", Kind::Text},
                                             {"iOSWord", Kind::Text},
                                             {"AndroidWord", Kind::Text},
                                             {"necessary", Kind::Bool},
                                             {"note", Kind::Text}};

// The tables the loader reads, with their columns in file order.
const std::vector<Schema>& Schemas() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<Schema> schemas = {
        {"AchievementTemplate",
         {{"id", Kind::Text}, {"level", Kind::FloatList}, {"note", Kind::Text}},
         false},
        {"AdanalyticTemplate", AnalyticColumns, false},
        {"AnalyticTemplate", AnalyticColumns, false},
        {"AwardTemplate",
         {{"id", Kind::Text},
          {"name", Kind::Text},
          {"note", Kind::Text},
          {"itemType", Kind::Int},
          {"itemIcon", Kind::Text},
          {"diamondPrice", Kind::Int},
          {"unlockStage", Kind::Int},
          {"text", Kind::Text}},
         false},
        {"BoardskinTemplate",
         Concat(SkinColumns, {{"IsAvailable", Kind::Bool}, {"GameColorType", Kind::Int}}), true},
        {"CollectionTemplate", {{"id", Kind::Int}, {"name", Kind::Text}, {"img_name", Kind::Text}}, true},
        {"DailyrewardTemplate",
         {{"id", Kind::Int},
          {"DayCount", Kind::Int},
          {"ItemType", Kind::Int},
          {"ItemParam", Kind::Text},
          {"DayDesLanguageKey", Kind::Text}},
         true},
        {"EfxskinTemplate", Concat(SkinColumns, {{"IsAvailable", Kind::Bool}}), true},
        {"ItemTemplate",
         {{"id", Kind::Int},
          {"name", Kind::Text},
          {"note", Kind::Text},
          {"icon", Kind::Text},
          {"text", Kind::Text}},
         true},
        {"LanguageTemplate", LanguageTableColumns(), false},
        {"PhotoframeskinTemplate",
         Concat(SkinColumns, {{"HavaShadow", Kind::Bool}, {"IsAvailable", Kind::Bool}}), true},
    };
    return schemas;
}

std::string TablePath(const std::string& name) {
    return std::string(QUILBEX_SOURCE_DIR) + "/data/Template/" + name + ".txt";
}

// Each table is read and parsed once, then shared by the tests. A map does not move its elements
// when others are added, so a reference held by a test survives the loading of further tables.
const Table& LoadTable(const std::string& name) {
    static std::map<std::string, Table> cache;
    auto found = cache.find(name);
    // The result is cached even if the file could not be opened; later calls then get a table
    // without rows and no new message from ReadFile.
    if (found == cache.end()) found = cache.emplace(name, ParseTable(ReadFile(TablePath(name)))).first;
    return found->second;
}

// Finds the position from the schema, not from the file's header line.
// EveryTableLoadsUnderTheLoaderRules checks that the two agree. An unknown table or column records
// a failure and returns 0, so the caller still has an index to work with.
size_t ColumnIndex(const std::string& table, const std::string& column) {
    for (const Schema& schema : Schemas()) {
        if (schema.table != table) continue;
        for (size_t i = 0; i < schema.columns.size(); ++i)
            if (schema.columns[i].name == column) return i;
    }
    ADD_FAILURE() << table << " has no column " << column;
    return 0;
}

// The cells of one column, in table order.
std::vector<std::string> ColumnOf(const std::string& table, const std::string& column) {
    size_t index = ColumnIndex(table, column);
    // A row too short for the column adds an empty cell and is not left out. Each column therefore
    // has one entry per row, and two columns of a table can be paired by position, as the skin and
    // token tests do.
    std::vector<std::string> cells;
    for (const auto& row : LoadTable(table).rows)
        cells.push_back(index < row.size() ? row[index] : std::string());
    return cells;
}

// The names a header declares as `inline constexpr const char* name = "value";`, checking value == name.
std::vector<std::string> ConstantsOf(const std::string& header) {
    // Matches the declaration's exact spacing on one line; a constant written in another form is
    // not collected.
    static const std::regex constant(R"re(inline constexpr const char\* (\w+) = "([^"]*)";)re");
    std::string text = ReadFile(std::string(QUILBEX_SOURCE_DIR) + "/" + header);
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), constant); it != std::sregex_iterator();
         ++it) {
        EXPECT_EQ((*it)[1].str(), (*it)[2].str()) << header;
        names.push_back((*it)[1].str());
    }
    // Without this check, a header whose style no longer fits the pattern would give an empty
    // list, and a caller that loops over it would pass without testing anything.
    EXPECT_FALSE(names.empty()) << header << " declares no constants";
    return names;
}

// Indexes the language rows by id. If an id occurs twice the later row wins; the duplicate itself
// is reported by EveryTableLoadsUnderTheLoaderRules.
std::map<std::string, std::vector<std::string>> LanguageRows() {
    std::map<std::string, std::vector<std::string>> rows;
    for (const auto& row : LoadTable("LanguageTemplate").rows) rows[row[0]] = row;
    return rows;
}

// Returns the matches as copies, in the order of the text and with repeats, so comparing two
// results also compares how often each match occurs.
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
         ++it)
        found.push_back(it->str());
    return found;
}

TEST(TextTableParser, FollowsTheLoaderRules) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::vector<std::string>> rows;
    };
    // In the first case, dropping the last character leaves "1|a" followed by a CR, which is not a
    // separator and so stays in the cell. In the second, the extra CR LF takes that part, and the
    // lone CR forms a line that is skipped.
    const std::vector<Case> cases = {
        {"a single final CR LF leaves a CR in the last column", "h\r\nh\r\nh\r\n1|a\r\n", {{"1", "a\r"}}},
        {"a final empty line is skipped", "h\r\nh\r\nh\r\n1|a\r\n\r\n", {{"1", "a"}}},
        {"header lines are never rows", "1|a\r\n2|b\r\n3|c\r\n4|d\r\n\r\n", {{"4", "d"}}},
        {"comment and spacer lines are skipped, an indented one is read",
         "h\r\nh\r\nh\r\n//1|a\r\n##2|b\r\n|3|c\r\n\r\n //4|d\r\n\r\n",
         {{" //4", "d"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseTable(c.text).rows, c.rows);
    }
}

TEST(TextTables, EveryTableLoadsUnderTheLoaderRules) {
    for (const Schema& schema : Schemas()) {
        SCOPED_TRACE(schema.table);
        const std::string raw = ReadFile(TablePath(schema.table));
        // The raw bytes are scanned because Split cuts only at a full CR LF; a stray CR or LF
        // would silently remain inside a cell and join two lines into one.
        for (size_t i = 0; i < raw.size(); ++i) {
            // True for an LF that has no CR in front of it, including one at the very start of the
            // file.
            bool crBeforeLf = raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r');
            // True for a CR that ends the file or is followed by anything but an LF.
            bool crWithoutLf = raw[i] == '\r' && (i + 1 == raw.size() || raw[i + 1] != '\n');
            ASSERT_FALSE(crBeforeLf || crWithoutLf) << "a line end other than CR LF at byte " << i;
        }
        const Table& table = LoadTable(schema.table);
        // Must stop the test on failure, since the three header lines are indexed just below.
        ASSERT_EQ(table.headers.size(), 3u);
        std::vector<std::string> names;
        for (const Column& column : schema.columns) names.push_back(column.name);
        // Compares names and order together, which justifies using schema positions as row indexes
        // everywhere else. The other two header lines only need the right number of cells.
        EXPECT_EQ(table.headers[0], names);
        EXPECT_EQ(table.headers[1].size(), names.size());
        EXPECT_EQ(table.headers[2].size(), names.size());
        ASSERT_FALSE(table.rows.empty());

        std::set<std::string> keys;
        for (size_t r = 0; r < table.rows.size(); ++r) {
            const auto& row = table.rows[r];
            SCOPED_TRACE("line " + std::to_string(table.rowLines[r]));
            // Stops on a row of the wrong width, because the loop below uses the same index for
            // the row and for the schema's columns.
            ASSERT_EQ(row.size(), schema.columns.size());
            for (size_t c = 0; c < row.size(); ++c) {
                const std::string& cell = row[c];
                // Catches what the byte scan lets through: a file ending in a single CR LF has
                // proper line ends, yet its last cell keeps a CR.
                EXPECT_EQ(cell.find_first_of("\r\n"), std::string::npos)
                    << "a CR or LF in " << schema.columns[c].name;
                switch (schema.columns[c].kind) {
                    case Kind::Int:
                        EXPECT_TRUE(ParseInt(cell)) << schema.columns[c].name << " \"" << cell << "\"";
                        break;
                    case Kind::Bool:
                        EXPECT_TRUE(IsBool(cell)) << schema.columns[c].name << " \"" << cell << "\"";
                        break;
                    case Kind::FloatList:
                        EXPECT_TRUE(IsFloatList(cell)) << schema.columns[c].name << " \"" << cell << "\"";
                        break;
                    case Kind::Text:
                        break;
                }
            }
            // Ids that parse to the same number must collide even if spelled differently: "7",
            // "+7" and "007" all become "7". An id that does not parse has already failed as an
            // Int column; INT32_MIN merely lets the loop go on.
            std::string key = schema.intKey ? std::to_string(ParseInt(row[0]).value_or(INT32_MIN)) : row[0];
            EXPECT_FALSE(key.empty());
            // The insertion reports false when the key is already present, so the message points
            // to the second of the two rows.
            EXPECT_TRUE(keys.insert(key).second) << "id " << key << " twice";
        }
    }
}

TEST(LanguageTemplate, EveryRowHasATextInEveryLanguage) {
    // Starts at column 1 to pass over the id. A text of whitespace alone counts as missing.
    for (const auto& row : LoadTable("LanguageTemplate").rows)
        for (size_t c = 1; c < row.size(); ++c)
            EXPECT_FALSE(Trim(row[c]).empty()) << row[0] << " has no " << LanguageColumns[c - 1] << " text";
}

TEST(LanguageTemplate, EveryKeyOfTheCodeHasARow) {
    auto rows = LanguageRows();
    for (const std::string& key : ConstantsOf("core/GLanguageKey.h")) EXPECT_TRUE(rows.count(key)) << key;
}

TEST(LanguageTemplate, KeysNamedByTheTablesHaveARow) {
    auto rows = LanguageRows();
    // Collects every key first and looks them all up at the end. An empty key cell fails as well,
    // because no language row has an empty id.
    std::vector<std::string> keys;
    for (const char* table : {"BoardskinTemplate", "PhotoframeskinTemplate", "EfxskinTemplate"})
        for (const std::string& key : ColumnOf(table, "LanguageKey")) keys.push_back(key);
    for (const std::string& key : ColumnOf("DailyrewardTemplate", "DayDesLanguageKey")) keys.push_back(key);
    for (const std::string& key : ColumnOf("ItemTemplate", "text")) keys.push_back(key);
    for (const std::string& key : ColumnOf("AwardTemplate", "text")) keys.push_back(key);
    // The id goes into the key as it is written in the table: "3" asks for collection_name_3 and
    // collection_info_3.
    for (const std::string& id : ColumnOf("CollectionTemplate", "id")) {
        keys.push_back("collection_name_" + id);
        keys.push_back("collection_info_" + id);
    }
    const Table& achievements = LoadTable("AchievementTemplate");
    for (const auto& row : achievements.rows) {
        // The language keys use the achievement id in lower case, whatever its spelling in the
        // table.
        std::string type = row[0];
        std::transform(type.begin(), type.end(), type.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        keys.push_back("achievement_" + type + "_section_title");
        keys.push_back("achievement_" + type + "_content");
        // The number of levels is the length of the list in the second column, and titles count
        // from 1: "1,5,10" asks for the titles _1_title, _2_title and _3_title. The values
        // themselves play no part.
        for (size_t level = 1; level <= Split(row[1], ",").size(); ++level)
            keys.push_back("achievement_" + type + "_" + std::to_string(level) + "_title");
    }
    for (const std::string& key : keys) EXPECT_TRUE(rows.count(key)) << key;
}

// The game formats texts with positional placeholders and shows rich-text tags: each language must
// carry the same ones as English, any other brace breaks the formatting, and escapes must be ones the
// unescaping understands.
TEST(LanguageTemplate, TextsAgreeWithEnglishOnPlaceholdersTagsAndEscapes) {
    // Only digits between braces count. A form such as {0:N} is not matched, so its braces remain
    // and fail the check further down.
    static const std::regex placeholder(R"(\{\d+\})");
    static const std::regex tag(R"(<[^>]*>)");
    // Finds a backslash that is not followed by n, t, another backslash, or u with four hex
    // digits.
    static const std::regex badEscape(R"(\\(?![nt\\]|u[0-9A-Fa-f]{4}))");
    for (const auto& row : LoadTable("LanguageTemplate").rows) {
        // Sorted because a translation may need another word order: "{0} of {1}" agrees with a
        // text that names {1} first, but not with one that drops or repeats a placeholder.
        std::vector<std::string> englishPlaceholders = Matches(row[1], placeholder);
        std::sort(englishPlaceholders.begin(), englishPlaceholders.end());
        // Tags are left in text order, unlike the placeholders, so a translation must open and
        // close the same tags in the same sequence.
        const std::vector<std::string> englishTags = Matches(row[1], tag);
        // English is included. Its comparison with itself always holds, but its braces and escapes
        // need checking as much as the others.
        for (size_t c = 1; c < row.size(); ++c) {
            SCOPED_TRACE(row[0] + " " + LanguageColumns[c - 1]);
            std::vector<std::string> placeholders = Matches(row[c], placeholder);
            std::sort(placeholders.begin(), placeholders.end());
            EXPECT_EQ(placeholders, englishPlaceholders);
            EXPECT_EQ(Matches(row[c], tag), englishTags);
            // With the valid placeholders removed, any brace still present is a stray one.
            std::string rest = std::regex_replace(row[c], placeholder, "");
            EXPECT_EQ(rest.find_first_of("{}"), std::string::npos) << row[c];
            EXPECT_FALSE(std::regex_search(row[c], badEscape)) << row[c];
        }
    }
}

// Collections are drawn by number and looked up as ids, so the ids are 0 to count - 1 in table order.
TEST(CollectionTemplate, IdsRunFromZeroWithoutGaps) {
    std::vector<std::string> ids = ColumnOf("CollectionTemplate", "id");
    // The parsed value is compared as an optional, so an id that is not a number fails instead of
    // counting as 0.
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ParseInt(ids[i]), static_cast<long long>(i));
}

TEST(SkinTables, SkinZeroIsAnOwnedDefaultAndLevelRewardsAreDistinct) {
    for (const char* table : {"BoardskinTemplate", "PhotoframeskinTemplate", "EfxskinTemplate"}) {
        SCOPED_TRACE(table);
        std::vector<std::string> ids = ColumnOf(table, "id");
        std::vector<std::string> defaults = ColumnOf(table, "IsDefault");
        std::vector<std::string> available = ColumnOf(table, "IsAvailable");
        std::vector<std::string> levels = ColumnOf(table, "GotByCompleteLevelId");
        // Stays false if the table has no row with id 0, so a missing row fails in the same way as
        // one that is unavailable or not a default.
        bool zeroIsDefault = false;
        std::set<long long> rewardLevels;
        for (size_t i = 0; i < ids.size(); ++i) {
            if (ParseInt(ids[i]) == 0) zeroIsDefault = IsTrue(defaults[i]) && IsTrue(available[i]);
            // -1 is the lowest value allowed. The substitute -2 makes a cell that does not parse
            // fail the next check.
            long long level = ParseInt(levels[i]).value_or(-2);
            EXPECT_GE(level, -1) << "id " << ids[i];
            // Only the first row of a level is handed out; a second one could never be won.
            if (level >= 0 && IsTrue(available[i])) {
                EXPECT_TRUE(rewardLevels.insert(level).second) << "level " << level;
            }
        }
        EXPECT_TRUE(zeroIsDefault)
            << "the current skin falls back to id 0, which must be available and owned";
    }
}

TEST(DailyrewardTemplate, EightDaysOfCoinsOrHints) {
    const Table& table = LoadTable("DailyrewardTemplate");
    const size_t day = ColumnIndex("DailyrewardTemplate", "DayCount");
    const size_t type = ColumnIndex("DailyrewardTemplate", "ItemType");
    const size_t param = ColumnIndex("DailyrewardTemplate", "ItemParam");
    for (size_t i = 0; i < table.rows.size(); ++i) {
        const auto& row = table.rows[i];
        // Days must count up from 1 in table order. Together with the last row being day 8, this
        // fixes the table at exactly eight rows.
        EXPECT_EQ(ParseInt(row[day]), static_cast<long long>(i + 1));
        // A cell that does not parse becomes 0, which is neither of the accepted types.
        long long itemType = ParseInt(row[type]).value_or(0);
        EXPECT_TRUE(itemType == 1 || itemType == 4)
            << "day " << i + 1 << ": the calendar shows only coins and hints";
        // ItemParam is a Text column, so the general table test accepts anything there; this is
        // where it must be a positive number.
        EXPECT_GT(ParseInt(row[param]).value_or(0), 0) << "day " << i + 1;
    }
    EXPECT_EQ(ParseInt(table.rows.back()[day]), 8) << "the calendar has eight cells";
}

TEST(AnalyticTables, EveryEventHasExactlyOneRowAndEveryRowIsAnEvent) {
    std::vector<std::string> events = ConstantsOf("ads/GAnalyticKey.h");
    // The constants come from the header's text and AllKeys from the compiled header, so a
    // constant that was declared but not added to the array shows up as a difference. The vectors
    // are compared in order.
    std::vector<std::string> listed(std::begin(GAnalyticKey::AllKeys), std::end(GAnalyticKey::AllKeys));
    EXPECT_EQ(listed, events) << "AllKeys must list every constant in declaration order";

    // Counts ids over both tables together, so an event listed once in each has a count of 2 and
    // fails.
    std::map<std::string, int> rows;
    for (const char* table : {"AdanalyticTemplate", "AnalyticTemplate"})
        for (const std::string& id : ColumnOf(table, "id")) ++rows[id];
    // Looking up an event without a row adds it with count 0. That does not disturb the last loop,
    // since such an id is a known event.
    for (const std::string& event : events) EXPECT_EQ(rows[event], 1) << event;
    std::set<std::string> known(events.begin(), events.end());
    // Covers the other direction: a row whose id is not a declared constant fails here.
    for (const auto& [id, count] : rows) EXPECT_TRUE(known.count(id)) << id << " is no event";
}

// The ad manager builds the plugin's revenue tokens from these rows and fails without any of them.
TEST(AnalyticTables, RevenueEventsHaveAdjustTokensAndTokensAreWellFormed) {
    std::map<std::string, std::string> adTokens;
    {
        std::vector<std::string> ids = ColumnOf("AdanalyticTemplate", "id");
        std::vector<std::string> words = ColumnOf("AdanalyticTemplate", "AndroidWord");
        // Pairing by position works because ColumnOf gives one entry per row for both columns.
        for (size_t i = 0; i < ids.size(); ++i) adTokens[ids[i]] = words[i];
    }
    // The lookup creates an empty word for an id that is absent, so a missing row and an empty
    // cell fail alike. Only the first table is consulted; a row in AnalyticTemplate would not
    // satisfy this.
    for (const char* event :
         {"AdLTV_OneDay_Top10Percent", "AdLTV_OneDay_Top20Percent", "AdLTV_OneDay_Top30Percent",
          "AdLTV_OneDay_Top40Percent", "AdLTV_OneDay_Top50Percent", "AdLTV_OneDay_Top60Percent",
          "Total_Ads_Revenue_m", "Total_Ads_Revenue_n", "Ad_Impression_Revenue", "Total_Ads_Revenue_001"})
        EXPECT_FALSE(adTokens[event].empty()) << event;

    // The whole word must match, so a token with a space or a seventh character is refused.
    static const std::regex token("[a-z0-9]{6}");
    // Shared by both tables, so a token used once in each is also a duplicate.
    std::set<std::string> seen;
    for (const char* table : {"AdanalyticTemplate", "AnalyticTemplate"})
        for (const std::string& word : ColumnOf(table, "AndroidWord")) {
            // An event outside the list above may go without a token. Skipping empty cells also
            // keeps two of them from counting as duplicates of each other.
            if (word.empty()) continue;
            EXPECT_TRUE(std::regex_match(word, token)) << word;
            EXPECT_TRUE(seen.insert(word).second) << word << " names two events";
        }
}

}  // namespace
