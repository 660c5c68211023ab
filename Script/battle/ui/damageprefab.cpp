/*
 * Drives the number's rise, shrinking and removal from its own Update, all by frame time, so it
 * stands still while game time is stopped.
 */
#include "Script/battle/ui/damageprefab.h"

#include "platform/app/Time.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"

void damageprefab::setData(const std::string& skillname, const std::string& damage) {
    if (skillTMP) skillTMP->setText(skillname);
    if (damageTMP) damageTMP->setText(damage);
}

void damageprefab::Start() {
    rectTransform = engine::RectTransform::Of(transform());
    transform()->setLocalScale({1.5f, 1.5f, 1.5f});
}

void damageprefab::Update() {
    const float dt = engine::Time::deltaTime();
    if (rectTransform)
        rectTransform->setAnchoredPosition(rectTransform->anchoredPosition() +
                                           engine::Vector2{0, floatSpeed * dt});
    const engine::Vector3 s = transform()->localScale();
    if (s.x > 1.01f) {
        // Covers a dt * 12 share of the way to scale 1: at dt 0.02 the share is 0.24, so 1.5
        // becomes 1.38. The clamp keeps a frame longer than 1/12 s from overshooting.
        const float k = engine::Mathf::Clamp(dt * 12, 0.0f, 1.0f);
        transform()->setLocalScale(s + (engine::Vector3{1, 1, 1} - s) * k);
    }
    timer += dt;
    if (timer >= lifetime) engine::Destroy(gameObject());
}
