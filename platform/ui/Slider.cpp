/*
 * Keeps a value within its range and mirrors it in the anchors of the fill and handle rects.
 * Presses and drags become a fraction of the track in FollowPointer, then a value through
 * setNormalizedValue, and end in Set like the other writes. Set is where the value is constrained,
 * compared and announced.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/RectTransform.h"

namespace engine {

void Slider::setMinValue(float value) {
    min_ = value;
    Set(value_, true);
    // Needed even if Set returned early: value 5 in 0..10 sits at 0.5, but raising the maximum to
    // 20 moves it to 0.25 with the value unchanged. The same holds for the other range setters.
    UpdateVisuals();
}

void Slider::setMaxValue(float value) {
    max_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::setWholeNumbers(bool value) {
    whole_ = value;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::Constrain(float value) const {
    // Sorted so that a minimum above the maximum still clamps properly.
    float lo = Mathf::Min(min_, max_), hi = Mathf::Max(min_, max_);
    value = Mathf::Clamp(value, lo, hi);
    return whole_ ? Mathf::Round(value) : value;
}

float Slider::normalizedValue() const { return Mathf::InverseLerp(min_, max_, value_); }

void Slider::setNormalizedValue(float value) { setValue(Mathf::Lerp(min_, max_, value)); }

void Slider::Set(float value, bool notify) {
    float next = Constrain(value);
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = Horizontal() ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo = Vector2::zero(), hi = Vector2::one();
        // Only the edge at the value moves; the other stays at the parent's border. For
        // RightToLeft at 0.3 the fill spans 0.7 to 1.
        float& edge = Reversed() ? (axis == 0 ? lo.x : lo.y) : (axis == 0 ? hi.x : hi.y);
        edge = Reversed() ? 1 - n : n;
        fill->setAnchorMin(lo);
        fill->setAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        // Starts from the present anchors so that those across the axis are kept.
        Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
        float at = Reversed() ? 1 - n : n;
        (axis == 0 ? lo.x : lo.y) = at;
        (axis == 0 ? hi.x : hi.y) = at;
        handle->setAnchorMin(lo);
        handle->setAnchorMax(hi);
    }
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.button != PointerButton::Left || !IsInteractable()) return;
    eventData.useDragThreshold = false;  // the handle follows the pointer from the press on
    FollowPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractable()) return;
    FollowPointer(eventData);
}

void Slider::FollowPointer(const PointerEventData& eventData) {
    RectTransform* track = nullptr;
    // The handle's parent comes first because the handle is anchored within it. With neither
    // parent available the pointer is ignored.
    if (handleRect) track = dynamic_cast<RectTransform*>(handleRect->parent());
    if (!track && fillRect) track = dynamic_cast<RectTransform*>(fillRect->parent());
    if (!track) return;
    Rect r = track->rect();
    Vector3 local = track->InverseTransformPoint({eventData.position.x, eventData.position.y, 0});
    // A track from -100 to 100 with the pointer at -40 gives 0.3, or 0.7 when reversed.
    float n = Horizontal() ? Mathf::InverseLerp(r.xMin(), r.xMax(), local.x)
                           : Mathf::InverseLerp(r.yMin(), r.yMax(), local.y);
    setNormalizedValue(Reversed() ? 1 - n : n);
}

}  // namespace engine
