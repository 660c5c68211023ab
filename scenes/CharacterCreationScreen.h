#pragma once
// The character creation screen of the title scene, on the New game road before the prologue:
// the five rolled values with a re-roll, the talent buttons from the talent list file, a
// talent's description with its choose / remove button, and the buttons onward and back.
#include <functional>

#include "platform/core/GameObject.h"

class CharacterCreationScreen {
public:
    static constexpr int kSortingOrder = 5;
    static constexpr const char* kTalentList = "playerCreate/talent_list.csv";
    // Roll points in tenths (the base of 35 included) and extra points, as set on the screen.
    static constexpr int kTotal = 75;
    static constexpr int kExtra = 10;
    // Builds the screen hidden; `startGame` runs when the player sets out.
    static engine::GameObject* Build(std::function<void()> startGame);
};
