#pragma once
// Closes its own object; a close control of the scene calls it.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

class uiclosemyself : public engine::Behaviour {
public:
    void closemyself() { gameObject()->SetActive(false); }
};
