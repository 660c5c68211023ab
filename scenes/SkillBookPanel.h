#pragma once
// The skill-book screen as a modal panel: twelve book buttons on the left, four skill rows on
// the right, the equipped book's skill names, the equip and close buttons.
#include "platform/core/GameObject.h"
#include "scenes/ScreenTexts.h"

class SkillBookPanel {
public:
    static constexpr int kBookButtons = 12;
    static constexpr int kSkillRows = 4;
    // Builds the panel hidden under `parent`; opening it shows the owned books.
    static engine::GameObject* Build(engine::Transform* parent, ScreenTexts& texts);
};
