#pragma once
// Per-character shaking or waving of the dialogue text. Requires a Label on its own object; the
// offsets are added to the label's fresh per-frame copy of its character quads, so they never
// build up and stopping needs nothing more than dropping them.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {
class Label;
}

class TMPTextAnimator : public engine::Behaviour {
public:
    enum class TextEffect { None = 0, Shake = 1, Wave = 2 };

    TMPTextAnimator();
    ~TMPTextAnimator() override;

    TextEffect currentEffect = TextEffect::None;
    // Largest shake offset, in pixels.
    float shakeAmount = 2;
    // Time factor of the shake noise.
    float shakeSpeed = 25;
    // Wave height, in pixels.
    float waveAmplitude = 5;
    // Phase step from one character to the next.
    float waveFrequency = 0.5f;
    // Time factor of the wave.
    float waveSpeed = 3;

    // A positive duration stops the effect after that many seconds; otherwise it runs until stopped.
    void PlayShake(float duration);
    void PlayWave(float duration);
    void StopEffect();
    // The offset of character charIndex at the current game time.
    engine::Vector3 CalculateOffset(int charIndex) const;

    bool isAnimatingNow() const { return isAnimating; }
    engine::Label* label() const { return textComponent.get(); }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Play(TextEffect effect, float duration);
    // Hooks the offsets into the label's per-frame quads (only while an effect plays, so an idle
    // label keeps reusing last frame's vertices).
    void AttachModifier();
    void DetachModifier();
    void FindLabel();

    engine::Ref<engine::Label> textComponent;
    bool isAnimating = false;
    // The label's modifier id, 0 when none is attached. The modifier runs in the frame's draw,
    // after every update, on the label's fresh copy of its laid-out characters.
    int modifierId_ = 0;
};
