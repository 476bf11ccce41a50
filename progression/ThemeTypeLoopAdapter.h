// progression/ThemeTypeLoopAdapter.h: the theme screen's grid, three skins to a row, each cell a CellTheme.
#pragma once
#include <memory>

#include "core/ThemeData.h"
#include "progression/CellTheme.h"
#include "ui/list/CellGridAdapter.h"

class ThemeTypeLoopAdapter : public CellGridAdapter<CellTheme, std::shared_ptr<ThemeData>> {
public:
    static constexpr int CellsPerRow = 3;
    static constexpr float CellWidth = 290;
    static constexpr float CellHeight = 380;
    static constexpr float Gap = 24;

    static void RegisterTemplateComponents();
    void BeforeStart() override;
    void UpdateView(CellTheme* view, const std::shared_ptr<ThemeData>& model) override;
};
