#pragma once
// The achievement list and the unlock banner, the same in every scene that shows them.
#include "platform/core/Template.h"

class AchievementPanelTemplate {
public:
    // The list: builds under a canvas, carries the AchievementPanelUI and starts hidden.
    static const engine::Template& List();
    // The banner at the top of the screen; it shows itself for each new unlock.
    static const engine::Template& Popup();
};
