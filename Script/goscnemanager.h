#pragma once
// The title menu's hooks, bound to its buttons: change scene, start a new game, quit.
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"

class playerdata_;

class goscnemanager : public engine::Behaviour {
public:
    // Loads the scene at this build index in the background.
    void goSc(int buildIndex);
    // The new-game reset: the player record back to its starting values, the flags cleared (so
    // the next story start seeds them) and any pending load state dropped. Loads no scene.
    void resetdata();
    void quitgame();

private:
    // Named writes of the reset; an unknown name warns and writes nothing.
    static void SetFloat(playerdata_& record, std::string_view field, float value);
    static void SetString(playerdata_& record, std::string_view field, const std::string& value);
    // An unknown name, or a field that is no list, is skipped silently.
    static void ClearList(playerdata_& record, std::string_view field);
};
