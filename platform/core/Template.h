#pragma once
// An object template (prefab): a factory that builds an object tree under a parent. Scene
// builders make them, capturing the scene objects their copies must reference.
#include <functional>

namespace engine {

class GameObject;
class Transform;

class Template {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;
    Template() = default;
    explicit Template(Builder build) : build_(std::move(build)) {}

    // Builds a copy under `parent`; its Awake calls run once the whole copy exists.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    bool valid() const { return static_cast<bool>(build_); }

private:
    Builder build_;
};

}  // namespace engine
