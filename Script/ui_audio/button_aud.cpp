/*
 * Looks the audio hub up once at start and plays the chosen ids through it; without a hub the
 * button adds no sound.
 */
#include "Script/ui_audio/button_aud.h"

#include "Script/audiomanager.h"
#include "platform/core/Find.h"

using namespace engine;

void button_aud::Start() { am = FindObjectOfType<audiomanager>(); }

void button_aud::OnPointerEnter(PointerEventData& /*eventData*/) {
    if (playOnHover && am) am->play_sfx(hoverSfxId);
}

void button_aud::OnPointerDown(PointerEventData& /*eventData*/) {
    if (playOnClick && am) am->play_sfx(clickSfxId);
}
