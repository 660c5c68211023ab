#pragma once
// The settings panel, built the same way in every scene that shows it: volume sliders with
// their percentages, language, window mode and resolution buttons, save and close.
#include "platform/core/Template.h"
#include "platform/ui/Button.h"

class SettingsPanelTemplate {
public:
    // Builds under a canvas; the copy starts hidden. Its close button is the child "CloseButton".
    static const engine::Template& Get();
    static engine::Button* CloseButtonOf(engine::GameObject* panel);
};
