/*
 * Builds objects and ties them to their transform and components. Create and CreateWith both end
 * in CreateRaw, where the engine takes ownership before the transform is stored as the first
 * component. An object holds no parent pointer, so parent lookups go through the transform chain.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateRaw(std::move(name), std::make_unique<Transform>(), parent);
}

GameObject* GameObject::CreateRaw(std::string name, std::unique_ptr<Transform> transform, Transform* parent) {
    Engine& engine = Engine::current();
    GameObject* go = engine.Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
    transform->gameObject_ = go;
    go->transform_ = transform.get();
    go->components_.push_back(std::move(transform));
    // Needs both links above, since SetParent refreshes the active state through the transform's
    // gameObject(). Passing false keeps the local values as built.
    if (parent) go->transform_->SetParent(parent, false);
    return go;
}

GameObject* GameObject::parent() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    Engine::current().RefreshActive(this);
}

bool GameObject::IsKept() const {
    const GameObject* root = this;
    while (root->parent()) root = root->parent();
    return root->kept_;
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    Engine::current().ComponentAttached(c);
    return c;
}

void GameObject::CollectChildren(std::vector<GameObject*>& out, bool includeInactive) const {
    for (Transform* child : transform_->rawChildren()) {
        GameObject* go = child->gameObject();
        // The child's own flag is enough: the callers have already turned back at an inactive
        // parent.
        if (go->IsDestroying() || (!includeInactive && !go->activeSelf())) continue;
        out.push_back(go);
    }
}

}  // namespace engine
