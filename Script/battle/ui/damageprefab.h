#pragma once
// A floating damage (or heal) number: it starts large, shrinks to its size, drifts up and
// removes itself after its lifetime, all on game time.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/text/Label.h"
#include "platform/ui/RectTransform.h"

class damageprefab : public engine::Behaviour {
public:
    engine::Ref<engine::Label> skillTMP, damageTMP;
    // Units per second upward.
    float floatSpeed = 30;
    float lifetime = 1.5f;
    engine::Ref<engine::RectTransform> rectTransform;
    float timer = 0;

    void setData(const std::string& skillname, const std::string& damage);

protected:
    void Start() override;
    void Update() override;
};
