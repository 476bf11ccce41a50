// engine/ui/GridLayoutGroup.h: children in cells of one size, filled row by row or column by column.
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Rebuild() override;
    float PreferredSize(int axis) const override;
    float MinSize(int axis) const override;
    // Columns and rows for `childCount` children in the current width.
    void CellCounts(int childCount, int& columns, int& rows) const;
};

}  // namespace engine
