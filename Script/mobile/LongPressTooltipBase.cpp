/*
 * Times a press by polling: pointer down stores the start, Update shows the tooltip once the
 * duration has passed, and release, exit or disabling all end in CancelPress.
 */
#include "Script/mobile/LongPressTooltipBase.h"

#include "platform/app/Time.h"

using namespace engine;

void LongPressTooltipBase::OnPointerDown(PointerEventData& /*eventData*/) {
    longPressTriggered_ = false;
    if (!CanLongPress()) return;
    pressing_ = true;
    tooltipShown_ = false;
    pressStartTime_ = Time::unscaledTime();
}

void LongPressTooltipBase::OnPointerUp(PointerEventData& /*eventData*/) { CancelPress(); }

void LongPressTooltipBase::OnPointerExit(PointerEventData& /*eventData*/) { CancelPress(); }

void LongPressTooltipBase::Update() {
    if (!pressing_ || tooltipShown_) return;
    if (Time::unscaledTime() - pressStartTime_ < longPressDuration) return;
    tooltipShown_ = true;
    longPressTriggered_ = true;
    ShowTooltip();
}

void LongPressTooltipBase::OnDisable() { CancelPress(); }

// Leaves longPressTriggered_ set, so code running after the release can still tell a long press
// from a tap.
void LongPressTooltipBase::CancelPress() {
    if (tooltipShown_) HideTooltip();
    pressing_ = false;
    tooltipShown_ = false;
}
