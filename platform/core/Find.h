#pragma once
// Scene-wide helpers for game code: find by type, destroy, keep across loads.
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

// First component of type T on an active object (inactive ones too on request), in creation order.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::current().FindObjectOfType<T>(includeInactive);
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::current().FindObjectsOfType<T>(includeInactive);
}

// Deferred to the end of the frame (its routines stop at once); calling it again changes nothing.
inline void Destroy(Object* target) { Engine::current().Destroy(target); }

// Keeps the object's root across scene loads.
inline void DontDestroyOnLoad(GameObject* object) { Engine::current().DontDestroyOnLoad(object); }

}  // namespace engine
