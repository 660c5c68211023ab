#pragma once
// The stat panel as a modal panel: the five attributes and the derived combat values.
#include "platform/core/GameObject.h"
#include "scenes/ScreenTexts.h"

class StatPanel {
public:
    // Builds the panel hidden under `parent`; each opening refreshes its figures.
    static engine::GameObject* Build(engine::Transform* parent, ScreenTexts& texts);
};
