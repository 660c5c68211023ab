#pragma once
// Lays children out in a grid of equal cells, row by row from the top left; the number of
// columns is fixed, or follows from the number of rows, or from the width that is there.
#include "platform/math/Vector2.h"
#include "platform/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    // Every child is given this size.
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    // Columns (or rows) for the fixed constraints; at least 1.
    int constraintCount = 2;

protected:
    Sizes Measure(int axis) const override;
    void Arrange(int axis) override;

private:
    // Columns and rows that the children fill in this rect.
    void CellCounts(int childCount, int& columns, int& rows) const;
};

}  // namespace engine
