#pragma once
// The save/load panel, the same in every scene that shows it: 50 rows in a scroll view, the
// overwrite question and a close button.
#include "platform/core/Template.h"

class SavePanelTemplate {
public:
    // Builds under a canvas; the copy's root carries the SavePanelUI and starts hidden.
    static const engine::Template& Get();
};
