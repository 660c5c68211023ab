#pragma once
// Raises an event when a mouse button goes down anywhere, for bindings a scene makes outside any
// element (the right-click menu of the story, say).
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace engine {

class MouseButtonTrigger : public Behaviour {
public:
    int button = 1;  // 0 left, 1 right, 2 middle
    Event<> onButtonDown;

protected:
    void Update() override;
};

}  // namespace engine
