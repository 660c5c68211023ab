/*
 * Mirrors pointer enter and exit into the story engine's mouseonUI flag; if Start found no engine,
 * both handlers do nothing.
 */
#include "Script/mouseonUIdetector.h"

#include "Script/DialogueSystem/dialogue_system.h"
#include "platform/core/Find.h"

void mouseonUIdetector::Start() { ds = engine::FindObjectOfType<dialogue_system>(); }

void mouseonUIdetector::OnPointerEnter(engine::PointerEventData& /*eventData*/) {
    if (ds) ds->mouseonUI = true;
}

void mouseonUIdetector::OnPointerExit(engine::PointerEventData& /*eventData*/) {
    if (ds) ds->mouseonUI = false;
}
