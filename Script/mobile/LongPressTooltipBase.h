#pragma once
// Base of the long-press tooltip widgets: holding the pointer down on the element for
// longPressDuration seconds of real time shows the tooltip; lifting the pointer, leaving the
// element or disabling it hides it again. Subclasses say what showing and hiding mean.
#include "platform/core/Behaviour.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"

class LongPressTooltipBase : public engine::Behaviour,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler,
                             public engine::IPointerExitHandler {
public:
    // Seconds of unscaled time the pointer must stay down; a paused game does not delay it.
    float longPressDuration = 1.0f;

    // The current press reached the long-press time.
    bool LongPressTriggered() const { return longPressTriggered_; }

protected:
    virtual void ShowTooltip() = 0;
    virtual void HideTooltip() = 0;
    virtual bool CanLongPress() { return true; }

public:
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

protected:
    // Shows the tooltip once the press has lasted long enough.
    void Update() override;
    // A disabled element hides its tooltip like a release would.
    void OnDisable() final;

private:
    // Ends a press: hides the tooltip when it shows.
    void CancelPress();

    bool pressing_ = false;  // a press that may still become a long press
    float pressStartTime_ = 0;
    bool tooltipShown_ = false;  // the tooltip of the current press is showing
    bool longPressTriggered_ = false;
};
