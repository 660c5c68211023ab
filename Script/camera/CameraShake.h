#pragma once
// Shakes its own object (the battle camera) around the local position it had when the component
// was created. A new shake replaces the running one; the timer runs on game time, the jitter
// goes on while a hit-freeze holds the time scale at 0.
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"
#include "platform/routine/Routine.h"

class CameraShake : public engine::Behaviour {
public:
    // The last one created.
    static CameraShake* Instance;
    engine::Vector3 originalPosition;

    void Shake(float duration, float magnitude);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine ShakeRoutine(float duration, float magnitude);
};
