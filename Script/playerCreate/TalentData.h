#pragma once
// One talent of the character creation screen's talent list: id, name, description, and the
// button made for it.
#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

struct TalentData {
    std::string id;
    std::string name;
    std::string description;
    engine::Ref<engine::Button> button;
};
