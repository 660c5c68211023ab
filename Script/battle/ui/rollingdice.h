#pragma once
// One rolling die of the dice reveal: while rolling it bobs, sways, pulses and flashes random
// face symbols; stopped, it shows its face and may play a sound.
#include <array>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/render/Animator.h"
#include "platform/routine/Routine.h"
#include "platform/text/Label.h"
#include "platform/ui/RectTransform.h"

class rollingdice : public engine::Behaviour {
public:
    float floatAmplitude = 10, floatFrequency = 1;
    float wiggleAmplitude = 5, wiggleFrequency = 2;
    float rotationAmplitude = 5, rotationFrequency = 2;
    float scaleAmplitude = 0.05f, scaleFrequency = 2;
    engine::Ref<engine::RectTransform> rectTransform, rt;
    // Anchored position one frame after start, so a layout has placed the die first.
    engine::Vector3 startPos;
    engine::Vector3 originalScale{1, 1, 1};
    // Random in [-10, 10] so dice move out of step.
    float timeOffset = 0;
    engine::Ref<engine::Label> dicetextUGUI;
    std::array<std::string, 4> randomtext_tc{"勁", "氣", "定", "變"};
    std::array<std::string, 4> randomtext_cn{"劲", "气", "定", "变"};
    bool roll = false;
    // Sound-effect index played when the die stops; negative: none.
    int sfx_id = -1;
    engine::Ref<engine::Animator> anim;

    const std::array<std::string, 4>& randomtext() const;
    void setroll(bool r_state, const std::string& dicetext);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine TakeStartPosition();
    const std::string& RandomSymbol() const;
    bool placed_ = false;
};
