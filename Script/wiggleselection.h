#pragma once
// Lets an interface element drift on a circle around where the scene placed it and rock
// gently, easing its rotation like the background drift.
#include "platform/render/AmbientMotion.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"

class wiggleselection : public engine::AmbientMotion {
public:
    float moveAmount = 10, moveSpeed = 1;
    float rotateAmount = 10, rotateSpeed = 1;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Vector2 initialAnchoredPosition;
    engine::Quaternion initialRotation = engine::Quaternion::identity();
    float Xamount = 0, Yamount = 0;  // not used

protected:
    void Start() override;
    void Update() override;
};
