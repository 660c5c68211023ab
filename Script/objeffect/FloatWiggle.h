#pragma once
// The idle float both the floating interface elements and the rolling dice use: a vertical bob,
// a horizontal wiggle, a sway about the view axis and a scale pulse, each a sine of its own.
#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/ui/RectTransform.h"

struct FloatWiggle {
    float floatAmplitude, floatFrequency, wiggleAmplitude, wiggleFrequency;
    float rotationAmplitude, rotationFrequency, scaleAmplitude, scaleFrequency;

    // Sets the element's pose at phase t (seconds) around its centre and resting scale.
    void Apply(engine::RectTransform& rt, engine::Vector3 centre, engine::Vector3 scale, float t) const {
        rt.setAnchoredPosition({centre.x + wiggleAmplitude * std::sin(t * wiggleFrequency),
                                centre.y + floatAmplitude * std::sin(t * floatFrequency)});
        rt.setLocalRotation(
            engine::Quaternion::Euler(0, 0, rotationAmplitude * std::sin(t * rotationFrequency)));
        rt.setLocalScale(scale * (1 + scaleAmplitude * std::sin(t * scaleFrequency)));
    }
};
