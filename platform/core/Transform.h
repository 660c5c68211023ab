#pragma once
// Position, rotation and scale relative to the parent, and the parent/child hierarchy with
// sibling order. Children pending destruction are left out of child enumeration.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class Transform : public Component {
public:
    Transform() = default;

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 value) {
        localPosition_ = value;
        Changed();
    }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion value) {
        localRotation_ = value;
        Changed();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 value) {
        localScale_ = value;
        Changed();
    }

    Vector3 position() const;
    void setPosition(Vector3 world);
    Quaternion rotation() const;
    void setRotation(Quaternion world);
    Vector3 lossyScale() const;

    // Local point to world and back (scale, then rotation, then translation, up the chain).
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const { return parent_; }
    GameObject* parentObject() const;
    // Keeps the world position, rotation and scale unless `worldPositionStays` is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // Live children only (those pending destruction are skipped).
    int childCount() const;
    Transform* GetChild(int index) const;
    // A direct child by name; "a/b" walks down a path.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Every child, live or dying, in sibling order.
    const std::vector<Transform*>& rawChildren() const { return children_; }
    bool IsChildOf(const Transform* ancestor) const;

protected:
    // Called whenever a local value or the parent changes; a RectTransform uses it to relayout.
    virtual void Changed() {}
    // Called on the parent when its list of children changes.
    virtual void ChildrenChanged() {}

private:
    friend class Engine;
    void Detach();

    Vector3 localPosition_;
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
