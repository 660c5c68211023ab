/*
 * Measures and places a grid of equal cells one axis at a time. Measure turns a number of cells
 * into sizes for the group, and Arrange puts each child at its column or row. CellCounts reads the
 * group's current width when the constraint is flexible, so that width must be settled before the
 * height is measured or the children are placed.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
// Rounds up: 7 children in columns of 3 need (7 + 2) / 3 = 3. A divisor of zero or less returns a
// unchanged.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
}  // namespace

LayoutGroup::Sizes GridLayoutGroup::Measure(int axis) const {
    int n = static_cast<int>(LayoutChildren().size());
    int count = Mathf::Max(constraintCount, 1);
    int minCells = 1, prefCells = 1;
    if (axis == 0) {
        if (constraint == Constraint::FixedColumnCount) {
            minCells = prefCells = count;
        } else if (constraint == Constraint::FixedRowCount) {
            minCells = prefCells = CeilDiv(n, count);
        } else {
            // Prefers a roughly square grid, so 10 children ask for 4 columns; the minimum stays
            // at one.
            prefCells = Mathf::CeilToInt(std::sqrt(static_cast<float>(n)));
        }
    } else {
        int columns = 0, rows = 0;
        if (constraint == Constraint::FixedColumnCount) {
            rows = CeilDiv(n, count);
        } else if (constraint == Constraint::FixedRowCount) {
            rows = count;
        } else {
            CellCounts(n, columns, rows);
        }
        minCells = prefCells = rows;
    }
    float cell = axis == 0 ? cellSize.x : cellSize.y;
    float gap = axis == 0 ? spacing.x : spacing.y;
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    // There is one gap fewer than cells: 3 cells of 100 with gaps of 10 and padding of 20 make
    // 340. No cells leave just the padding.
    auto extent = [&](int cells) { return pad + cell * cells + gap * Mathf::Max(cells - 1, 0); };
    return Sizes{extent(minCells), extent(Mathf::Max(minCells, prefCells)), 0};
}

void GridLayoutGroup::CellCounts(int n, int& columns, int& rows) const {
    int count = Mathf::Max(constraintCount, 1);
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
    } else if (constraint == Constraint::FixedRowCount) {
        columns = CeilDiv(n, count);
    } else {
        float width = rectTransform()->rect().width - padding.horizontal();
        // The last column has no gap after it, so one gap is added to the width: 320 with cells of
        // 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding error from losing
        // a column that fits exactly.
        columns = Mathf::Max(1, Mathf::FloorToInt((width + spacing.x + 0.001f) / (cellSize.x + spacing.x)));
    }
    // No more columns than children, so Arrange aligns the block that is really filled.
    columns = Mathf::Clamp(columns, 1, Mathf::Max(n, 1));
    rows = Mathf::Max(1, CeilDiv(n, columns));
}

void GridLayoutGroup::Arrange(int axis) {
    std::vector<RectTransform*> children = LayoutChildren();
    int n = static_cast<int>(children.size());
    int columns = 0, rows = 0;
    CellCounts(n, columns, rows);
    float cell = axis == 0 ? cellSize.x : cellSize.y;
    float gap = axis == 0 ? spacing.x : spacing.y;
    int cells = axis == 0 ? columns : rows;
    float start = StartOffset(axis, cell * cells + gap * (cells - 1));
    for (int i = 0; i < n; ++i) {
        // With 3 columns, child 7 lands in column 1 and row 2, both counted from 0.
        int index = axis == 0 ? i % columns : i / columns;
        SetChild(*children[i], axis, start + (cell + gap) * index, cell);
    }
}

}  // namespace engine
