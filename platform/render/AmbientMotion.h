#pragma once
// Base of idle motion components (a drifting background, a swaying row): while one is enabled,
// everything its object and the object's children draw is marked ambient in the draw list, so
// the host may show that motion at a low frame rate of its own instead of every frame. Input,
// typing and animations the player waits for are not ambient and keep the full rate.
#include "platform/core/Behaviour.h"

namespace engine {

class GameObject;

class AmbientMotion : public Behaviour {
public:
    // True when `object` or one of its parents carries an enabled ambient motion.
    static bool Under(const GameObject* object);
    // True when `object` itself carries one.
    static bool On(const GameObject* object);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
