/*
 * Turns one line of a text table into the typed fields of a row. Each ReadData builds a
 * TemplateColumns, which splits the line at '|', and then takes columns by zero-based position, so
 * the index literals are the file format. The typed getters fetch a column with Text, convert it
 * with the static parsers and put the column number before a parse error. A throw leaves the row
 * partly filled, so the caller has to discard it, as ParseTable does.
 */
#include "core/Templates.h"

#include <charconv>
#include <limits>

namespace {

// The white space the .NET number and boolean parsers skip around a value.
bool IsSpace(char c) {
    // The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage
    // return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Returns a view into the caller's text. Text made only of white space becomes empty, which the
// three parsers reject.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Folds ASCII letters only, so the result does not depend on the locale.
bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The parsers pass the untrimmed text, so stray spaces show up in the message.
std::string Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

// The columns are copies, so the line need not outlive this constructor.
TemplateColumns::TemplateColumns(std::string_view line) : _columns(Split(line, '|')) {}

// Gives one part more than there are separators, empty ones included: "a||b" gives "a", "" and
// "b", and an empty text gives one empty part.
std::vector<std::string> TemplateColumns::Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Indexes count from 0 and messages from 1: Text(4) on a line of three columns reports that column
// 5 is missing.
const std::string& TemplateColumns::Text(std::size_t index) const {
    if (index >= _columns.size())
        throw TemplateError("column " + std::to_string(index + 1) + " is missing (the line has " +
                            std::to_string(_columns.size()) + ")");
    return _columns[index];
}

std::int32_t TemplateColumns::Int(std::size_t index) const {
    try {
        return ParseInt(Text(index));
    } catch (const TemplateError& e) {
        // Adds the position the parser does not know: Int(3) on "x" reports column 4 and the
        // quoted text.
        throw TemplateError("column " + std::to_string(index + 1) + ": " + e.what());
    }
}

bool TemplateColumns::Bool(std::size_t index) const {
    try {
        return ParseBool(Text(index));
    } catch (const TemplateError& e) {
        throw TemplateError("column " + std::to_string(index + 1) + ": " + e.what());
    }
}

float TemplateColumns::Float(std::size_t index) const {
    try {
        return ParseFloat(Text(index));
    } catch (const TemplateError& e) {
        throw TemplateError("column " + std::to_string(index + 1) + ": " + e.what());
    }
}

std::vector<float> TemplateColumns::FloatList(std::size_t index) const {
    std::vector<float> values;
    try {
        // One bad element rejects the whole list. "1,2.5" gives two values, while an empty column
        // or "1," throws because an empty element is not a number.
        for (const std::string& element : Split(Text(index), ',')) values.push_back(ParseFloat(element));
    } catch (const TemplateError& e) {
        throw TemplateError("column " + std::to_string(index + 1) + ": " + e.what());
    }
    return values;
}

std::int32_t TemplateColumns::ParseInt(std::string_view text) {
    std::string_view t = Trim(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        // One sign at most is removed; in "+-5" the '-' then fails the digit test.
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) throw TemplateError(Quote(text) + " is not an integer");
    std::int64_t value = 0;
    for (char c : t) {
        if (c < '0' || c > '9') throw TemplateError(Quote(text) + " is not an integer");
        value = value * 10 + (c - '0');
        // The sign is not applied yet, so the limit is 2147483648, the magnitude of the lowest
        // int32. Testing after each digit also keeps a long digit string from overflowing the
        // 64-bit value.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            throw TemplateError(Quote(text) + " is out of the 32-bit range");
    }
    if (negative) value = -value;
    // Rejects an unsigned "2147483648", which the loop let through; "-2147483648" passes. No lower
    // test is needed, since the loop bounds the magnitude.
    if (value > std::numeric_limits<std::int32_t>::max())
        throw TemplateError(Quote(text) + " is out of the 32-bit range");
    return static_cast<std::int32_t>(value);
}

// Accepts only the two words: " TRUE " is true, while "1" and an empty column throw.
bool TemplateColumns::ParseBool(std::string_view text) {
    std::string_view t = Trim(text);
    if (IEquals(t, "true")) return true;
    if (IEquals(t, "false")) return false;
    throw TemplateError(Quote(text) + " is neither True nor False");
}

float TemplateColumns::ParseFloat(std::string_view text) {
    std::string_view t = Trim(text);
    bool negative = false;
    // Removed by hand because from_chars does not accept a leading '+'.
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // Only plain decimal notation: from_chars would also take "inf", "nan" and hexadecimal forms.
    bool digit = false;
    for (char c : t) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-')
            throw TemplateError(Quote(text) + " is not a number");
    }
    // A second sign must be caught here: from_chars would read the rest of "--5" as -5, and the
    // negation below would make it 5. Testing digit first also guarantees that front() has a
    // character to read.
    if (!digit || t.front() == 'e' || t.front() == 'E' || t.front() == '+' || t.front() == '-')
        throw TemplateError(Quote(text) + " is not a number");
    float value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
    // from_chars stops at the first character that does not fit, so "1.2.3" is caught by the end
    // test. A value too large for a float, such as "1e99", sets ec and gets the same message.
    if (ec != std::errc() || end != t.data() + t.size())
        throw TemplateError(Quote(text) + " is not a number");
    return negative ? -value : value;
}

void AchievementTemplate::ReadData(std::string_view line) {
    TemplateColumns c(line);
    id = c.Text(0);
    level = c.FloatList(1);
    // The last column must exist even when blank: "a|1,2|" gives an empty note, while "a|1,2"
    // throws.
    note = c.Text(2);
}

void AdanalyticTemplate::ReadData(std::string_view line) {
    TemplateColumns c(line);
    id = c.Text(0);
    iOSWord = c.Text(1);
    AndroidWord = c.Text(2);
    necessary = c.Bool(3);
    note = c.Text(4);
}

void AnalyticTemplate::ReadData(std::string_view line) {
    TemplateColumns c(line);
    id = c.Text(0);
    iOSWord = c.Text(1);
    AndroidWord = c.Text(2);
    necessary = c.Bool(3);
    note = c.Text(4);
}

void AwardTemplate::ReadData(std::string_view line) {
    TemplateColumns c(line);
    id = c.Text(0);
    name = c.Text(1);
    note = c.Text(2);
    // A number column cannot be left blank, since ParseInt rejects empty text and the whole row
    // then fails.
    itemType = c.Int(3);
    itemIcon = c.Text(4);
    diamondPrice = c.Int(5);
    unlockStage = c.Int(6);
    text = c.Text(7);
}

// Takes columns 0 to 8, so the derived readers continue at 9. They pass in their own split
// columns, and the line is split only once.
void SkinTemplateBase::ReadSkinColumns(const TemplateColumns& c) {
    id = c.Int(0);
    IsDefault = c.Bool(1);
    GotByCompleteLevelId = c.Int(2);
    SkinName = c.Text(3);
    AssetName = c.Text(4);
    ThumbnailAssetName = c.Text(5);
    Index = c.Int(6);
    LanguageKey = c.Text(7);
    CoinPrice = c.Int(8);
}

void BoardskinTemplate::ReadData(std::string_view line) {
    TemplateColumns c(line);
    ReadSkinColumns(c);
    IsAvailable = c.Bool(9);
    GameColorType = c.Int(10);
}

void CollectionTemplate::ReadData(std::string_view line) {
    TemplateColumns c(line);
    // Key() is rebuilt from the number, so "007" and "7" both give the key "7" and the second row
    // counts as a duplicate.
    id = c.Int(0);
    name = c.Text(1);
    img_name = c.Text(2);
}

void DailyrewardTemplate::ReadData(std::string_view line) {
    TemplateColumns c(line);
    id = c.Int(0);
    DayCount = c.Int(1);
    ItemType = c.Int(2);
    // Kept as text, so its content is not checked here.
    ItemParam = c.Text(3);
    DayDesLanguageKey = c.Text(4);
}

void EfxskinTemplate::ReadData(std::string_view line) {
    TemplateColumns c(line);
    ReadSkinColumns(c);
    IsAvailable = c.Bool(9);
}

void ItemTemplate::ReadData(std::string_view line) {
    TemplateColumns c(line);
    id = c.Int(0);
    name = c.Text(1);
    note = c.Text(2);
    icon = c.Text(3);
    text = c.Text(4);
}

// The order is the file format: entry i is read from column i + 1, so "pt", entry 2, comes from
// the fourth column. A new language needs a field, an entry and a higher LanguageCount; raising
// the count alone would leave a null field pointer for ReadData to use.
const LanguageTemplate::Column LanguageTemplate::Columns[LanguageTemplate::LanguageCount] = {
    {"en", &LanguageTemplate::en}, {"cn", &LanguageTemplate::cn}, {"pt", &LanguageTemplate::pt},
    {"fr", &LanguageTemplate::fr}, {"de", &LanguageTemplate::de}, {"ru", &LanguageTemplate::ru},
    {"sp", &LanguageTemplate::sp}, {"jp", &LanguageTemplate::jp}, {"tc", &LanguageTemplate::tc},
    {"ko", &LanguageTemplate::ko}, {"rm", &LanguageTemplate::rm}, {"ind", &LanguageTemplate::ind},
    {"ms", &LanguageTemplate::ms}, {"pl", &LanguageTemplate::pl}, {"it", &LanguageTemplate::it},
    {"sv", &LanguageTemplate::sv}, {"th", &LanguageTemplate::th}, {"tr", &LanguageTemplate::tr},
    {"vi", &LanguageTemplate::vi}, {"nl", &LanguageTemplate::nl}, {"fi", &LanguageTemplate::fi},
    {"da", &LanguageTemplate::da}, {"el", &LanguageTemplate::el}, {"no", &LanguageTemplate::no},
    {"hi", &LanguageTemplate::hi},
};

void LanguageTemplate::ReadData(std::string_view line) {
    TemplateColumns c(line);
    id = c.Text(0);
    // Column 0 is the id, so a row needs 26 columns; a shorter line throws even if only the last
    // language is missing.
    for (std::size_t i = 0; i < LanguageCount; ++i) this->*Columns[i].field = c.Text(i + 1);
}

void PhotoframeskinTemplate::ReadData(std::string_view line) {
    TemplateColumns c(line);
    ReadSkinColumns(c);
    // Here column 9 is HavaShadow and IsAvailable follows at 10, whereas the other two skin tables
    // have IsAvailable at 9.
    HavaShadow = c.Bool(9);
    IsAvailable = c.Bool(10);
}

void BannerTemplate::ReadData(std::string_view line) {
    TemplateColumns c(line);
    id = c.Text(0);
    displayScene = c.Text(1);
    noteDes = c.Text(2);
}

void InterstitialTemplate::ReadData(std::string_view line) {
    TemplateColumns c(line);
    id = c.Int(0);
    popupScene = c.Text(1);
    noteDes = c.Text(2);
    popupProbAndroid = c.Float(3);
    popupProbIos = c.Float(4);
}

void RewardTemplate::ReadData(std::string_view line) {
    TemplateColumns c(line);
    id = c.Int(0);
    displayScene = c.Text(1);
    noteDes = c.Text(2);
    isLimited = c.Bool(3);
    // Read whatever isLimited says, so an unlimited row still needs an integer here.
    limitNum = c.Int(4);
}
