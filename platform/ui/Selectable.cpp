/*
 * Reduces the pointer flags, the selection and the interactable checks to one State and shows it
 * as a tint on the graphic. Pointer events and Update go through Refresh, which starts a tint on a
 * change of state and otherwise just rewrites the colour. Update also advances a running fade.
 * WriteColor remembers its last output, which is how it tells its own colour from one set
 * elsewhere.
 */
#include "platform/ui/Selectable.h"

#include "platform/app/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace engine {

void Selectable::setInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // Drops a held press, so switching the control back on does not show it as Pressed.
    if (!value) down_ = false;
    if (isActiveAndEnabled()) Refresh(false);
}

void Selectable::setColors(const ColorBlock& value) {
    colors = value;
    if (isActiveAndEnabled()) StartTint(TintOf(state_), false);
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::Interactable(gameObject()); }

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Selectable::ApplyColors() {
    if (isActiveAndEnabled()) Refresh(true);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    inside_ = true;
    Refresh(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    inside_ = false;
    Refresh(false);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractable()) return;
    down_ = true;
    Select();
    Refresh(false);
}

// Does not ask IsInteractable, unlike OnPointerDown: a canvas group may have blocked the control
// during the press, and the flag must still be cleared.
void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    down_ = false;
    Refresh(false);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { Refresh(true); }

void Selectable::OnDisable() {
    inside_ = down_ = false;
    state_ = State::Normal;
    // Instant, because a fade needs Update to advance it.
    StartTint(TintOf(State::Normal), true);
}

void Selectable::Update() {
    if (fading_) {
        fadeElapsed_ += Time::unscaledDeltaTime();
        // The duration can be set to 0 while a fade runs; it then ends here instead of dividing by
        // zero.
        float t = colors.fadeDuration > 0 ? fadeElapsed_ / colors.fadeDuration : 1;
        tint_ = Color::Lerp(fadeFrom_, fadeTo_, t);
        if (t >= 1) fading_ = false;
        WriteColor();
    }
    Refresh(false);
}

Selectable::State Selectable::ComputeState() const {
    // The order of the checks is the priority: a pressed control that is also hovered and selected
    // shows Pressed.
    if (!IsInteractable()) return State::Disabled;
    if (down_) return State::Pressed;
    if (inside_) return State::Highlighted;
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() == gameObject()) return State::Selected;
    return State::Normal;
}

void Selectable::Refresh(bool instant) {
    State next = ComputeState();
    if (next != state_ || instant) {
        state_ = next;
        StartTint(TintOf(next), instant);
    } else {
        WriteColor();  // picks up a colour someone else gave the graphic
    }
}

Color Selectable::TintOf(State state) const {
    if (transition != Transition::ColorTint) return Color::white();
    switch (state) {
        case State::Normal:
            return colors.normalColor * colors.colorMultiplier;
        case State::Highlighted:
            return colors.highlightedColor * colors.colorMultiplier;
        case State::Pressed:
            return colors.pressedColor * colors.colorMultiplier;
        case State::Selected:
            return colors.selectedColor * colors.colorMultiplier;
        case State::Disabled:
            return colors.disabledColor * colors.colorMultiplier;
    }
    return Color::white();
}

void Selectable::StartTint(Color target, bool instant) {
    if (instant || colors.fadeDuration <= 0) {
        tint_ = fadeTo_ = target;
        fading_ = false;
    } else {
        // Starting from the tint shown now keeps an interrupted fade from jumping.
        fadeFrom_ = tint_;
        fadeTo_ = target;
        fadeElapsed_ = 0;
        fading_ = true;
    }
    WriteColor();
}

void Selectable::WriteColor() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // Example for one channel: base 0.8 and tint 0.5 write 0.4. If the graphic later holds 0.6,
    // that becomes the base and 0.3 is shown. Without the comparison, the written 0.4 would be
    // taken as the base and darken further with each write.
    if (baseOf_.get() != g || !(g->color == written_)) {
        base_ = g->color;
        baseOf_ = g;
    }
    written_ = base_ * tint_;
    g->color = written_;
}

}  // namespace engine
