/*
 * Passes two moments of the animation on: the swap goes to the story with the stored action text,
 * and the end hides this object.
 */
#include "Script/swipe_function.h"

#include "Script/DialogueSystem/dialogue_system.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"

using namespace engine;

// The animation reaches both by name.
swipe_function::swipe_function() {
    // The animation must match these strings, not the C++ names.
    RegisterMethod("changeThing", [this] { changeThing(); });
    RegisterMethod("closeME", [this] { closeME(); });
}

void swipe_function::changeThing() {
    if (dialogue_system* story = FindObjectOfType<dialogue_system>()) story->swipe_ChangeScene(action_);
}

void swipe_function::closeME() { gameObject()->SetActive(false); }
