/*
 * Ties the story's advance block to the settings panel. The blocking flag records whether this
 * opener holds a block, so repeated calls neither stack blocks nor release one twice.
 */
#include "Script/mobile/DialogueSettingsOpener.h"

#include "Script/DialogueSystem/dialogue_system.h"
#include "platform/core/Find.h"

dialogue_system* DialogueSettingsOpener::Story() {
    if (!dialogueSystem) dialogueSystem = engine::FindObjectOfType<dialogue_system>();
    return dialogueSystem.get();
}

void DialogueSettingsOpener::Open() {
    if (settingsPanel) settingsPanel->SetActive(true);
    if (blocking) return;
    if (dialogue_system* story = Story()) {
        story->BlockDialogueAdvance();
        blocking = true;
    }
}

void DialogueSettingsOpener::Close() {
    if (settingsPanel) settingsPanel->SetActive(false);
    if (blocking) {
        if (dialogue_system* story = Story()) story->AllowDialogueAdvance();
    }
    blocking = false;
}

// Gives the block back if the opener is disabled before Close, using only the cached reference and
// leaving the panel as it is.
void DialogueSettingsOpener::OnDisable() {
    if (!blocking) return;
    if (dialogueSystem) dialogueSystem->AllowDialogueAdvance();
    blocking = false;
}
