/*
 * Swings a die around its resting place and swaps its symbol each frame until setroll(false, ...)
 * writes the face. Start takes the scale and a time offset, and a routine takes the position a
 * frame later; Update does nothing until placed_ says that is done. setroll fetches the animator
 * itself, so it does not depend on Start for it.
 */
#include "Script/battle/ui/rollingdice.h"

#include "Script/SettingPanel.h"
#include "Script/audiomanager.h"
#include "Script/objeffect/FloatWiggle.h"
#include "platform/app/Random.h"
#include "platform/app/Time.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/routine/Waits.h"

const std::array<std::string, 4>& rollingdice::randomtext() const {
    return SettingPanel::IsTraditional() ? randomtext_tc : randomtext_cn;
}

const std::string& rollingdice::RandomSymbol() const {
    // The upper bound is left out, so the index runs from 0 to 3, matching the four symbols.
    return randomtext()[static_cast<size_t>(engine::CosmeticRandom::Range(0, 4))];
}

void rollingdice::Start() {
    if (!anim) anim = gameObject()->GetComponent<engine::Animator>();
    rectTransform = rt = engine::RectTransform::Of(transform());
    if (dicetextUGUI) dicetextUGUI->setText(RandomSymbol());
    originalScale = transform()->localScale();
    timeOffset = engine::CosmeticRandom::Range(-10.0f, 10.0f);
    StartRoutine(TakeStartPosition());
}

engine::Routine rollingdice::TakeStartPosition() {
    co_await engine::NextFrame{};
    if (rectTransform) {
        const engine::Vector2 p = rectTransform->anchoredPosition();
        startPos = {p.x, p.y, 0};
    }
    placed_ = true;
}

void rollingdice::Update() {
    // Moving before placed_ is set would swing the die around a zero startPos instead of the place
    // its layout gave it.
    if (!roll || !placed_ || !rectTransform) return;
    const FloatWiggle motion{floatAmplitude,    floatFrequency,    wiggleAmplitude, wiggleFrequency,
                             rotationAmplitude, rotationFrequency, scaleAmplitude,  scaleFrequency};
    // Passes the resting position and scale rather than the current ones, so one frame's offset is
    // not the base of the next.
    motion.Apply(*rectTransform, startPos, originalScale, engine::Time::time() + timeOffset);
    if (dicetextUGUI) dicetextUGUI->setText(RandomSymbol());
}

void rollingdice::setroll(bool r_state, const std::string& dicetext) {
    roll = r_state;
    if (!anim) anim = gameObject()->GetComponent<engine::Animator>();
    if (roll) {
        // An animator without this state is left alone; the motion and flashing in Update do not
        // need it.
        if (anim && anim->HasState("dice_rolling")) anim->Play("dice_rolling");
        return;
    }
    if (anim && anim->HasState("dice_stopanimation")) anim->Play("dice_stopanimation");
    if (dicetextUGUI) dicetextUGUI->setText(dicetext);
    if (sfx_id < 0) return;
    auto* hub = engine::FindObjectOfType<audiomanager>();
    if (!hub || !hub->sfx_manager) return;
    hub->sfx_manager->set_pitch(engine::CosmeticRandom::Range(0.5f, 1.5f));
    hub->play_sfx(sfx_id);
    // The source belongs to the audio manager, so a random pitch left on it would carry over to
    // later effects played through it.
    hub->sfx_manager->set_pitch(1);
}
