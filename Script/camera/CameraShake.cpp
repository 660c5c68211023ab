/*
 * Sets each frame's position as a fresh random offset from the stored rest position, then writes
 * the rest position back when the time is up.
 */
#include "Script/camera/CameraShake.h"

#include "platform/app/Random.h"
#include "platform/app/Time.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/routine/Waits.h"

CameraShake* CameraShake::Instance = nullptr;

void CameraShake::Awake() {
    Instance = this;
    originalPosition = transform()->localPosition();
}

void CameraShake::OnDestroy() {
    // A newer instance may already have taken the pointer, and the end of an older one must not
    // clear it.
    if (Instance == this) Instance = nullptr;
}

void CameraShake::Shake(float duration, float magnitude) {
    // The stopped routine skips its final reset, but the new one also works from originalPosition,
    // so offsets do not add up.
    StopAllRoutines();
    StartRoutine(ShakeRoutine(duration, magnitude));
}

engine::Routine CameraShake::ShakeRoutine(float duration, float magnitude) {
    // A duration of 0 or less skips the loop and just puts the object back.
    for (float elapsed = 0; elapsed < duration; elapsed += engine::Time::deltaTime()) {
        const float x = engine::CosmeticRandom::Range(-1.0f, 1.0f) * magnitude;
        const float y = engine::CosmeticRandom::Range(-1.0f, 1.0f) * magnitude;
        transform()->setLocalPosition(originalPosition + engine::Vector3{x, y, 0});
        co_await engine::NextFrame{};
    }
    transform()->setLocalPosition(originalPosition);
}
