#pragma once
// An object of a scene: a name, an active flag, a transform and components. Objects are owned
// by the engine and reached by pointer for the length of a call, or by Ref<T> across frames.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace engine {

class Component;
class Transform;
class Engine;

class GameObject final : public Object {
public:
    // A new active object with a plain Transform, under `parent` when given.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // The same with a transform of the given kind (a RectTransform for interface elements).
    template <class TransformT>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    Transform* transform() const { return transform_; }
    // The object of the parent transform, or null for a root.
    GameObject* parent() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    // True for an object kept across scene loads (or under such a root).
    bool IsKept() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    explicit GameObject(std::string name) : name_(std::move(name)) {}
    static GameObject* CreateRaw(std::string name, std::unique_ptr<Transform> transform, Transform* parent);
    Component* Attach(std::unique_ptr<Component> component);
    void CollectChildren(std::vector<GameObject*>& out, bool includeInactive) const;

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool kept_ = false;
    bool removed_ = false;  // destroyed this frame, deleted once the frame's destroys are done
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "platform/core/Transform.h"

namespace engine {

template <class TransformT>
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TransformT>, "CreateWith takes a kind of Transform");
    return CreateRaw(std::move(name), std::make_unique<TransformT>(), parent);
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(!std::is_base_of_v<Transform, T>, "an object has one transform: use CreateWith<T>");
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->IsDestroying()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (c->IsDestroying()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    std::vector<GameObject*> children;
    CollectChildren(children, includeInactive);
    for (GameObject* child : children) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    std::vector<GameObject*> children;
    CollectChildren(children, includeInactive);
    for (GameObject* child : children) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->parent()) {
        if (T* found = go->GetComponent<T>()) return found;
    }
    return nullptr;
}

// Shows or hides an object held by a reference that may be empty or point at a destroyed one
// (a scene builder may leave a field unset).
inline void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace engine
