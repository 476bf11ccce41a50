// core/LanguageConfig.h: the two-letter code of each language, as sent to the backend and to analytics.
#pragma once
#include <map>
#include <string>

#include "core/GLanguage.h"

// Serves lookups both ways: LanguageService reads a language's code from it, and also searches the
// codes to find the language of a culture name.
class LanguageConfig {
public:
    // Codes must stay unique, since the reverse search stops at the first match. They are not the
    // translation-table columns: Japanese is "ja" here but "jp" there.
    static inline const std::map<GLanguage, std::string> LanguageConfigDic = {
        {GLanguage::English, "en"},    {GLanguage::Chinese, "cn"},   {GLanguage::ChineseTraditional, "tc"},
        {GLanguage::Japanese, "ja"},   {GLanguage::Korean, "ko"},    {GLanguage::Indonesian, "id"},
        {GLanguage::Malay, "ms"},      {GLanguage::Thai, "th"},      {GLanguage::Turkish, "tr"},
        {GLanguage::Vietnamese, "vi"}, {GLanguage::Hindi, "hi"},     {GLanguage::French, "fr"},
        {GLanguage::German, "de"},     {GLanguage::Romansh, "rm"},   {GLanguage::Russian, "ru"},
        {GLanguage::Polish, "pl"},     {GLanguage::Italian, "it"},   {GLanguage::Swedish, "sv"},
        {GLanguage::Dutch, "nl"},      {GLanguage::Finnish, "fi"},   {GLanguage::Danish, "da"},
        {GLanguage::Greek, "el"},      {GLanguage::Norwegian, "nb"}, {GLanguage::Portuguese, "pt"},
        {GLanguage::Spanish, "es"},
    };
    LanguageConfig() = delete;
};
