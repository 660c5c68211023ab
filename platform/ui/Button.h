#pragma once
// A Selectable that raises onClick when clicked with the left button while it is interactable
// and its canvas groups let it be.
#include "platform/core/Event.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    // Listeners may be added and removed at any time, also from inside a click.
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // A click from code (a shortcut key): the same rules as a pointer click.
    void Press();
};

}  // namespace engine
