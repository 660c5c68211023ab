#pragma once
// The exploration scene's round controller. For now only the calls the story engine makes;
// scenes have none yet, so lookups by type find nothing. Later work fills it in.
#include "platform/core/Behaviour.h"

class eventmanager_ : public engine::Behaviour {
public:
    // Back from the dialogue canvas to the event canvas.
    void SwitchToEventCanvas() {}
    // The next round (or time slot).
    void MoveToNextTime() {}
    // Queues set-up call action n of the exploration screen.
    void RequestSetupCallAction(int /*n*/) {}
};
