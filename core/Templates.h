// core/Templates.h: the rows of the text tables in data/Template/, one class per table.
//
// A row reads one line: columns split at '|' and taken by position (extra columns are ignored), lists
// split at ','. Numbers and booleans follow the .NET invariant parsers: white space around them is
// allowed, booleans are "True"/"False" in any case, floats use '.'. Texts are kept exactly as written.
// A column that is missing or does not parse throws TemplateError naming the column.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The column readers the row classes share.
class TemplateColumns {
public:
    explicit TemplateColumns(std::string_view line);

    std::size_t Count() const { return _columns.size(); }
    const std::string& Text(std::size_t index) const;
    std::int32_t Int(std::size_t index) const;
    bool Bool(std::size_t index) const;
    float Float(std::size_t index) const;
    std::vector<float> FloatList(std::size_t index) const;

    static std::int32_t ParseInt(std::string_view text);
    static bool ParseBool(std::string_view text);
    static float ParseFloat(std::string_view text);
    static std::vector<std::string> Split(std::string_view text, char separator);

private:
    std::vector<std::string> _columns;
};

class AchievementTemplate {
public:
    std::string id;
    std::vector<float> level;
    std::string note;

    void ReadData(std::string_view line);
    std::string Key() const { return id; }
};

class AdanalyticTemplate {
public:
    std::string id;
    std::string iOSWord;
    std::string AndroidWord;
    bool necessary = false;
    std::string note;

    void ReadData(std::string_view line);
    std::string Key() const { return id; }
};

class AnalyticTemplate {
public:
    std::string id;
    std::string iOSWord;
    std::string AndroidWord;
    bool necessary = false;
    std::string note;

    void ReadData(std::string_view line);
    std::string Key() const { return id; }
};

class AwardTemplate {
public:
    std::string id;
    std::string name;
    std::string note;
    std::int32_t itemType = 0;
    std::string itemIcon;
    std::int32_t diamondPrice = 0;
    std::int32_t unlockStage = 0;
    std::string text;

    void ReadData(std::string_view line);
    std::string Key() const { return id; }
};

// The first nine columns, which the three skin tables share.
class SkinTemplateBase {
public:
    std::int32_t id = 0;
    bool IsDefault = false;
    std::int32_t GotByCompleteLevelId = 0;
    std::string SkinName;
    std::string AssetName;
    std::string ThumbnailAssetName;
    std::int32_t Index = 0;
    std::string LanguageKey;
    std::int32_t CoinPrice = 0;

    std::string Key() const { return std::to_string(id); }

protected:
    void ReadSkinColumns(const TemplateColumns& c);
};

class BoardskinTemplate : public SkinTemplateBase {
public:
    bool IsAvailable = false;
    std::int32_t GameColorType = 0;

    void ReadData(std::string_view line);
};

class CollectionTemplate {
public:
    std::int32_t id = 0;
    std::string name;
    std::string img_name;

    void ReadData(std::string_view line);
    std::string Key() const { return std::to_string(id); }
};

class DailyrewardTemplate {
public:
    std::int32_t id = 0;
    std::int32_t DayCount = 0;
    std::int32_t ItemType = 0;
    std::string ItemParam;
    std::string DayDesLanguageKey;

    void ReadData(std::string_view line);
    std::string Key() const { return std::to_string(id); }
};

class EfxskinTemplate : public SkinTemplateBase {
public:
    bool IsAvailable = false;

    void ReadData(std::string_view line);
};

class ItemTemplate {
public:
    std::int32_t id = 0;
    std::string name;
    std::string note;
    std::string icon;
    std::string text;

    void ReadData(std::string_view line);
    std::string Key() const { return std::to_string(id); }
};

// One text key with its text in each language; the fields are the table's columns in file order.
class LanguageTemplate {
public:
    std::string id;
    std::string en, cn, pt, fr, de, ru, sp, jp, tc, ko, rm, ind, ms, pl, it, sv, th, tr, vi, nl, fi, da, el,
        no, hi;

    // The language columns in file order, with their names.
    static constexpr std::size_t LanguageCount = 25;
    struct Column {
        const char* name;
        std::string LanguageTemplate::*field;
    };
    static const Column Columns[LanguageCount];

    void ReadData(std::string_view line);
    std::string Key() const { return id; }
};

class PhotoframeskinTemplate : public SkinTemplateBase {
public:
    bool HavaShadow = false;
    bool IsAvailable = false;

    void ReadData(std::string_view line);
};

// Rows of tables the game does not ship; their readers follow the same rules.
class BannerTemplate {
public:
    std::string id;
    std::string displayScene;
    std::string noteDes;

    void ReadData(std::string_view line);
    std::string Key() const { return id; }
};

class InterstitialTemplate {
public:
    std::int32_t id = 0;
    std::string popupScene;
    std::string noteDes;
    float popupProbAndroid = 0;
    float popupProbIos = 0;

    void ReadData(std::string_view line);
    std::string Key() const { return std::to_string(id); }
};

class RewardTemplate {
public:
    std::int32_t id = 0;
    std::string displayScene;
    std::string noteDes;
    bool isLimited = false;
    std::int32_t limitNum = 0;

    void ReadData(std::string_view line);
    std::string Key() const { return std::to_string(id); }
};
