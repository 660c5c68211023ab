/*
 * Converts between local and world space and edits the parent/child tree. Only local values are
 * stored, and world values are worked out on each call by walking up parent_, so moving a parent
 * carries its descendants along. A child's parent_ and the parent's children_ must agree, which is
 * why SetParent changes both sides before it sends any notice.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

namespace {
// A zero scale cannot be undone, so that axis gives 0 instead of infinity or NaN.
float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }
}  // namespace

Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 scaled{p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
    // With scale 2, no rotation and position 10 on x, a local x of 3 becomes 6, then 16 in the
    // parent's space.
    Vector3 inParent = localPosition_ + localRotation_ * scaled;
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes the outermost parent first, then this transform's own steps in reverse: with scale 2
    // and position 10 on x, 16 goes back to 6, then 3.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 p = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    return {SafeDivide(p.x, localScale_.x), SafeDivide(p.y, localScale_.y), SafeDivide(p.z, localScale_.z)};
}

Vector3 Transform::position() const {
    // localPosition_ is already in the parent's space, so this transform's own rotation and scale
    // play no part.
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 world) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quaternion world) {
    // World rotation is parent * local, so the parent's inverse must stand on the left; quaternion
    // products do not commute.
    setLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world);
}

// Multiplies axis by axis and ignores rotation, so under a rotated, unevenly scaled parent the
// result is only approximate.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) {
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    }
    return s;
}

GameObject* Transform::parentObject() const { return parent_ ? parent_->gameObject() : nullptr; }

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf counts the transform itself, so this also refuses to make it its own parent.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("[Engine] cannot put {0} under its own descendant", name());
        return;
    }
    // Read before Detach, while the old parent chain still applies.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    Transform* old = parent_;
    Detach();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        // The fields are written directly, not through the setters, so Changed runs once, after
        // all three are set.
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * worldRot : worldRot;
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        localScale_ = {SafeDivide(worldScale.x, ps.x), SafeDivide(worldScale.y, ps.y),
                       SafeDivide(worldScale.z, ps.z)};
    }
    if (old) old->ChildrenChanged();
    if (parent_) parent_->ChildrenChanged();
    Changed();
    Engine::current().RefreshActive(gameObject());
}

void Transform::Detach() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

int Transform::childCount() const {
    return static_cast<int>(std::count_if(children_.begin(), children_.end(), [](const Transform* c) {
        return !c->gameObject()->IsDestroying();
    }));
}

// The index counts live children only: with a dying child followed by A and B, index 1 gives B. An
// index out of range gives null.
Transform* Transform::GetChild(int index) const {
    for (Transform* c : children_) {
        if (c->gameObject()->IsDestroying()) continue;
        if (index-- == 0) return c;
    }
    return nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject()->IsDestroying() || c->name() != head) continue;
        if (slash == std::string_view::npos) return c;
        // Siblings may share a name, so a dead end below one match moves on to the next.
        if (Transform* found = c->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Counts dying siblings too, so the result can differ from the index GetChild takes.
int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& list = parent_->children_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    // Clamped after the removal, when size() is the last valid slot: among 3 siblings, index 5
    // becomes 2.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    parent_->ChildrenChanged();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

}  // namespace engine
