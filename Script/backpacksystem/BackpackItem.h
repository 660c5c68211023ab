#pragma once
// An item on the backpack screen: covers size.x × size.y cells, is dragged onto the grid or to
// other cells, turns by 90° with the wheel while dragged and is removed with a right click. A
// drop that does not fit flashes red and goes back (a palette copy is destroyed instead).
#include <optional>
#include <vector>

#include "Script/backpacksystem/BackpackCell.h"
#include "Script/backpacksystem/BackpackGridManager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector2Int.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

class BackpackItem : public engine::Behaviour,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler,
                     public engine::IPointerClickHandler {
public:
    // 格子占用尺寸(寬,高)
    engine::Vector2Int size{1, 1};
    // 目前占用的格子(由 GridManager 管)
    std::vector<engine::Ref<BackpackCell>> occupiedCells;
    // 拖曳失敗時是否直接銷毀（從左側產生的複製品用）
    bool destroyOnFailedDrop = false;
    engine::Ref<engine::RectTransform> rect;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Transform> originalParent;
    engine::Vector2 originalAnchoredPos;
    std::vector<engine::Ref<BackpackCell>> tempCells;
    bool isDragging = false;
    engine::Vector2 originalSizeDelta;
    bool sizeChangedOnDrag = false;
    engine::Vector3 originalEulerAngles;
    engine::Vector2Int originalSize;
    bool rotated90 = false;
    engine::Vector2Int baseSize;
    engine::Vector3 baseEulerAngles;
    // The grid this item belongs to: the palette's when it was copied, then the grid of the
    // cells it was last dropped on. Falls back to the grid that woke last.
    engine::Ref<BackpackGridManager> grid;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    bool TryPlaceAtCell(BackpackCell* anchorCell);
    // The grid used for drags and drops; null when every grid is gone.
    BackpackGridManager* Grid() const;

    static constexpr float kFlashSeconds = 0.12f;

protected:
    void Awake() override;
    void Update() override;

private:
    void RotateDuringDrag();
    void RevertToOriginalTransform();
    void ShowInvalidPlacementFeedback();
    void RemoveFromGridAndDestroy();
    engine::Routine FlashRed();
    void FollowPointer(engine::Vector2 position);
    // The grid of a drop target cell: the cell's own, else this item's.
    BackpackGridManager* GridOf(const BackpackCell* cell) const;

    bool originalRotated90_ = false;
    // The image's own colour while a red flash runs, taken once so that a second flash started
    // during the first one does not take the red for the item's colour.
    std::optional<engine::Color> flashBase_;
    // The grid whose cells the last preview painted.
    engine::Ref<BackpackGridManager> previewGrid_;
};
