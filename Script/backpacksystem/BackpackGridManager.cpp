/*
 * Maps the child cells of a layout to grid coordinates and answers which cells an item would
 * cover. Previews and real drops both use Footprint, so the painted cells are the ones a drop
 * would take. Painted cells are remembered in previewCells until ClearPreview gives them their own
 * colour back.
 */
#include "Script/backpacksystem/BackpackGridManager.h"

#include <algorithm>

#include "Script/backpacksystem/BackpackItem.h"
#include "platform/app/Log.h"
#include "platform/core/GameObject.h"
#include "platform/ui/GridLayoutGroup.h"

using namespace engine;

void BackpackGridManager::Awake() {
    Instance = this;
    if (cellsParent)
        if (auto* layout = cellsParent->gameObject()->GetComponent<GridLayoutGroup>())
            cellSize = layout->cellSize;
    BuildCells();
}

void BackpackGridManager::BuildCells() {
    cells.clear();
    if (columns <= 0 || rows <= 0) {
        Log::Warning("[Backpack] 格子尺寸無效: {0} x {1}", columns, rows);
        return;
    }
    // Every place starts out null, so GetCell returns null where no child fills it.
    cells.resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    if (!cellsParent) return;
    int k = 0;
    for (int i = 0; i < cellsParent->childCount(); ++i) {
        auto* cell = cellsParent->GetChild(i)->gameObject()->GetComponent<BackpackCell>();
        if (!cell) continue;
        if (k >= columns * rows) {
            Log::Warning("[Backpack] 格子數量超過 {0} x {1}，多出的格子不使用", columns, rows);
            return;
        }
        // Children run along a row first while the table is stored by column: with 5 × 5, the
        // eighth cell (k = 7) gets x = 2, y = 1 and lands at index 11.
        cell->x = k % columns;
        cell->y = k / columns;
        cell->grid = this;
        cells[static_cast<size_t>(cell->x * rows + cell->y)] = cell;
        ++k;
    }
}

BackpackCell* BackpackGridManager::GetCell(int x, int y) const {
    // The bounds are tested on x and y separately, because a y past the last row would otherwise
    // index into the next column.
    if (x < 0 || y < 0 || x >= columns || y >= rows) return nullptr;
    const size_t at = static_cast<size_t>(x * rows + y);
    return at < cells.size() ? cells[at].get() : nullptr;
}

// Integer division picks the middle: a width of 3 anchored at column 2 starts at column 1, a width
// of 2 starts at column 2 itself.
Vector2Int BackpackGridManager::FootprintOrigin(Vector2Int size, Vector2Int anchor) {
    return {anchor.x - (size.x - 1) / 2, anchor.y - (size.y - 1) / 2};
}

std::vector<Vector2Int> BackpackGridManager::Footprint(Vector2Int size, Vector2Int anchor) {
    const Vector2Int o = FootprintOrigin(size, anchor);
    std::vector<Vector2Int> out;
    for (int i = 0; i < size.x; ++i)
        for (int j = 0; j < size.y; ++j) out.push_back({o.x + i, o.y + j});
    return out;
}

void BackpackGridManager::Paint(BackpackCell* cell, Color color) {
    cell->SetHighlight(color);
    previewCells.push_back(cell);
}

void BackpackGridManager::ClearPreview() {
    for (const Ref<BackpackCell>& cell : previewCells)
        if (cell) cell->SetHighlight(std::nullopt);
    previewCells.clear();
}

void BackpackGridManager::ShowPreview(const BackpackItem* item, const BackpackCell* anchorCell) {
    ClearPreview();
    if (!item || !anchorCell) return;
    std::vector<BackpackCell*> list;
    auto add = [&list](BackpackCell* cell) {
        // A blocking item's cells can also lie in the footprint; each cell is listed once.
        if (cell && std::find(list.begin(), list.end(), cell) == list.end()) list.push_back(cell);
    };
    bool bad = false;
    if (item->size.x > 0) {
        for (Vector2Int at : Footprint(item->size, {anchorCell->x, anchorCell->y})) {
            BackpackCell* cell = GetCell(at.x, at.y);
            if (!cell) {
                // A place off the grid has nothing to paint but still turns the whole preview
                // invalid.
                bad = true;
                continue;
            }
            add(cell);
            BackpackItem* other = cell->occupiedItem.get();
            if (!other || other == item) continue;
            // An item in the way is painted whole, its cells outside the footprint too.
            for (const Ref<BackpackCell>& taken : other->occupiedCells) add(taken.get());
            bad = true;
        }
    }
    // The colour is known only after the whole footprint is checked, hence collecting first and
    // painting last.
    const Color color = bad ? invalidColor : validColor;
    for (BackpackCell* cell : list) Paint(cell, color);
}

void BackpackGridManager::ShowOccupiedPreview(const BackpackItem* item) {
    ClearPreview();
    if (!item) return;
    for (const Ref<BackpackCell>& cell : item->occupiedCells)
        if (cell) Paint(cell.get(), invalidColor);
}

// Gives the centre of the footprint measured from the top-left corner, with y negative going down.
// Size 2 × 1 at origin (1, 2) with 100 × 100 cells gives (200, -250).
Vector2 BackpackGridManager::GetItemAnchoredPos(Vector2Int origin, Vector2Int size) const {
    return {(static_cast<float>(size.x) * 0.5f + static_cast<float>(origin.x)) * cellSize.x,
            -((static_cast<float>(size.y) * 0.5f + static_cast<float>(origin.y)) * cellSize.y)};
}
