#pragma once
// Shows one of the backpack's panels at a time, for the panel tabs.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class backpack_switchpanel : public engine::Behaviour {
public:
    // Set to 0 each time the switcher is enabled.
    int curbagid = 0;
    std::vector<engine::Ref<engine::GameObject>> backpack_panel;

    // An index outside the panel list is refused with a warning and changes nothing.
    void openPanel(int id);

protected:
    void OnEnable() override { curbagid = 0; }
};
