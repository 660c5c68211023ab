#pragma once
// The dialogue scene (build index 1, "dialogueScene"): the story engine with its text box,
// portraits, backgrounds, choices, chapter card, swipe, panels, log, ExDialogue page, fade
// overlay and settings, playing the main chapters from the player record's position.

class DialogueScene {
public:
    static constexpr int kBuildIndex = 1;
    static constexpr const char* kName = "dialogueScene";
    static void Build();
};
