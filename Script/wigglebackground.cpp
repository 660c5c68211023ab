/*
 * Works out a target pose from the clock each frame, relative to the pose saved at start, and
 * moves the object part of the way to it.
 */
#include "Script/wigglebackground.h"

#include <cmath>

#include "platform/app/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

void wigglebackground::Start() {
    startPosition = transform()->position();
    startRotation = transform()->rotation();
}

void wigglebackground::Update() {
    const float t = engine::Time::time();
    // The share of the gap closed this frame: a deltaTime of 0.02 closes 2%, and the cap at 1
    // keeps a long frame from overshooting the target.
    const float k = engine::Mathf::Clamp01(engine::Time::deltaTime());
    const engine::Vector3 target = startPosition + engine::Vector3{moveAmount * std::sin(t * moveSpeed),
                                                                   moveAmount * std::cos(t * moveSpeed), 0};
    const engine::Vector3 now = transform()->position();
    transform()->setPosition(now + (target - now) * k);
    const engine::Quaternion tilt =
        startRotation * engine::Quaternion::Euler(rotateAmount * std::sin(t * rotateSpeed),
                                                  rotateAmount * std::cos(t * rotateSpeed), 0);
    transform()->setRotation(engine::Quaternion::Slerp(transform()->rotation(), tilt, k));
}
