/*
 * Runs the stored builder between holding and releasing wakes and returns its root, or logs an
 * error and returns null when there is none.
 */
#include "platform/core/Template.h"

#include "platform/app/Log.h"
#include "platform/core/Engine.h"

namespace engine {

GameObject* Template::Instantiate(Transform* parent) const {
    if (!build_) {
        Log::Error("[Engine] instantiate of an empty template");
        return nullptr;
    }
    Engine& engine = Engine::current();
    engine.HoldWakes();
    GameObject* root = build_(parent);
    engine.ReleaseWakes();
    return root;
}

}  // namespace engine
