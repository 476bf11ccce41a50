/*
 * Configures the theme grid from the class constants before it starts, and passes each skin to the
 * cell that shows it.
 */
#include "progression/ThemeTypeLoopAdapter.h"

#include "engine/resources/ViewTemplate.h"

void ThemeTypeLoopAdapter::RegisterTemplateComponents() {
    if (!engine::ComponentRegistry::Find("ThemeTypeLoopAdapter"))
        engine::ComponentRegistry::Register<ThemeTypeLoopAdapter>("ThemeTypeLoopAdapter");
}

void ThemeTypeLoopAdapter::BeforeStart() {
    parameters.cellsPerGroup = CellsPerRow;
    parameters.defaultItemSize = CellHeight;
    // Size across the scroll direction: three cells of 290 with two gaps of 24 between them take
    // 918 units.
    parameters.itemCrossSize = CellWidth;
    parameters.spacing = Gap;
    parameters.crossSpacing = Gap;
    parameters.paddingStart = Gap;
    parameters.paddingEnd = Gap;
}

void ThemeTypeLoopAdapter::UpdateView(CellTheme* view, const std::shared_ptr<ThemeData>& model) {
    if (view) view->SetModel(model);
}
