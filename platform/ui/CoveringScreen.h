#pragma once
// A screen that hides another whole while it shows (an opaque full-window backdrop over a menu):
// the covered one is switched off, so none of it is drawn or animated beneath, and back on when
// this one closes.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

class CoveringScreen : public Behaviour {
public:
    Ref<GameObject> covered;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
