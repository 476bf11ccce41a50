// core/TemplateService.h: the text tables of data/Template/, read once at start-up, by row key.
//
// A table file: three header lines, then one row per line. Empty lines and lines that begin with "|",
// "//" or "##" are skipped. Lines may end in CR LF or in LF alone, and the last line may lack its break.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/BrynSingleton.h"
#include "core/Templates.h"

// The rows of one table by key, iterated in file order.
template <class T>
class TemplateTable {
public:
    using Entry = std::pair<std::string, T>;

    // False (and the table unchanged) when the key is already held.
    bool Add(std::string key, T row) {
        if (_index.count(key)) return false;
        _index.emplace(key, _rows.size());
        _rows.emplace_back(std::move(key), std::move(row));
        return true;
    }
    const T* Find(std::string_view key) const {
        auto it = _index.find(std::string(key));
        return it == _index.end() ? nullptr : &_rows[it->second].second;
    }
    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    // Throws std::out_of_range for a key no row holds.
    const T& At(std::string_view key) const {
        if (const T* row = Find(key)) return *row;
        throw std::out_of_range("no row with key \"" + std::string(key) + "\"");
    }
    std::size_t Count() const { return _rows.size(); }
    bool Empty() const { return _rows.empty(); }
    void Clear() {
        _rows.clear();
        _index.clear();
    }
    auto begin() const { return _rows.begin(); }
    auto end() const { return _rows.end(); }

private:
    std::vector<Entry> _rows;
    std::unordered_map<std::string, std::size_t> _index;
};

class TemplateService : public BrynSingleton<TemplateService> {
public:
    // Loads every table from "Template/<row class>" in the fixed order. A missing file or a row that does
    // not read is logged as an error naming the table and the line; the other rows and tables still load.
    void Init();

    // Fills `table` from a table's whole text; returns the errors, one per rejected line.
    template <class T>
    static std::vector<std::string> ParseTable(std::string_view text, TemplateTable<T>& table);
    // The row lines of a table's text, with their line numbers (1-based), headers and skipped lines left out.
    static std::vector<std::pair<int, std::string_view>> RowLines(std::string_view text);

    const TemplateTable<AchievementTemplate>& GetAchievementTemplate() const {
        return lstAchievementTemplate;
    }
    const TemplateTable<AdanalyticTemplate>& GetAdanalyticTemplate() const { return lstAdanalyticTemplate; }
    const TemplateTable<AnalyticTemplate>& GetAnalyticTemplate() const { return lstAnalyticTemplate; }
    const TemplateTable<AwardTemplate>& GetAwardTemplate() const { return lstAwardTemplate; }
    const TemplateTable<BoardskinTemplate>& GetBoardskinTemplate() const { return lstBoardskinTemplate; }
    const TemplateTable<CollectionTemplate>& GetCollectionTemplate() const { return lstCollectionTemplate; }
    const TemplateTable<DailyrewardTemplate>& GetDailyrewardTemplate() const {
        return lstDailyrewardTemplate;
    }
    const TemplateTable<EfxskinTemplate>& GetEfxskinTemplate() const { return lstEfxskinTemplate; }
    const TemplateTable<ItemTemplate>& GetItemTemplate() const { return lstItemTemplate; }
    const TemplateTable<LanguageTemplate>& GetLanguageTemplate() const { return lstLanguageTemplate; }
    const TemplateTable<PhotoframeskinTemplate>& GetPhotoframeskinTemplate() const {
        return lstPhotoframeskinTemplate;
    }

    TemplateTable<AchievementTemplate> lstAchievementTemplate;
    TemplateTable<AdanalyticTemplate> lstAdanalyticTemplate;
    TemplateTable<AnalyticTemplate> lstAnalyticTemplate;
    TemplateTable<AwardTemplate> lstAwardTemplate;
    TemplateTable<BoardskinTemplate> lstBoardskinTemplate;
    TemplateTable<CollectionTemplate> lstCollectionTemplate;
    TemplateTable<DailyrewardTemplate> lstDailyrewardTemplate;
    TemplateTable<EfxskinTemplate> lstEfxskinTemplate;
    TemplateTable<ItemTemplate> lstItemTemplate;
    TemplateTable<LanguageTemplate> lstLanguageTemplate;
    TemplateTable<PhotoframeskinTemplate> lstPhotoframeskinTemplate;

private:
    template <class T>
    void Load(const char* name, TemplateTable<T>& table);
};

inline std::vector<std::pair<int, std::string_view>> TemplateService::RowLines(std::string_view text) {
    // Split at LF and drop one CR before it, so CR LF and LF files read alike, a last line without a break
    // keeps all its characters, and no CR is left at the end of the last row. A line of a lone CR is a
    // spacer, as in files whose last row is followed by CR CR LF.
    std::vector<std::pair<int, std::string_view>> rows;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number;
        bool skipped = line.empty() || line == "\r" || line.front() == '|' || line.starts_with("//") ||
                       line.starts_with("##");
        if (number > 3 && !skipped) rows.emplace_back(number, line);
        start = end + 1;
    }
    return rows;
}

template <class T>
std::vector<std::string> TemplateService::ParseTable(std::string_view text, TemplateTable<T>& table) {
    std::vector<std::string> errors;
    for (auto [number, line] : RowLines(text)) {
        T row;
        try {
            row.ReadData(line);
        } catch (const TemplateError& e) {
            errors.push_back("line " + std::to_string(number) + ": " + e.what());
            continue;
        }
        std::string key = row.Key();
        if (!table.Add(key, std::move(row)))
            errors.push_back("line " + std::to_string(number) + ": the key \"" + key + "\" is already used");
    }
    return errors;
}
