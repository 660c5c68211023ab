#pragma once
// One die of the book switch's dice-select panel: shows its face, and a click picks it as the
// die that pays for the switch.
#include "Script/battle/data/BattleEnums.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/text/Label.h"
#include "platform/ui/Image.h"

class battlemag;

class DiceSelectSlot : public engine::Behaviour {
public:
    engine::Ref<engine::Label> faceTMP;
    engine::Ref<engine::Image> background;
    // The die's index in the pool.
    int poolIndex = 0;
    DieFace face = DieFace::JIN;
    bool isSelected = false;
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color selectedColor{0.3f, 1, 0.3f, 1};
    engine::Ref<battlemag> battle;

    void Init(int index, DieFace dieFace, battlemag* bm);
    void OnClick();
    void SetSelected(bool selected);
};
