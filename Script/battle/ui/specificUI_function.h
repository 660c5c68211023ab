#pragma once
// A long-press widget that shows its scene object while held.
#include "Script/mobile/LongPressTooltipBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class specificUI_function : public LongPressTooltipBase {
public:
    engine::Ref<engine::GameObject> object_on_off;

    void ShowTooltip() override {
        if (object_on_off) object_on_off->SetActive(true);
    }
    void HideTooltip() override {
        if (object_on_off) object_on_off->SetActive(false);
    }
};
