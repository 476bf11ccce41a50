// Choosing the language from the locale or the test switch, and looking texts up by key.
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "CaseNames.h"
#include "WorldTest.h"
#include "core/LanguageService.h"
#include "core/TemplateService.h"
#include "core/TestManager.h"

namespace {

// Follows a text from the choice of the language to the string on the screen. A locale name
// becomes a culture name such as pt-BR and then a GLanguage, which InitLanguage keeps in
// SystemLanguage unless the TestManager switch names another. InitText takes the texts of that
// language from the TemplateService table for GetText to find, so the table and the language have
// to be set before it. The last test holds the key constants in the source against the shipped
// table.
struct LocaleCase {
    const char* locale;
    GLanguage language;
};

class LocaleToLanguage : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleToLanguage, MapsToTheRightLanguage) {
    const LocaleCase& c = GetParam();
    EXPECT_EQ(LanguageService::LanguageStrToGLanguage(LanguageService::LocaleToCultureName(c.locale)),
              c.language)
        << c.locale;
}

// The encoding after the dot and the modifier after "@" play no part, and case is ignored. For
// Chinese the region decides: CN and SG give Chinese, while TW, HK and a bare "zh" give
// ChineseTraditional. Names that match no language, such as sr_RS or C, end in English, and so
// does "no", as Norwegian is known by "nb".
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleToLanguage,
    ::testing::Values(
        LocaleCase{"pt_BR.UTF-8", GLanguage::Portuguese}, LocaleCase{"zh_TW", GLanguage::ChineseTraditional},
        LocaleCase{"C", GLanguage::English}, LocaleCase{"C.UTF-8", GLanguage::English},
        LocaleCase{"POSIX", GLanguage::English}, LocaleCase{"", GLanguage::English},
        LocaleCase{"zh_CN.UTF-8", GLanguage::Chinese}, LocaleCase{"ZH_sg", GLanguage::Chinese},
        LocaleCase{"zh-HK", GLanguage::ChineseTraditional}, LocaleCase{"zh", GLanguage::ChineseTraditional},
        LocaleCase{"zh_CN.GB18030", GLanguage::Chinese}, LocaleCase{"nb_NO.UTF-8", GLanguage::Norwegian},
        LocaleCase{"no", GLanguage::English}, LocaleCase{"es_MX", GLanguage::Spanish},
        LocaleCase{"ja_JP.eucJP", GLanguage::Japanese}, LocaleCase{"id_ID", GLanguage::Indonesian},
        LocaleCase{"de_DE@euro", GLanguage::German}, LocaleCase{"sr_RS@latin", GLanguage::English}),
    testsupport::NamedBy([](const LocaleCase& c) { return c.locale; }));

// Sets the locale variables for one test and puts the old values back.
class LocaleEnv : public ::testing::Test {
protected:
    // The variables that can name a locale. They are cleared before each test so that the settings
    // of the machine cannot change a result.
    static constexpr const char* Names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    LocaleEnv() {
        for (const char* n : Names) {
            // Only variables that exist are stored, copied into a string because the pointer from
            // getenv may not survive the unsetenv below.
            if (const char* v = std::getenv(n)) _saved[n] = v;
            unsetenv(n);
        }
    }
    ~LocaleEnv() override {
        for (const char* n : Names) {
            auto it = _saved.find(n);
            // No entry means that the variable did not exist, which is not the same as an empty
            // one, so it is removed again.
            if (it == _saved.end())
                unsetenv(n);
            else
                setenv(n, it->second.c_str(), 1);
        }
    }
    void Set(const char* name, const char* value) { setenv(name, value, 1); }

private:
    std::map<std::string, std::string> _saved;
};

TEST_F(LocaleEnv, LcAllWinsOverLcMessagesAndLang) {
    Set("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(LanguageService::UICultureName(), "fr-FR");
    // The weaker variables stay set from step to step, so each changed answer shows that the new
    // one outranks them.
    Set("LC_MESSAGES", "de_DE.UTF-8");
    EXPECT_EQ(LanguageService::UICultureName(), "de-DE");
    Set("LC_ALL", "it_IT.UTF-8");
    EXPECT_EQ(LanguageService::UICultureName(), "it-IT");
}

TEST_F(LocaleEnv, LanguageListCountsOnlyOverARealLocale) {
    // The list alone, or beside the C locale, gives no culture at all. Once LANG names a real
    // locale, the first entry of the list, pt_BR, wins over en_US.
    Set("LANGUAGE", "pt_BR:pt:en");
    EXPECT_EQ(LanguageService::UICultureName(), "");
    Set("LANG", "C.UTF-8");
    EXPECT_EQ(LanguageService::UICultureName(), "");
    Set("LANG", "en_US.UTF-8");
    EXPECT_EQ(LanguageService::UICultureName(), "pt-BR");
}

TEST_F(LocaleEnv, InitLanguageReadsTheLocale) {
    Set("LANG", "ko_KR.UTF-8");
    // A service of its own, so the shared instance keeps its language.
    LanguageService service;
    service.InitLanguage();
    EXPECT_EQ(service.SystemLanguage, GLanguage::Korean);
}

struct EscapeCase {
    const char* stored;
    const char* shown;
};

class Unescape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Unescape, ResolvesAsARegexUnescape) {
    std::string out;
    ASSERT_TRUE(LanguageService::Unescape(GetParam().stored, out)) << GetParam().stored;
    EXPECT_EQ(out, GetParam().shown);
}

// C++ halves the backslashes, so the third case stores a\\nb and shows a\nb with a real backslash:
// a resolved escape is not resolved twice. Hex 41 and octal 101 are both 65, the letter A. The
// pair D83D DE00 joins into one character, U+1F600, of four UTF-8 bytes. For \cJ the letter's code
// 74 less 64 gives 10, a line feed.
INSTANTIATE_TEST_SUITE_P(Cases, Unescape,
                         ::testing::Values(EscapeCase{"Well\\ndone", "Well\ndone"},
                                           EscapeCase{"a\\tb", "a\tb"}, EscapeCase{"a\\\\nb", "a\\nb"},
                                           EscapeCase{"caf\\u00e9", "caf\xC3\xA9"},
                                           EscapeCase{"\\x41\\101", "AA"}, EscapeCase{"50\\%", "50%"},
                                           EscapeCase{"\\uD83D\\uDE00", "\xF0\x9F\x98\x80"},
                                           EscapeCase{"\\cJ", "\n"}, EscapeCase{"plain", "plain"}),
                         testsupport::NamedBy([](const EscapeCase& c) { return c.stored; }));

TEST(UnescapeErrors, BadEscapesAreRefused) {
    std::string out;
    for (const char* bad : {"\\q", "end\\", "\\u12", "\\x4", "\\8", "\\c1", "\\c"})
        EXPECT_FALSE(LanguageService::Unescape(bad, out)) << bad;
}

// A translation table of three keys, in a chosen language.
class Texts : public WorldTest {
protected:
    // Fills the shared table, then sets the language, then calls InitText; in another order the
    // texts would be those of the language set before.
    void Load(GLanguage language) {
        std::string text = "id|en|...\r\nstring|string\r\nkey|texts\r\n";
        text += Row("login_fail", "Login failed", "") + "\r\n";
        text += Row("two_lines", "Well\\ndone", "Bra\\ngjort") + "\r\n";
        text += Row("bad_escape", "Tap \\q here", "Trykk \\q her") + "\r\n";
        auto& table = TemplateService::Instance().lstLanguageTemplate;
        // A test may call Load twice, and the second call must not meet the keys of the first.
        table.Clear();
        // The parser returns its complaints as a list, so empty means that the rows were accepted.
        ASSERT_TRUE(TemplateService::ParseTable(text, table).empty());
        LanguageService::Instance().SystemLanguage = language;
        LanguageService::Instance().InitText();
    }
    // A row with `en` in the English column, `no` in the Norwegian one and "x" elsewhere.
    static std::string Row(const char* key, const char* en, const char* no) {
        std::string line = key;
        // Walking the table's own column list puts the cells in the order the parser expects, and
        // the row stays right if a language is added.
        for (const auto& c : LanguageTemplate::Columns) {
            std::string_view name = c.name;
            line += "|" + std::string(name == "en" ? en : name == "no" ? no : "x");
        }
        return line;
    }
    static std::string Text(const char* key) { return LanguageService::Instance().GetText(key); }
};

TEST_F(Texts, LooksUpTheChosenLanguageAndFallsBackToTheKey) {
    Load(GLanguage::English);
    EXPECT_EQ(Text("login_fail"), "Login failed");
    EXPECT_EQ(Text("two_lines"), "Well\ndone");
    EXPECT_EQ(Text("no_such_key"), "no_such_key");
    EXPECT_EQ(Text(""), "");
    Load(GLanguage::Norwegian);
    EXPECT_EQ(Text("login_fail"), "login_fail");  // no English fallback for a missing translation
    EXPECT_EQ(Text("two_lines"), "Bra\ngjort");
}

TEST_F(Texts, BadEscapeShowsTheTextAsStored) {
    Load(GLanguage::English);
    // Unescape refuses "\q", and the text is then shown raw instead of being lost or replaced by
    // the key.
    EXPECT_EQ(Text("bad_escape"), "Tap \\q here");
}

TEST_F(Texts, BeforeInitTextKeysAreShown) {
    // Load is not called here, so there are no texts and the lookup answers with the key.
    EXPECT_EQ(Text("login_fail"), "login_fail");
}

TEST_F(Texts, TestSwitchOverridesTheLocale) {
    auto* test = World().CreateObject("TestManager")->AddComponent<TestManager>();
    test->UseTestConfig = true;
    test->Language = GLanguage::Thai;
    Frames(1);
    // If the switch were held by another instance, the Thai set above would not be the one read
    // below.
    ASSERT_EQ(TestManager::Instance(), test);
    LanguageService::Instance().InitLanguage();
    EXPECT_EQ(LanguageService::Instance().SystemLanguage, GLanguage::Thai);
}

TEST(LanguageCodes, SwitchLanguageUsesTheBackendCodes) {
    struct Case {
        GLanguage language;
        const char* code;
        const char* str;
    };
    // The two codes differ for Chinese: the backend tells "cn" from "tc", while the language
    // string is "zh" for both.
    for (Case c : {Case{GLanguage::Norwegian, "nb", "nb"}, Case{GLanguage::Japanese, "ja", "ja"},
                   Case{GLanguage::Chinese, "cn", "zh"}, Case{GLanguage::ChineseTraditional, "tc", "zh"},
                   Case{GLanguage::Spanish, "es", "es"}}) {
        LanguageService s;
        s.SystemLanguage = c.language;
        EXPECT_EQ(s.SwitchLanguage(), c.code);
        EXPECT_EQ(s.GLanguageToLanguageStr(), c.str);
    }
}

// Every key the code names has a text in each of the 25 languages of the shipped table.
TEST(ShippedTexts, EveryKeyConstantHasATextInEveryLanguage) {
    // The constants cannot be listed from C++, so the header is read as text and searched.
    std::ifstream keysFile(std::string(QUILBEX_SOURCE_DIR) + "/core/GLanguageKey.h");
    ASSERT_TRUE(keysFile) << "core/GLanguageKey.h";
    std::stringstream keysText;
    keysText << keysFile.rdbuf();
    std::string source = keysText.str();
    // Group 1 is the constant's name and group 2 its value. The raw string needs the delimiter
    // `re` because the pattern itself contains a bracket followed by a quote, which would end a
    // plain one.
    std::regex constant(R"re(constexpr\s+const\s+char\s*\*\s*(\w+)\s*=\s*"([^"]*)")re");
    std::vector<std::string> keys;
    for (std::sregex_iterator it(source.begin(), source.end(), constant), end; it != end; ++it) {
        EXPECT_EQ((*it)[1], (*it)[2]) << "a key constant's value is its name";
        keys.push_back((*it)[2]);
    }
    // If the pattern stopped matching the header, the loop over the keys would check nothing and
    // still pass.
    ASSERT_FALSE(keys.empty());

    std::ifstream tableFile(std::string(QUILBEX_SOURCE_DIR) + "/data/Template/LanguageTemplate.txt",
                            std::ios::binary);
    ASSERT_TRUE(tableFile) << "data/Template/LanguageTemplate.txt";
    std::stringstream tableText;
    tableText << tableFile.rdbuf();
    TemplateTable<LanguageTemplate> table;
    EXPECT_EQ(TemplateService::ParseTable(tableText.str(), table), std::vector<std::string>{});
    for (const std::string& key : keys) {
        const LanguageTemplate* row = table.Find(key);
        // A missing row is reported without ending the test, so one run lists the other gaps as
        // well; the continue keeps the null pointer from being used.
        if (!row) {
            ADD_FAILURE() << key << " has no row";
            continue;
        }
        // Each column holds a pointer to its member of the row, so this reads the language's text
        // without naming the fields.
        for (const auto& c : LanguageTemplate::Columns)
            EXPECT_FALSE((row->*c.field).empty()) << key << " has no text in " << c.name;
    }
}

}  // namespace
