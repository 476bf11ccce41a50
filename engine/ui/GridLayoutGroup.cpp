/*
 * Arranges children in a grid of equal cells. CellCounts turns the number of children and the
 * constraint into columns and rows, which Rebuild uses to place each child. The width queries work
 * out columns on their own, because CellCounts may read the current width; the height queries do
 * use it, so a flexible grid needs its width set first.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GridLayoutGroup::CellCounts(int n, int& columns, int& rows) const {
    columns = rows = 1;
    if (n <= 0) {
        columns = rows = 0;
        return;
    }
    int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        // Division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
        rows = (n + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        columns = (n + rows - 1) / rows;
    } else {
        float width = Transform().Size().x - padding.left - padding.right;
        // The last column has no spacing after it, so one spacing is added to the width before
        // dividing: 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps
        // rounding error from losing a column that just fits, and one column remains however
        // narrow the width.
        columns = std::max(
            1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        rows = (n + columns - 1) / columns;
    }
}

float GridLayoutGroup::PreferredSize(int axis) const {
    int n = static_cast<int>(LayoutChildren().size());
    int columns = 0, rows = 0;
    // A flexible grid asks for a roughly square shape: 10 children want 4 columns.
    if (axis == 0) {
        if (constraint == Constraint::FixedColumnCount)
            columns = std::max(1, constraintCount);
        else if (constraint == Constraint::FixedRowCount)
            columns = (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount);
        else
            columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        return padding.left + padding.right + columns * cellSize.x + std::max(0, columns - 1) * spacing.x;
    }
    CellCounts(n, columns, rows);
    return padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

float GridLayoutGroup::MinSize(int axis) const {
    // Without a fixed column count a single cell's width is the least reported.
    if (axis == 0 && constraint != Constraint::FixedColumnCount)
        return padding.left + padding.right + cellSize.x;
    return PreferredSize(axis);
}

void GridLayoutGroup::Rebuild() {
    auto children = LayoutChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    int columns = 0, rows = 0;
    CellCounts(n, columns, rows);
    // Only occupied columns count, so that alignment moves the visible block: 2 children in a
    // 5-column grid use 2 columns and 1 row.
    int usedColumns = std::min(columns, n);
    int usedRows = std::min(rows, (n + usedColumns - 1) / usedColumns);
    // Filling downwards limits the rows first and derives the columns from them.
    if (startAxis == Axis::Vertical) {
        usedRows = std::min(rows, n);
        usedColumns = std::min(columns, (n + usedRows - 1) / usedRows);
    }
    Vector2 size = Transform().Size();
    Vector2 block{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                  usedRows * cellSize.y + (usedRows - 1) * spacing.y};
    // The room left over is shared out by the alignment fraction: 100 spare at 0.5 shifts the
    // block by 50.
    Vector2 start{padding.left + (size.x - padding.left - padding.right - block.x) * AlignmentFraction(0),
                  padding.top + (size.y - padding.top - padding.bottom - block.y) * AlignmentFraction(1)};
    for (int i = 0; i < n; ++i) {
        int col, row;
        if (startAxis == Axis::Horizontal) {
            // Child 4 of a 3-column grid lands in column 1, row 1, counted from zero.
            col = i % usedColumns;
            row = i / usedColumns;
        } else {
            row = i % usedRows;
            col = i / usedRows;
        }
        // Mirrors within the used cells, so the block stays in place and only the order flips:
        // column 0 of 3 becomes 2.
        if (startCorner == Corner::UpperRight || startCorner == Corner::LowerRight)
            col = usedColumns - 1 - col;
        if (startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight) row = usedRows - 1 - row;
        Vector2 pos{start.x + col * (cellSize.x + spacing.x), start.y + row * (cellSize.y + spacing.y)};
        PlaceChild(*children[i], pos, cellSize);
    }
}

}  // namespace engine
