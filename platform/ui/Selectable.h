#pragma once
// Base of the interface controls: an interactable flag and the colour tint that shows the
// pointer's state (normal, highlighted, pressed, selected, disabled) on a target graphic.
// The graphic keeps its own colour as the base; the tint is multiplied onto it.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/ColorBlock.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace engine {

class Graphic;

class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // Sets the tints and blends to the current state's new tint at once (a plain write of
    // `colors` shows only at the next change of state).
    void setColors(const ColorBlock& value);
    // The graphic tinted; the Graphic on this object when left empty.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void setInteractable(bool value);
    // Interactable, and every canvas group above lets it be.
    bool IsInteractable() const;
    State currentState() const { return state_; }
    bool isPointerInside() const { return inside_; }
    bool isPointerDown() const { return down_; }
    // Makes this the event system's selected object.
    void Select();
    // Shows the current state with `colors` at once; call after changing them.
    void ApplyColors();

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Follows states that change without an event (selection lost, a canvas group) and the fade.
    void Update() override;

    State ComputeState() const;
    // Moves to the current state (at once, or starting a fade) and writes the graphic's colour.
    void Refresh(bool instant);

private:
    Color TintOf(State state) const;
    void StartTint(Color target, bool instant);
    void WriteColor();

    bool interactable_ = true;
    bool inside_ = false;
    bool down_ = false;
    State state_ = State::Normal;
    // The graphic's own colour, and the graphic it belongs to; a colour set on the graphic by
    // someone else (an animation, game code) becomes the new base.
    Color base_;
    Ref<Graphic> baseOf_;
    Color written_;
    Color tint_ = Color::white();
    Color fadeFrom_ = Color::white();
    Color fadeTo_ = Color::white();
    float fadeElapsed_ = 0;
    bool fading_ = false;
};

}  // namespace engine
