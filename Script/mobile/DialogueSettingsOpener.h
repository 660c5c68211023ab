#pragma once
// Opens and closes the settings panel over the story and holds one advance block of the story
// engine while it is open, so taps on the panel never advance the story.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class dialogue_system;

class DialogueSettingsOpener : public engine::Behaviour {
public:
    // References
    engine::Ref<engine::GameObject> settingsPanel;
    // Found by type on first use when unset.
    engine::Ref<dialogue_system> dialogueSystem;

    void Open();
    void Close();

protected:
    void OnDisable() override;

private:
    dialogue_system* Story();
    // This opener holds one block.
    bool blocking = false;
};
