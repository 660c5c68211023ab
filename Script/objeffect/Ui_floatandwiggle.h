#pragma once
// Keeps an interface element gently floating, swaying and pulsing around where it started;
// each element has its own random phase, so a row of them moves out of step.
#include "platform/render/AmbientMotion.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/ui/RectTransform.h"

class Ui_floatandwiggle : public engine::AmbientMotion {
public:
    float floatAmplitude = 10, floatFrequency = 1;
    float wiggleAmplitude = 5, wiggleFrequency = 2;
    float rotationAmplitude = 5, rotationFrequency = 2;
    float scaleAmplitude = 0.05f, scaleFrequency = 2;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Vector3 startPos;
    engine::Vector3 originalScale{1, 1, 1};
    float timeOffset = 0;

protected:
    void Start() override;
    void Update() override;
};
