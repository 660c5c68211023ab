/*
 * Sets the element's position straight onto its circle each frame and eases only the rotation;
 * without a RectTransform neither runs.
 */
#include "Script/wiggleselection.h"

#include <cmath>

#include "platform/app/Time.h"
#include "platform/math/Mathf.h"

void wiggleselection::Start() {
    rectTransform = engine::RectTransform::Of(transform());
    if (rectTransform) initialAnchoredPosition = rectTransform->anchoredPosition();
    initialRotation = transform()->rotation();
}

void wiggleselection::Update() {
    if (!rectTransform) return;
    const float t = engine::Time::time();
    // Measured from the saved position, so offsets do not add up over frames. At t = 0 the offset
    // is (0, moveAmount), so the circle does not begin at the start position.
    rectTransform->setAnchoredPosition(
        initialAnchoredPosition +
        engine::Vector2{moveAmount * std::sin(t * moveSpeed), moveAmount * std::cos(t * moveSpeed)});
    const float k = engine::Mathf::Clamp01(engine::Time::deltaTime());
    const engine::Quaternion tilt =
        initialRotation * engine::Quaternion::Euler(rotateAmount * std::sin(t * rotateSpeed),
                                                    rotateAmount * std::cos(t * rotateSpeed), 0);
    transform()->setRotation(engine::Quaternion::Slerp(transform()->rotation(), tilt, k));
}
