/*
 * Fills the service's tables: Init pairs each resource name with its table, and Load reads the
 * text and hands it to ParseTable.
 */
#include "core/TemplateService.h"

#include "core/BrynLog.h"
#include "engine/resources/Resources.h"

template <class T>
void TemplateService::Load(const char* name, TemplateTable<T>& table) {
    // Clearing first lets a second Init replace the rows instead of reporting each key as used; a
    // missing resource leaves the table empty.
    table.Clear();
    std::string resource = std::string("Template/") + name;
    std::string error;
    std::optional<std::string> text = engine::Resources::LoadText(resource, &error);
    if (!text) {
        BrynLog::StaticLogError("TemplateService", "cannot load {0}: {1}", resource, error);
        return;
    }
    for (const std::string& e : ParseTable(*text, table))
        BrynLog::StaticLogError("TemplateService", "{0}, {1}; the row is left out", resource, e);
}

void TemplateService::Init() {
    // The row type is deduced from the table argument; the string selects only the resource.
    Load("AchievementTemplate", lstAchievementTemplate);
    Load("AdanalyticTemplate", lstAdanalyticTemplate);
    Load("AnalyticTemplate", lstAnalyticTemplate);
    Load("AwardTemplate", lstAwardTemplate);
    Load("BoardskinTemplate", lstBoardskinTemplate);
    Load("CollectionTemplate", lstCollectionTemplate);
    Load("DailyrewardTemplate", lstDailyrewardTemplate);
    Load("EfxskinTemplate", lstEfxskinTemplate);
    Load("ItemTemplate", lstItemTemplate);
    Load("LanguageTemplate", lstLanguageTemplate);
    Load("PhotoframeskinTemplate", lstPhotoframeskinTemplate);
}
