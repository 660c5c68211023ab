#pragma once
// One entry of the player record's older flag list (worldflag); the story flags proper live in
// FlagManager.
#include <string>

struct flagdata {
    std::string flagname;
    int flagstate = 0;
};
