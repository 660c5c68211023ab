#pragma once
// Closes its own object at the end of a closing animation (an animation event calls it).
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/text/Label.h"

class close_animself : public engine::Behaviour {
public:
    engine::Ref<engine::Label> title_, description_;  // not used

    void closethisanim() { gameObject()->SetActive(false); }

protected:
    void Awake() override {
        RegisterMethod("closethisanim", [this] { closethisanim(); });
    }
};
