#pragma once
// Lets a background drift on a small circle around its start and rock about x and y, easing
// toward each frame's target so the motion stays soft.
#include "platform/render/AmbientMotion.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class wigglebackground : public engine::AmbientMotion {
public:
    float moveAmount = 0.1f, moveSpeed = 1;
    float rotateAmount = 10, rotateSpeed = 1;
    engine::Vector3 startPosition;
    engine::Quaternion startRotation = engine::Quaternion::identity();

protected:
    void Start() override;
    void Update() override;
};
