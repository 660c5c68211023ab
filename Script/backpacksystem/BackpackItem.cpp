/*
 * Carries an item through a drag and settles it on a grid. OnBeginDrag saves the state to return
 * to and lifts the item to the canvas, OnDrag previews the landing place, and OnEndDrag either
 * places the item or flashes and reverts it. The link between item and cells is kept on both
 * sides, in occupiedCells here and occupiedItem on the cell, and changes only when a placement
 * succeeds or the item is removed.
 */
#include "Script/backpacksystem/BackpackItem.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Input.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"

using namespace engine;

void BackpackItem::Awake() {
    rect = RectTransform::Of(transform());
    canvas = rect ? rect->canvas() : nullptr;
    canvasGroup = GetComponent<CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject()->AddComponent<CanvasGroup>();
    image = GetComponent<Image>();
    // A middle pivot keeps the item centred on the pointer and turning about its own centre.
    if (rect) rect->setPivot({0.5f, 0.5f});
    if (image) {
        image->type = Image::Type::Simple;
        image->preserveAspect = false;
    }
    // The unturned size and angles; RotateDuringDrag derives both orientations from these, so
    // repeated turns do not accumulate.
    baseSize = size;
    baseEulerAngles = transform()->localEulerAngles();
    rotated90 = false;
}

BackpackGridManager* BackpackItem::Grid() const {
    if (BackpackGridManager* own = grid.get()) return own;
    return BackpackGridManager::Instance.get();
}

BackpackGridManager* BackpackItem::GridOf(const BackpackCell* cell) const {
    if (cell && cell->grid) return cell->grid.get();
    return Grid();
}

void BackpackItem::FollowPointer(Vector2 position) { transform()->setPosition({position.x, position.y, 0}); }

void BackpackItem::OnBeginDrag(PointerEventData& eventData) {
    isDragging = true;
    // The snapshot has to come before SetParent and the resize below, which change what it
    // records.
    originalParent = transform()->parent();
    originalAnchoredPos = rect ? rect->anchoredPosition() : Vector2{};
    originalSizeDelta = rect ? rect->sizeDelta() : Vector2{};
    originalEulerAngles = transform()->localEulerAngles();
    originalSize = size;
    originalRotated90_ = rotated90;
    sizeChangedOnDrag = false;
    if (canvas) transform()->SetParent(canvas->transform(), false);
    // Lets the pointer's raycast pass through the dragged item to the cell beneath it.
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
    if (BackpackGridManager* g = Grid()) {
        // Only a palette copy or an item lying on no cells is resized to the grid's cells; a
        // placed item keeps its size.
        if ((destroyOnFailedDrop || occupiedCells.empty()) && rect) {
            rect->setSizeDelta(
                {g->cellSize.x * static_cast<float>(size.x), g->cellSize.y * static_cast<float>(size.y)});
            transform()->setLocalScale(Vector3::one());
            sizeChangedOnDrag = true;
        }
        g->ClearPreview();
    }
    FollowPointer(eventData.position);
}

void BackpackItem::OnDrag(PointerEventData& eventData) {
    FollowPointer(eventData.position);
    // The last preview may be on another grid than this item's own, so both are cleared.
    if (BackpackGridManager* last = previewGrid_.get()) last->ClearPreview();
    BackpackGridManager* g = Grid();
    if (!g) return;
    g->ClearPreview();
    GameObject* under = eventData.raycastHit;
    if (!under) return;
    BackpackCell* anchor = under->GetComponent<BackpackCell>();
    if (!anchor) {
        BackpackItem* other = under->GetComponentInParent<BackpackItem>();
        // Over another placed item its first cell, the top-left of its footprint, serves as the
        // anchor.
        if (other && other != this && !other->occupiedCells.empty())
            anchor = other->occupiedCells.front().get();
    }
    if (!anchor) return;
    BackpackGridManager* target = GridOf(anchor);
    target->ShowPreview(this, anchor);
    previewGrid_ = target;
}

void BackpackItem::Update() {
    // Either wheel direction toggles between the two orientations.
    if (isDragging && std::fabs(Input::mouseScrollDelta().y) > 0.01f) RotateDuringDrag();
}

void BackpackItem::RotateDuringDrag() {
    if (!Grid()) return;
    if (!rotated90) {
        // A 1 × 3 item covers 3 × 1 cells once turned; the rect's own size stays, as the rotation
        // already lays it across.
        size = {baseSize.y, baseSize.x};
        transform()->setLocalEulerAngles(baseEulerAngles + Vector3{0, 0, 90});
        rotated90 = true;
    } else {
        size = baseSize;
        transform()->setLocalEulerAngles(baseEulerAngles);
        rotated90 = false;
    }
}

void BackpackItem::OnEndDrag(PointerEventData& eventData) {
    isDragging = false;
    if (canvasGroup) canvasGroup->blocksRaycasts = true;
    if (BackpackGridManager* g = Grid()) g->ClearPreview();
    if (BackpackGridManager* last = previewGrid_.get()) last->ClearPreview();
    previewGrid_ = nullptr;
    // Only a hit on an object that itself carries a cell counts. Unlike in OnDrag, a hit on
    // another item is not translated to a cell, so that drop fails.
    BackpackCell* cell = eventData.raycastHit ? eventData.raycastHit->GetComponent<BackpackCell>() : nullptr;
    if (cell) {
        TryPlaceAtCell(cell);
        return;
    }
    ShowInvalidPlacementFeedback();
    RevertToOriginalTransform();
}

// Checks the whole footprint before changing any cell, so a refused drop leaves the old occupation
// intact. Returns true once the item is placed.
bool BackpackItem::TryPlaceAtCell(BackpackCell* anchorCell) {
    tempCells.clear();
    BackpackGridManager* g = GridOf(anchorCell);
    if (!g || !anchorCell) {
        ShowInvalidPlacementFeedback();
        RevertToOriginalTransform();
        return false;
    }
    for (Vector2Int at : BackpackGridManager::Footprint(size, {anchorCell->x, anchorCell->y})) {
        BackpackCell* cell = g->GetCell(at.x, at.y);
        BackpackItem* other = cell ? cell->occupiedItem.get() : nullptr;
        // The item's own cells do not block it, which allows a move that overlaps its old place.
        if (!cell || (other && other != this)) {
            ShowInvalidPlacementFeedback();
            RevertToOriginalTransform();
            return false;
        }
        tempCells.push_back(cell);
    }
    // Frees only cells the item leaves: a 2 × 1 item moving from columns 1–2 to 2–3 releases
    // column 1.
    for (const Ref<BackpackCell>& old : occupiedCells) {
        if (!old || old->occupiedItem.get() != this) continue;
        if (std::find(tempCells.begin(), tempCells.end(), old) == tempCells.end())
            old->occupiedItem = nullptr;
    }
    occupiedCells.clear();
    for (const Ref<BackpackCell>& cell : tempCells) {
        cell->occupiedItem = this;
        occupiedCells.push_back(cell);
    }
    grid = g;
    if (g->itemsParent) transform()->SetParent(g->itemsParent.get(), false);
    if (rect) {
        // Anchored to the parent's top-left corner with a middle pivot, the frame
        // GetItemAnchoredPos calculates in.
        rect->setAnchorMin({0, 1});
        rect->setAnchorMax({0, 1});
        rect->setPivot({0.5f, 0.5f});
        rect->setAnchoredPosition(g->GetItemAnchoredPos(
            BackpackGridManager::FootprintOrigin(size, {anchorCell->x, anchorCell->y}), size));
    }
    // Once placed, a copy is an ordinary item: later failed drops send it back instead of
    // destroying it.
    destroyOnFailedDrop = false;
    return true;
}

void BackpackItem::ShowInvalidPlacementFeedback() {
    if (!image) return;
    // A flash cut off here never restores the colour itself; flashBase_ survives for the next one
    // to use.
    StopAllRoutines();
    if (gameObject()->activeInHierarchy()) StartRoutine(FlashRed());
}

Routine BackpackItem::FlashRed() {
    if (!flashBase_) flashBase_ = image->color;
    image->color = Color{1, 0, 0, 1};
    co_await WaitSeconds{kFlashSeconds};
    // The image is checked again because it may have gone during the wait.
    if (image) image->color = *flashBase_;
    flashBase_.reset();
}

// Cell occupation needs no undoing here, since a failed drop has not touched it.
void BackpackItem::RevertToOriginalTransform() {
    if (destroyOnFailedDrop) {
        Destroy(gameObject());
        return;
    }
    transform()->SetParent(originalParent.get(), false);
    if (rect) rect->setAnchoredPosition(originalAnchoredPos);
    // Size, angles and the rotated flag go back together, otherwise a turn made in the failed drag
    // would leave the footprint and the picture disagreeing.
    size = originalSize;
    if (sizeChangedOnDrag && rect) {
        rect->setSizeDelta(originalSizeDelta);
        sizeChangedOnDrag = false;
    }
    transform()->setLocalEulerAngles(originalEulerAngles);
    rotated90 = originalRotated90_;
}

void BackpackItem::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Right || isDragging) return;
    RemoveFromGridAndDestroy();
}

void BackpackItem::RemoveFromGridAndDestroy() {
    // Releases the cells before the item goes, skipping any that hold another item.
    for (const Ref<BackpackCell>& cell : occupiedCells)
        if (cell && cell->occupiedItem.get() == this) cell->occupiedItem = nullptr;
    occupiedCells.clear();
    Destroy(gameObject());
}
