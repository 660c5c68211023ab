#pragma once
// A backpack grid: columns × rows cells laid out by a grid layout, the parent of the items
// placed on it, and the placement preview that paints a footprint green or red.
#include <vector>

#include "Script/backpacksystem/BackpackCell.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector2Int.h"
#include "platform/ui/RectTransform.h"

class BackpackItem;

class BackpackGridManager : public engine::Behaviour {
public:
    // The grid that woke last; reads as null once that grid is destroyed.
    static inline engine::Ref<BackpackGridManager> Instance;

    int columns = 5;
    int rows = 5;
    engine::Ref<engine::RectTransform> cellsParent;
    engine::Ref<engine::RectTransform> itemsParent;
    // By column then row: cells[x * rows + y]; none where the grid has fewer cells than places.
    std::vector<engine::Ref<BackpackCell>> cells;
    engine::Vector2 cellSize;
    // 預覽顏色
    engine::Color validColor{0.5f, 1, 0.5f, 1};
    engine::Color invalidColor{1, 0.5f, 0.5f, 1};
    std::vector<engine::Ref<BackpackCell>> previewCells;

    void ClearPreview();
    BackpackCell* GetCell(int x, int y) const;
    void ShowPreview(const BackpackItem* item, const BackpackCell* anchorCell);
    void ShowOccupiedPreview(const BackpackItem* item);
    engine::Vector2 GetItemAnchoredPos(engine::Vector2Int originGridPos, engine::Vector2Int size) const;

    // The top-left cell of a footprint of `size` anchored at `anchor`: the anchor is the middle
    // column and row, the left / upper of the two middles for an even size.
    static engine::Vector2Int FootprintOrigin(engine::Vector2Int size, engine::Vector2Int anchor);
    // The footprint's cells, columns outer, rows inner.
    static std::vector<engine::Vector2Int> Footprint(engine::Vector2Int size, engine::Vector2Int anchor);

protected:
    void Awake() override;

private:
    void BuildCells();
    void Paint(BackpackCell* cell, engine::Color color);
};
