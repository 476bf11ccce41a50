/*
 * Picks the language of the texts from the test switch or the environment, loads that language's
 * column into a dictionary and hands out texts with their escapes resolved. InitLanguage must run
 * before InitText, because the column is chosen from SystemLanguage at load time. A later change
 * of SystemLanguage alters the codes sent out at once, but the texts only after another InitText.
 */
#include "core/LanguageService.h"

#include <cstdlib>

#include "core/BrynLog.h"
#include "core/LanguageConfig.h"
#include "core/TemplateService.h"
#include "core/TestManager.h"
#include "core/Utf8.h"
#include "engine/core/Hex.h"

namespace {

// Changes ASCII letters only, so the result does not depend on the C locale.
std::string Lower(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// An unset variable and an empty one look the same to the callers, which lets UICultureName test
// both with empty().
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// True for an empty name as well as for "C", "POSIX" and forms with a suffix such as "C.UTF-8".
bool IsCLocale(std::string_view locale) {
    std::string base = LanguageService::LocaleToCultureName(locale);
    return base.empty();
}

// The member of a LanguageTemplate row that holds a language's text.
std::string LanguageTemplate::*FieldOf(GLanguage language) {
    // Joins language and row member through the column's name, so the names in ColumnOf and
    // LanguageTemplate::Columns must agree; a name not found there falls back to the English text.
    const char* column = LanguageService::ColumnOf(language);
    for (const auto& c : LanguageTemplate::Columns)
        if (std::string_view(c.name) == column) return c.field;
    return &LanguageTemplate::en;
}

// Exactly `digits` hexadecimal digits at `pos`.
bool ReadHex(std::string_view text, std::size_t& pos, int digits, char32_t& value) {
    // `pos` moves on even when a digit is bad, so a caller that wants to carry on after a failure
    // must pass a copy.
    value = 0;
    for (int i = 0; i < digits; ++i, ++pos) {
        if (pos >= text.size()) return false;
        int v = engine::HexDigit(text[pos]);
        if (v < 0) return false;
        // For "41" the value goes 4, then 4 * 16 + 1 = 65, the letter "A".
        value = value * 16 + static_cast<char32_t>(v);
    }
    return true;
}

bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// A new language needs a case here, or it reads the English column through the final return.
const char* LanguageService::ColumnOf(GLanguage language) {
    switch (language) {
        case GLanguage::English:
            return "en";
        case GLanguage::Chinese:
            return "cn";
        case GLanguage::ChineseTraditional:
            return "tc";
        case GLanguage::Japanese:
            return "jp";
        case GLanguage::Korean:
            return "ko";
        case GLanguage::Indonesian:
            return "ind";
        case GLanguage::Malay:
            return "ms";
        case GLanguage::Thai:
            return "th";
        case GLanguage::Turkish:
            return "tr";
        case GLanguage::Vietnamese:
            return "vi";
        case GLanguage::Hindi:
            return "hi";
        case GLanguage::French:
            return "fr";
        case GLanguage::German:
            return "de";
        case GLanguage::Romansh:
            return "rm";
        case GLanguage::Russian:
            return "ru";
        case GLanguage::Polish:
            return "pl";
        case GLanguage::Italian:
            return "it";
        case GLanguage::Swedish:
            return "sv";
        case GLanguage::Dutch:
            return "nl";
        case GLanguage::Finnish:
            return "fi";
        case GLanguage::Danish:
            return "da";
        case GLanguage::Greek:
            return "el";
        case GLanguage::Norwegian:
            return "no";
        case GLanguage::Portuguese:
            return "pt";
        case GLanguage::Spanish:
            return "sp";
    }
    return "en";
}

void LanguageService::InitLanguage() {
    TestManager* test = TestManager::Instance();
    if (test && test->UseTestConfig) {
        SystemLanguage = test->Language;
        // The test language wins outright; the environment is not consulted.
        return;
    }
    std::string name = UICultureName();
    BrynLog::StaticLog("LanguageTest", "uiculture:{0}", name);
    SystemLanguage = LanguageStrToGLanguage(name);
}

void LanguageService::InitText() {
    _textDic.clear();
    std::string LanguageTemplate::*field = FieldOf(SystemLanguage);
    for (const auto& [key, row] : TemplateService::Instance().GetLanguageTemplate()) {
        const std::string& text = row.*field;
        // A row without a text in this language stores its key, so the gap shows on screen as the
        // key rather than as a blank.
        _textDic[key] = text.empty() ? key : text;
    }
}

std::string LanguageService::GetText(std::string_view key) const {
    if (key.empty()) return {};
    auto it = _textDic.find(std::string(key));
    if (it == _textDic.end() || it->second.empty()) return std::string(key);
    std::string text;
    // A failed Unescape leaves a half-built `text`, hence the stored form is returned instead.
    if (!Unescape(it->second, text)) return it->second;
    return text;
}

std::string LanguageService::SwitchLanguage() const {
    auto it = LanguageConfig::LanguageConfigDic.find(SystemLanguage);
    return it == LanguageConfig::LanguageConfigDic.end() ? "en" : it->second;
}

std::string LanguageService::GLanguageToLanguageStr() const {
    if (SystemLanguage == GLanguage::Chinese || SystemLanguage == GLanguage::ChineseTraditional) return "zh";
    return SwitchLanguage();
}

// "pt-BR" becomes "pt-br", is cut at the hyphen to "pt" and matches Portuguese; a name without a
// hyphen is compared whole.
GLanguage LanguageService::LanguageStrToGLanguage(std::string_view languageStr) {
    if (languageStr.empty()) return GLanguage::English;
    std::string name = Lower(languageStr);
    std::string part = name.substr(0, name.find('-'));
    // Chinese is settled before the table search because its codes there are "cn" and "tc", which
    // "zh" would not match. The region decides: "zh-sg" gives Chinese, "zh-tw" ChineseTraditional.
    if (part == "zh")
        return name == "zh-cn" || name == "zh-sg" ? GLanguage::Chinese : GLanguage::ChineseTraditional;
    for (const auto& [language, code] : LanguageConfig::LanguageConfigDic)
        if (code == part) return language;
    return GLanguage::English;
}

std::string LanguageService::LocaleToCultureName(std::string_view locale) {
    // Cuts the encoding and modifier first, so that "C.UTF-8" is also recognised as "C" on the
    // next line.
    std::string_view base = locale.substr(0, locale.find_first_of(".@"));
    if (base == "C" || base == "POSIX") return {};
    std::string name(base);
    for (char& c : name)
        if (c == '_') c = '-';
    return name;
}

std::string LanguageService::UICultureName() {
    std::string messages = Env("LC_ALL");
    // The first non-empty variable wins, from the overriding LC_ALL down to the general LANG.
    if (messages.empty()) messages = Env("LC_MESSAGES");
    if (messages.empty()) messages = Env("LANG");
    // As gettext does: LANGUAGE is a priority list that counts only when a real locale is set.
    std::string list = Env("LANGUAGE");
    if (!list.empty() && !messages.empty() && !IsCLocale(messages)) {
        // With LANGUAGE "de:fr" and LANG "en_US.UTF-8" the result is "de". A list that starts with
        // ":" has an empty first entry and leaves the choice to the message locale.
        std::string first = list.substr(0, list.find(':'));
        if (!first.empty()) return LocaleToCultureName(first);
    }
    return LocaleToCultureName(messages);
}

// `out` is cleared before `text` is read, so `text` must not view the same string. On false, `out`
// holds what was resolved before the bad escape.
bool LanguageService::Unescape(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char c = text[pos++];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos >= text.size()) return false;  // a backslash at the very end
        char e = text[pos++];
        char32_t value = 0;
        switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'f':
                out += '\f';
                break;
            case 'v':
                out += '\v';
                break;
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'e':
                out += '\x1B';
                break;
            case 'x':
                // The two digits are a code point, not a raw byte, so "\xE9" goes through
                // AppendUtf8 as U+00E9.
                if (!ReadHex(text, pos, 2, value)) return false;
                AppendUtf8(out, value);
                break;
            case 'u': {
                if (!ReadHex(text, pos, 4, value)) return false;
                // A UTF-16 pair written as two escapes is one character.
                if (value >= 0xD800 && value <= 0xDBFF && text.substr(pos, 2) == "\\u") {
                    // Works on a copy of the position: if the second escape is no low surrogate,
                    // `pos` still stands before it and the main loop reads it on its own.
                    std::size_t low = pos + 2;
                    char32_t second = 0;
                    if (ReadHex(text, low, 4, second) && second >= 0xDC00 && second <= 0xDFFF) {
                        value = 0x10000 + ((value - 0xD800) << 10) + (second - 0xDC00);
                        pos = low;
                    }
                }
                // A surrogate left without its partner has no valid UTF-8 form, so the replacement
                // character stands in.
                AppendUtf8(out, value >= 0xD800 && value <= 0xDFFF ? U'\uFFFD' : value);
                break;
            }
            case 'c': {
                if (pos >= text.size()) return false;
                char k = text[pos++];
                if (k >= 'a' && k <= 'z') k = static_cast<char>(k - 'a' + 'A');
                // Control characters lie 64 below their letters: "\cJ" gives 74 - 64 = 10, a line
                // feed. Only "@" to "_" fall in the range 0 to 31.
                int control = k - '@';
                if (control < 0 || control >= 0x20) return false;
                out += static_cast<char>(control);
                break;
            }
            default:
                // Must be tested before IsWordChar, which also accepts digits and would reject
                // every octal escape.
                if (e >= '0' && e <= '7') {
                    // Up to three octal digits, kept to one byte's value.
                    value = static_cast<char32_t>(e - '0');
                    // "\101" goes 1, 8, 65, the letter "A". Three digits can reach 511, which the
                    // mask below brings back to 255 at most.
                    for (int i = 0; i < 2 && pos < text.size() && text[pos] >= '0' && text[pos] <= '7'; ++i)
                        value = value * 8 + static_cast<char32_t>(text[pos++] - '0');
                    AppendUtf8(out, value & 0xFF);
                } else if (IsWordChar(e)) {
                    return false;  // an escape regular expressions do not know, such as "\q" or "\8"
                } else {
                    out += e;  // an escaped punctuation mark or byte stands for itself
                }
        }
    }
    return true;
}
