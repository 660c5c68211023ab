/*
 * Polls the chosen mouse button in Update and invokes the event when it goes down.
 */
#include "platform/ui/MouseButtonTrigger.h"

#include "platform/app/Input.h"

namespace engine {

void MouseButtonTrigger::Update() {
    if (Input::GetMouseButtonDown(button)) onButtonDown.Invoke();
}

}  // namespace engine
