#pragma once
// A scroll view: moves its content inside the viewport by dragging and by the wheel, kept within
// the content's edges. Clipping comes from a RectMask2D on the viewport.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IScrollHandler.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    // The element moved; usually a child of the viewport.
    Ref<RectTransform> content;
    // The visible window; this object's own rect when left empty.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    // Canvas units the content moves per step of the wheel.
    float scrollSensitivity = 1;
    // Raised with the normalized position when the content has moved (checked each LateUpdate).
    Event<Vector2> onValueChanged;

    // 0 shows the bottom of the content, 1 its top; 0 or 1 when the content fits the view.
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float value);
    // 0 shows the left edge of the content, 1 its right edge.
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float value);
    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    // Keeps the content in bounds when it or the view changed size, and reports movement.
    void LateUpdate() override;

private:
    RectTransform* View() const;
    Rect ViewBounds() const;
    // The content's rect in the view's local space.
    Rect ContentBounds() const;
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(int axis, float value);
    // How far (view space) the content must move to sit within the view again.
    Vector2 ClampOffset() const;
    // Moves the content by a distance in view space, then back inside when clamped.
    void MoveContent(Vector2 viewDelta);
    Vector2 PointerInView(Vector2 screen) const;

    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;  // the content's anchored position when the drag began
    Vector2 lastPosition_;
    bool hasLastPosition_ = false;
};

}  // namespace engine
