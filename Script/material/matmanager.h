#pragma once
// The enemy picture's two looks: its normal material and the one it wears while hurt.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"

class matmanager : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> normal, gethurt;
};
