/*
 * Lets one enter and its exit work as a pair around the story's click gate.
 */
#include "Script/smallbutton_.h"

#include "Script/DialogueSystem/dialogue_system.h"
#include "platform/app/Log.h"
#include "platform/core/Find.h"

void smallbutton_::OnPointerEnter(engine::PointerEventData& /*eventData*/) {
    dialogue_system* story = engine::FindObjectOfType<dialogue_system>();
    if (!story) return;
    // Entering while the gate is already shut stores false, so the matching exit leaves it shut.
    closedGate_ = story->cantype;
    story->cantype = false;
    engine::Log::Info("Cursor Entering {0}", name());
}

void smallbutton_::OnPointerExit(engine::PointerEventData& /*eventData*/) {
    if (按鈕離開後不會恢復cantype) return;
    // Cleared before the story lookup, so one enter reopens the gate at most once.
    const bool reopen = closedGate_;
    closedGate_ = false;
    dialogue_system* story = engine::FindObjectOfType<dialogue_system>();
    if (!story) return;
    if (reopen) story->cantype = true;
    engine::Log::Info("Cursor Exiting {0}", name());
}
