#pragma once
// Hook on the swipe transition animation: the animation calls changeThing at its midpoint (the
// story swaps portraits and background) and closeME at its end.
#include <string>

#include "platform/core/Behaviour.h"

class swipe_function : public engine::Behaviour {
public:
    // ":" + character + ":" + background + ":", set by the story's swipe command.
    std::string action_;

    swipe_function();
    void changeThing();
    void closeME();
};
