#pragma once
// One setup call action of the exploration screen: objects hidden, then objects shown, when a
// story line's {setup_<n>} request is applied.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

struct Setup_UI {
    std::vector<engine::Ref<engine::GameObject>> closebutton;
    std::vector<engine::Ref<engine::GameObject>> openbutton;
};
