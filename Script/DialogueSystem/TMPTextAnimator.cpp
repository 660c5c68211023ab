/*
 * Moves the characters of a label while a shake or wave effect plays. Play records the effect and
 * hooks a modifier into the label, which calls back with its character quads; the modifier asks
 * CalculateOffset for each visible character's displacement. StopEffect, called directly or by the
 * timer Play sets, clears the state and unhooks. LateUpdate hooks in later when the label was not
 * there at the start.
 */
#include "Script/DialogueSystem/TMPTextAnimator.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Time.h"
#include "platform/math/Mathf.h"
#include "platform/text/Label.h"

using namespace engine;

TMPTextAnimator::TMPTextAnimator() {
    // Play schedules the stop through Invoke under this name, so the two strings must agree.
    RegisterMethod("StopEffect", [this] { StopEffect(); });
}

TMPTextAnimator::~TMPTextAnimator() = default;

void TMPTextAnimator::Awake() { FindLabel(); }

void TMPTextAnimator::FindLabel() {
    if (!textComponent && gameObject()) textComponent = GetComponent<Label>();
}

// The modifier captures this object, so it must not stay in the label after the object is gone.
void TMPTextAnimator::OnDestroy() { DetachModifier(); }

void TMPTextAnimator::PlayShake(float duration) { Play(TextEffect::Shake, duration); }

void TMPTextAnimator::PlayWave(float duration) { Play(TextEffect::Wave, duration); }

// Switching from shake to wave keeps the attached modifier, because it reads currentEffect each
// time it runs.
void TMPTextAnimator::Play(TextEffect effect, float duration) {
    currentEffect = effect;
    isAnimating = true;
    FindLabel();
    AttachModifier();
    // The last call's timer wins; an earlier one would otherwise cut the new effect short.
    CancelInvoke("StopEffect");
    if (duration > 0) Invoke("StopEffect", duration);
}

void TMPTextAnimator::StopEffect() {
    currentEffect = TextEffect::None;
    isAnimating = false;
    // Dropping the modifier lets the label draw its untouched layout again.
    DetachModifier();
}

void TMPTextAnimator::LateUpdate() {
    // A label that was missing (or gone) when the effect started is picked up here.
    if (modifierId_ != 0 && !textComponent) modifierId_ = 0;
    // Nothing to do when idle or already hooked in; otherwise the search is repeated each frame
    // until a label turns up.
    if (!isAnimating || modifierId_ != 0) return;
    FindLabel();
    AttachModifier();
}

// Depends only on the time, the index and the settings. With the default frequency 0.5, character
// 4 runs 2 radians ahead of character 0 in the wave.
Vector3 TMPTextAnimator::CalculateOffset(int charIndex) const {
    float t = Time::time();
    float i = static_cast<float>(charIndex);
    switch (currentEffect) {
        case TextEffect::Wave:
            return {0, waveAmplitude * std::sin(t * waveSpeed + waveFrequency * i), 0};
        case TextEffect::Shake:
            // Noise centred on 0.5 is shifted to zero and scaled to shakeAmount either way: with
            // the default 2, a noise value of 0.75 gives 1 pixel. The index factors and the
            // swapped arguments make neighbours, and the two axes, sample different places.
            return {shakeAmount * 2 * (Mathf::PerlinNoise(13.7f * i + t * shakeSpeed, 0) - 0.5f),
                    shakeAmount * 2 * (Mathf::PerlinNoise(0, 27.3f * i + t * shakeSpeed) - 0.5f), 0};
        case TextEffect::None:
            break;
    }
    return {0, 0, 0};
}

void TMPTextAnimator::AttachModifier() {
    Label* label = textComponent.get();
    if (!label || modifierId_ != 0) return;
    modifierId_ = label->AddVertexModifier([this](Label& l, std::vector<CharQuad>& quads) {
        if (!isAnimating || currentEffect == TextEffect::None) return;
        size_t count = quads.size();
        // A limit of zero or more leaves characters not yet revealed alone; a negative one means
        // no limit.
        if (l.maxVisibleCharacters >= 0) count = std::min(count, static_cast<size_t>(l.maxVisibleCharacters));
        for (size_t i = 0; i < count; ++i) {
            CharQuad& q = quads[i];
            if (!q.visible) continue;
            Vector3 offset = CalculateOffset(static_cast<int>(i));
            // The same offset on each corner moves the character without distorting it.
            for (Vector2& corner : q.corners) {
                corner.x += offset.x;
                corner.y += offset.y;
            }
        }
    });
}

void TMPTextAnimator::DetachModifier() {
    if (modifierId_ == 0) return;
    if (Label* label = textComponent.get()) label->RemoveVertexModifier(modifierId_);
    // Cleared even when the label is already gone, so that a later attach is not refused.
    modifierId_ = 0;
}
