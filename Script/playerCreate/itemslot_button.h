#pragma once
// A picture slot on the character creation screen; it carries its image and nothing else.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

class itemslot_button : public engine::Behaviour {
public:
    engine::Ref<engine::Image> sp;
};
