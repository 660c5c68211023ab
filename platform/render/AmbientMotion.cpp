/*
 * Keeps a count of enabled ambient motions per object instance id, shared by the whole program:
 * OnEnable raises it, OnDisable lowers it, and Under and On look the id up.
 */
#include "platform/render/AmbientMotion.h"

#include <unordered_map>

#include "platform/core/GameObject.h"

namespace engine {

namespace {
// Instance id of each object in motion, with the number of enabled motions on it.
std::unordered_map<int, int>& Moving() {
    static std::unordered_map<int, int> moving;
    return moving;
}
}  // namespace

bool AmbientMotion::Under(const GameObject* object) {
    const auto& moving = Moving();
    if (moving.empty()) return false;
    for (const GameObject* go = object; go; go = go->parent()) {
        if (moving.count(go->GetInstanceID())) return true;
    }
    return false;
}

bool AmbientMotion::On(const GameObject* object) {
    return !Moving().empty() && Moving().count(object->GetInstanceID()) > 0;
}

void AmbientMotion::OnEnable() { ++Moving()[gameObject()->GetInstanceID()]; }

void AmbientMotion::OnDisable() {
    auto& moving = Moving();
    auto it = moving.find(gameObject()->GetInstanceID());
    // The entry goes at zero because the queries test for the id's presence, not its count; an
    // object with two motions stays ambient until both are disabled.
    if (it != moving.end() && --it->second <= 0) moving.erase(it);
}

}  // namespace engine
