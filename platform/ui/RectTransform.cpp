/*
 * Keeps two descriptions of an element in step: anchors, pivot, size delta and anchored position
 * on one side, the local position and cached size_ on the other. Setters go down through Relayout
 * or ApplyPosition, which write the local position and, when the rect changed, carry on into the
 * children. Changed handles the opposite direction, when the local position or parent was altered
 * from outside, and derives the anchored position again. applying_ and the last seen x and y tell
 * the two directions apart.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IRectTransformListener.h"
#include "platform/ui/RectMask2D.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
}  // namespace

void RectTransform::setAnchorMin(Vector2 value) {
    if (Same(value, anchorMin_)) return;
    anchorMin_ = value;
    Relayout(false);
}

void RectTransform::setAnchorMax(Vector2 value) {
    if (Same(value, anchorMax_)) return;
    anchorMax_ = value;
    Relayout(false);
}

void RectTransform::setPivot(Vector2 value) {
    if (Same(value, pivot_)) return;
    pivot_ = value;
    // The size stays the same, but rect() starts elsewhere relative to the pivot, and the
    // children's anchors are measured from that rect, so they must be placed again.
    Relayout(true);
}

void RectTransform::setSizeDelta(Vector2 value) {
    if (Same(value, sizeDelta_)) return;
    sizeDelta_ = value;
    Relayout(false);
}

void RectTransform::setAnchoredPosition(Vector2 value) {
    anchoredPosition_ = value;
    ApplyPosition();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Mul(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Mul(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::setOffsetMin(Vector2 value) {
    Vector2 max = offsetMax();
    // Holds the upper-right corner still: on one axis, with max 110, pivot 0.5 and a new min of
    // 10, the position becomes 60 and the size delta 100, so offsetMax is still 60 + 50 = 110.
    anchoredPosition_ = value + Mul(max - value, pivot_);
    sizeDelta_ = max - value;
    Relayout(false);
}

void RectTransform::setOffsetMax(Vector2 value) {
    Vector2 min = offsetMin();
    anchoredPosition_ = min + Mul(value - min, pivot_);
    sizeDelta_ = value - min;
    Relayout(false);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect parent;
    Vector2 parentSize = ParentRect(parent) ? parent.size() : Vector2::zero();
    Vector2 delta = sizeDelta_;
    if (axis == Axis::Horizontal) {
        // In a parent 400 wide with anchors at 0.25 and 0.75 the anchors span 200, so a width of
        // 150 needs a delta of -50. Without a parent rect the delta is the size itself.
        delta.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    } else {
        delta.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    }
    setSizeDelta(delta);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = TransformPoint({r.xMin(), r.yMin(), 0});
    corners[1] = TransformPoint({r.xMin(), r.yMax(), 0});
    corners[2] = TransformPoint({r.xMax(), r.yMax(), 0});
    corners[3] = TransformPoint({r.xMax(), r.yMin(), 0});
}

// Works for rotated and scaled rects because the point is taken back into local space, using x and
// y alone. A determinant near zero means the axes have collapsed on screen; the negated comparison
// also turns away NaN.
bool RectTransform::ContainsScreenPoint(const RectTransform& rt, Vector2 screenPoint) {
    // Local (x, y) maps to o + x*ex + y*ey on screen; solve for the point's local coordinates.
    Vector3 o = rt.TransformPoint({0, 0, 0});
    Vector3 ex = rt.TransformPoint({1, 0, 0}) - o;
    Vector3 ey = rt.TransformPoint({0, 1, 0}) - o;
    float det = ex.x * ey.y - ex.y * ey.x;
    if (!(std::fabs(det) > 1e-12f)) return false;
    float px = screenPoint.x - o.x, py = screenPoint.y - o.y;
    Vector2 local{(px * ey.y - py * ey.x) / det, (ex.x * py - ex.y * px) / det};
    return rt.rect().Contains(local);
}

Canvas* RectTransform::canvas() const {
    for (const GameObject* go = gameObject(); go; go = go->parent()) {
        if (Canvas* c = go->GetComponent<Canvas>()) return c;
    }
    return nullptr;
}

const RectTransform::Parts& RectTransform::parts() const {
    const auto& list = gameObject()->components();
    // The component count stands in for a change check. A removal followed by an addition can
    // leave the count equal, which is why destructors call ForgetParts: its marker matches no real
    // count.
    if (partsCount_ == list.size()) return parts_;
    parts_ = Parts();
    for (const auto& c : list) {
        Component* p = c.get();
        // The first component of a kind in list order wins.
        if (!parts_.graphic) parts_.graphic = dynamic_cast<Graphic*>(p);
        if (!parts_.group) parts_.group = dynamic_cast<CanvasGroup*>(p);
        if (!parts_.mask) parts_.mask = dynamic_cast<RectMask2D*>(p);
        if (!parts_.canvas) parts_.canvas = dynamic_cast<Canvas*>(p);
    }
    partsCount_ = list.size();
    return parts_;
}

bool RectTransform::ParentRect(Rect& out) const {
    auto* p = RectTransform::Of(parent());
    if (!p) return false;
    out = p->rect();
    return true;
}

// For a parent 200 wide with a centred pivot, x runs from -100 to 100; anchors at 0 and 1 with
// pivot 0.5 give a reference of 0.
Vector2 RectTransform::ReferencePoint(const Rect& parent) const {
    Vector2 min = parent.position() + Mul(anchorMin_, parent.size());
    Vector2 max = parent.position() + Mul(anchorMax_, parent.size());
    return min + Mul(max - min, pivot_);
}

void RectTransform::Relayout(bool rectMoved) {
    Rect parent;
    bool hasParent = ParentRect(parent);
    // Anchors at 0 and 1 in a parent 400 wide with a delta of -20 make a width of 380.
    Vector2 size = hasParent ? Mul(parent.size(), anchorMax_ - anchorMin_) + sizeDelta_ : sizeDelta_;
    bool resized = !Same(size, size_);
    size_ = size;
    ApplyPosition();
    // size_ is already stored here, because the children read it through rect(). Listeners are
    // told last, when the children have their new sizes. The walk down ends at elements whose size
    // did not change.
    if (resized || rectMoved) RelayoutChildren();
    if (resized) NotifyDimensions();
}

void RectTransform::RelayoutChildren() {
    for (Transform* child : rawChildren()) {
        if (auto* rt = RectTransform::Of(child)) rt->Relayout(false);
    }
}

void RectTransform::ApplyPosition() {
    Rect parent;
    Vector2 reference = ParentRect(parent) ? ReferencePoint(parent) : Vector2::zero();
    SetLocalXY(reference + anchoredPosition_);
}

void RectTransform::DeriveAnchoredPosition() {
    Rect parent;
    Vector2 reference = ParentRect(parent) ? ReferencePoint(parent) : Vector2::zero();
    anchoredPosition_ = localPosition().xy() - reference;
}

void RectTransform::SetLocalXY(Vector2 xy) {
    Vector3 p = localPosition();
    // Recorded even when nothing needs writing, so that a later Changed() does not take this
    // position for an outside move.
    lastX_ = xy.x;
    lastY_ = xy.y;
    if (p.x == xy.x && p.y == xy.y) return;
    // Makes Changed() return early during this write; otherwise it would treat it as an outside
    // move and derive the anchored position from it.
    applying_ = true;
    setLocalPosition({xy.x, xy.y, p.z});
    applying_ = false;
}

void RectTransform::Changed() {
    if (applying_) return;
    Vector3 p = localPosition();
    bool moved = p.x != lastX_ || p.y != lastY_;
    lastX_ = p.x;
    lastY_ = p.y;
    // Under the same parent only an x or y move matters; a change of rotation, scale or z leaves
    // the anchored position alone.
    if (parent() == lastParent_) {
        if (moved) DeriveAnchoredPosition();
        return;
    }
    // A new parent. When the local position was kept (SetParent(p, false), a new object) the
    // anchored position is kept too; when the world position was kept, it follows the position.
    lastParent_ = parent();
    Rect parentRect;
    bool hasParent = ParentRect(parentRect);
    Vector2 size = hasParent ? Mul(parentRect.size(), anchorMax_ - anchorMin_) + sizeDelta_ : sizeDelta_;
    bool resized = !Same(size, size_);
    // The new parent may give stretched anchors another span, so the size is settled before the
    // position, and children and listeners follow if it differs.
    size_ = size;
    if (moved) {
        DeriveAnchoredPosition();
    } else {
        ApplyPosition();
    }
    if (resized) {
        RelayoutChildren();
        NotifyDimensions();
    }
}

void RectTransform::ChildrenChanged() {
    // By index: a listener may add components.
    for (size_t i = 0; i < gameObject()->components().size(); ++i) {
        if (auto* l = dynamic_cast<IRectTransformListener*>(gameObject()->components()[i].get())) {
            l->OnTransformChildrenChanged();
        }
    }
}

void RectTransform::NotifyDimensions() {
    if (!gameObject()) return;
    // Indexed like the loop in ChildrenChanged, with the size read again on each pass, so the list
    // may grow during a call.
    for (size_t i = 0; i < gameObject()->components().size(); ++i) {
        if (auto* l = dynamic_cast<IRectTransformListener*>(gameObject()->components()[i].get())) {
            l->OnRectTransformDimensionsChange();
        }
    }
}

}  // namespace engine
