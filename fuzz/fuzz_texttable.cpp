// The text tables of data/Template: any text fills a table with the rows that read and names the others.
#include <cstdint>
#include <string_view>

#include "core/TemplateService.h"

namespace {
template <class T>
void Parse(std::string_view text) {
    TemplateTable<T> table;
    TemplateService::ParseTable(text, table);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the row class, so one corpus reaches every reader.
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 11) {
        case 0:
            Parse<AchievementTemplate>(text);
            break;
        case 1:
            Parse<AdanalyticTemplate>(text);
            break;
        case 2:
            Parse<AnalyticTemplate>(text);
            break;
        case 3:
            Parse<AwardTemplate>(text);
            break;
        case 4:
            Parse<BoardskinTemplate>(text);
            break;
        case 5:
            Parse<CollectionTemplate>(text);
            break;
        case 6:
            Parse<DailyrewardTemplate>(text);
            break;
        case 7:
            Parse<EfxskinTemplate>(text);
            break;
        case 8:
            Parse<ItemTemplate>(text);
            break;
        case 9:
            Parse<LanguageTemplate>(text);
            break;
        default:
            Parse<PhotoframeskinTemplate>(text);
            break;
    }
    return 0;
}
