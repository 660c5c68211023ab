#pragma once
// The enemy's speech bubble: types a line character by character on game time and hides after
// a pause. Typing steps by whole characters, so a character outside the basic plane (two
// UTF-16 units) appears in one piece and takes the time of its two units.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineHandle.h"
#include "platform/text/Label.h"

class enemy_dialogue : public engine::Behaviour {
public:
    // Not read by any operation.
    std::vector<std::string> dialoguecontent;
    int current_dialoguecontentID = 0;
    std::string current_dialoguecontent;
    engine::Ref<engine::GameObject> dialoguebox;
    engine::Ref<engine::Label> dialogueText;
    // Seconds per UTF-16 unit.
    float typeSpeed = 0.05f;

    // Shows the bubble and types the line; waits 0.5 s after the last character.
    engine::Routine TypeText(std::string fullText);
    engine::Routine closeDialogue(float time);
    void StartTyping(const std::string& fullText);
    void ShowFullText(const std::string& fullText);

private:
    engine::RoutineHandle typing_;
};
