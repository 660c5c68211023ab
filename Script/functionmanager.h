#pragma once
// Menu controls: back to the title scene, and debug hooks into the scene's story engine.
#include "platform/core/Behaviour.h"

class functionmanager : public engine::Behaviour {
public:
    // Loads the title scene (build index 0) in the background.
    void restartScene();
    void goChapter(int chapter);
    // Reparse the story engine's scripts; run in this order they rebuild its tables.
    void Resetdata_0();
    void Resetdata_1();
    void setData();
};
