// core/LanguageService.h: the language of the texts, chosen once per start, and the texts by key.
//
// The language comes from the test switch (TestManager.UseTestConfig with TestManager.Language) or else
// from the user's locale: the first entry of LANGUAGE (unless the message locale is "C"/"POSIX"), else
// LC_ALL, LC_MESSAGES, LANG, read as a culture name ("pt_BR.UTF-8" is "pt-BR").
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/BrynSingleton.h"
#include "core/GLanguage.h"

class LanguageService : public BrynSingleton<LanguageService> {
public:
    GLanguage SystemLanguage = GLanguage::English;

    void Init() {
        InitLanguage();
        InitText();
    }
    // Chooses SystemLanguage.
    void InitLanguage();
    // Builds the key-to-text dictionary of SystemLanguage from the LanguageTemplate table.
    void InitText();

    // The text of `key` in the language in use, its escapes resolved ("\n" a line break); the key itself
    // when no row gives it a text. A text whose escapes do not resolve is returned as stored.
    std::string GetText(std::string_view key) const;

    // The code of SystemLanguage sent to the backend ("en" when it has none).
    std::string SwitchLanguage() const;
    // As SwitchLanguage, but "zh" for both Chinese languages.
    std::string GLanguageToLanguageStr() const;

    // The language of a culture name such as "pt-BR", "zh-TW" or "nb-NO"; English when none fits.
    static GLanguage LanguageStrToGLanguage(std::string_view languageStr);
    // A POSIX locale ("zh_TW.UTF-8", "en_US@euro") as a culture name ("zh-TW", "en-US"); "" for "C" and
    // "POSIX".
    static std::string LocaleToCultureName(std::string_view locale);
    // The culture name of the user's UI language, from the environment.
    static std::string UICultureName();
    // The translation-table column of a language ("jp" for Japanese, "sp" for Spanish).
    static const char* ColumnOf(GLanguage language);
    // Resolves escapes as a regular-expression unescape does; false when one is malformed.
    static bool Unescape(std::string_view text, std::string& out);

private:
    std::unordered_map<std::string, std::string> _textDic;
};
