/*
 * Captures the resting pose and a random phase once, then recomputes the pose from them each
 * frame, so offsets do not accumulate.
 */
#include "Script/objeffect/Ui_floatandwiggle.h"

#include "platform/app/Random.h"
#include "platform/app/Time.h"
#include "Script/objeffect/FloatWiggle.h"

void Ui_floatandwiggle::Start() {
    rectTransform = engine::RectTransform::Of(transform());
    if (rectTransform)
        startPos = {rectTransform->anchoredPosition().x, rectTransform->anchoredPosition().y, 0};
    originalScale = transform()->localScale();
    timeOffset = engine::CosmeticRandom::Range(0.0f, 10.0f);
}

void Ui_floatandwiggle::Update() {
    if (!rectTransform) return;
    const FloatWiggle motion{floatAmplitude,    floatFrequency,    wiggleAmplitude, wiggleFrequency,
                             rotationAmplitude, rotationFrequency, scaleAmplitude,  scaleFrequency};
    // Overwrites a position set elsewhere after Start. With the default amplitudes x stays within
    // 5 of startPos and y within 10.
    motion.Apply(*rectTransform, startPos, originalScale, engine::Time::time() + timeOffset);
}
