#include "platform/ui/CoveringScreen.h"

namespace engine {

void CoveringScreen::OnEnable() {
    if (GameObject* go = covered.get()) go->SetActive(false);
}

void CoveringScreen::OnDisable() {
    // Not while the scene goes: what it covered goes with it.
    GameObject* go = covered.get();
    if (go && !go->IsDestroying() && !gameObject()->IsDestroying()) go->SetActive(true);
}

}  // namespace engine
