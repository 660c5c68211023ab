#pragma once
// A place button of the exploration scene. For now only the static return the story engine
// calls when an extra-content group ends; the exploration work fills in the button and the
// return itself.
#include "platform/core/Behaviour.h"

class eventplace_button : public engine::Behaviour {
public:
    // Back from the dialogue canvas to the event canvas, without fades or a new round.
    static void SwitchToEventCanvas() {}
};
