#pragma once
// A value between a minimum and a maximum, shown by a fill rect and a handle rect placed by the
// value, and set by pressing or dragging on the slider.
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // Stretched from the start of its parent to the value (its anchors are set).
    Ref<RectTransform> fillRect;
    // Anchored at the value along the slider's axis within its parent.
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    // Raised with the new value whenever setValue or the pointer changes it.
    Event<float> onValueChanged;

    float minValue() const { return min_; }
    void setMinValue(float value);
    float maxValue() const { return max_; }
    void setMaxValue(float value);
    // Rounds every value to a whole number.
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool value);

    float value() const { return value_; }
    // Clamped to the range (and rounded for whole numbers); raises onValueChanged when it changed.
    void setValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // 0 at the minimum, 1 at the maximum.
    float normalizedValue() const;
    void setNormalizedValue(float value);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float Constrain(float value) const;
    bool Horizontal() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    }
    bool Reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }
    void UpdateVisuals();
    // Sets the value from where the pointer is along the handle's (or the fill's) parent.
    void FollowPointer(const PointerEventData& eventData);

    float min_ = 0;
    float max_ = 1;
    bool whole_ = false;
    float value_ = 0;
};

}  // namespace engine
