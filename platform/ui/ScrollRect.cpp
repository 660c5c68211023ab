/*
 * Turns drags, wheel steps and writes of a normalized position into shifts of the content's
 * anchored position, all of them through MoveContent. Measuring is done in the view's local space:
 * ContentBounds is compared with ViewBounds, and ClampOffset derives the correction from the two.
 * LateUpdate clamps again when no drag is running, then compares the normalized position with the
 * one it stored last to decide whether to raise the event.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
constexpr float kSlack = 0.001f;  // float drift below this does not count as out of bounds
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    // Null when this object has a plain Transform; callers then work with empty rects or do
    // nothing.
    return dynamic_cast<RectTransform*>(transform());
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* v = View();
    return v ? v->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* v = View();
    RectTransform* c = content.get();
    if (!v || !c) return {};
    // Going through world space covers scale and rotation between the two transforms. The result
    // is the axis-aligned box around all four corners, so rotated content measures larger than
    // itself.
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Vector2 lo = v->InverseTransformPoint(corners[0]).xy(), hi = lo;
    for (int i = 1; i < 4; ++i) {
        Vector2 p = v->InverseTransformPoint(corners[i]).xy();
        lo = {Mathf::Min(lo.x, p.x), Mathf::Min(lo.y, p.y)};
        hi = {Mathf::Max(hi.x, p.x), Mathf::Max(hi.y, p.y)};
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    Rect view = ViewBounds(), c = ContentBounds();
    float viewMin = axis == 0 ? view.xMin() : view.yMin();
    float contentMin = axis == 0 ? c.xMin() : c.yMin();
    float hidden = axis == 0 ? c.width - view.width : c.height - view.height;
    // Nothing is hidden, so dividing would be meaningless or by zero. The answer is 1 when the
    // content reaches below (or left of) the view, otherwise 0.
    if (hidden <= kSlack) return viewMin > contentMin + kSlack ? 1.0f : 0.0f;
    // With the view starting at 0, content from -60 and 150 units hidden, this gives 60 / 150 =
    // 0.4.
    return (viewMin - contentMin) / hidden;
}

void ScrollRect::SetNormalizedOnAxis(int axis, float value) {
    if (!content) return;
    Rect view = ViewBounds(), c = ContentBounds();
    float hidden = axis == 0 ? c.width - view.width : c.height - view.height;
    if (hidden <= 0) return;
    float viewMin = axis == 0 ? view.xMin() : view.yMin();
    float contentMin = axis == 0 ? c.xMin() : c.yMin();
    // NormalizedOnAxis solved for the content's edge. For value 0.4, 150 hidden, the view at 0 and
    // the content at -150, the edge belongs at -60, so the delta is 90. The value is not limited
    // to 0..1 here; only the clamp in MoveContent pulls an excess back.
    float delta = viewMin - value * hidden - contentMin;
    MoveContent(axis == 0 ? Vector2{delta, 0} : Vector2{0, delta});
}

float ScrollRect::verticalNormalizedPosition() const { return NormalizedOnAxis(1); }
void ScrollRect::setVerticalNormalizedPosition(float value) { SetNormalizedOnAxis(1, value); }
float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
void ScrollRect::setHorizontalNormalizedPosition(float value) { SetNormalizedOnAxis(0, value); }

Vector2 ScrollRect::ClampOffset() const {
    if (movementType != MovementType::Clamped || !content) return {};
    Rect view = ViewBounds(), c = ContentBounds();
    RectTransform* rt = content.get();
    Vector2 offset;
    // Content smaller than the view counts as view-sized, grown around its pivot, so it stays put.
    if (horizontal) {
        float lo = c.xMin(), hi = c.xMax();
        if (c.width < view.width) {
            // Example: a view of 0..100 and content at 10..50 with pivot 0.5 give an excess of 60
            // and a grown span of -20..80. The offset is then 20, which centres the content at
            // 30..70; with pivot 0 it would align left.
            float excess = view.width - c.width;
            lo -= excess * rt->pivot().x;
            hi += excess * (1 - rt->pivot().x);
        }
        if (lo > view.xMin() + kSlack) {
            offset.x = view.xMin() - lo;
        } else if (hi < view.xMax() - kSlack) {
            offset.x = view.xMax() - hi;
        }
    }
    if (vertical) {
        float lo = c.yMin(), hi = c.yMax();
        if (c.height < view.height) {
            float excess = view.height - c.height;
            lo -= excess * rt->pivot().y;
            hi += excess * (1 - rt->pivot().y);
        }
        // The span is at least view-sized by now, so at most one edge can lie inside the view and
        // a single shift is enough.
        if (hi < view.yMax() - kSlack) {
            offset.y = view.yMax() - hi;
        } else if (lo > view.yMin() + kSlack) {
            offset.y = view.yMin() - lo;
        }
    }
    return offset;
}

// A zero distance is still useful: it skips the first move but runs the clamp, which LateUpdate
// relies on. Movement on a switched-off axis is dropped, so the normalized setters have no effect
// there.
void ScrollRect::MoveContent(Vector2 viewDelta) {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return;
    if (!horizontal) viewDelta.x = 0;
    if (!vertical) viewDelta.y = 0;
    // The anchored position lives in the content's parent space; carry the distance there.
    auto toParent = [&](Vector2 d) {
        Transform* p = c->parent();
        if (!p || p == v) return d;
        // Mapping two points and subtracting cancels the translation and leaves only scale and
        // rotation. If the parent is scaled by 2 relative to the view, 10 view units become 5.
        Vector3 a = p->InverseTransformPoint(v->TransformPoint({0, 0, 0}));
        Vector3 b = p->InverseTransformPoint(v->TransformPoint({d.x, d.y, 0}));
        return (b - a).xy();
    };
    if (viewDelta.x != 0 || viewDelta.y != 0)
        c->setAnchoredPosition(c->anchoredPosition() + toParent(viewDelta));
    // Has to be measured after the move above, since it corrects the position just written.
    Vector2 back = ClampOffset();
    if (back.x != 0 || back.y != 0) c->setAnchoredPosition(c->anchoredPosition() + toParent(back));
}

Vector2 ScrollRect::PointerInView(Vector2 screen) const {
    RectTransform* v = View();
    return v ? v->InverseTransformPoint({screen.x, screen.y, 0}).xy() : screen;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !content) return;
    dragging_ = true;
    pointerStart_ = PointerInView(eventData.position);
    contentStart_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerButton::Left || !content) return;
    // From the drag's start, so the content stays under the finger; clamping may hold it back.
    Vector2 wanted = PointerInView(eventData.position) - pointerStart_;
    // With the view as parent, a pointer 50 along and content stopped by the clamp at 20 leave 30,
    // which is clamped away again. The content turns back only once the pointer has returned past
    // 20.
    Vector2 moved = content->anchoredPosition() - contentStart_;
    MoveContent(wanted - moved);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    // The wheel turned away from the user shows what is above: the content moves down.
    Vector2 delta{eventData.scrollDelta.x, -eventData.scrollDelta.y};
    if (vertical && !horizontal) {
        // With a single scroll axis the stronger wheel direction drives it: a scrollDelta of (3,
        // 1) becomes (3, -1) and then (0, 3) for a vertical list.
        if (Mathf::Abs(delta.x) > Mathf::Abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    } else if (horizontal && !vertical) {
        if (Mathf::Abs(delta.y) > Mathf::Abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    MoveContent(delta * scrollSensitivity);
}

void ScrollRect::OnEnable() {
    // A drag cut off by disabling must not resume, and the first LateUpdate after enabling only
    // records the position without raising the event.
    dragging_ = false;
    hasLastPosition_ = false;
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    if (!dragging_) {
        Vector2 back = ClampOffset();
        if (back.x != 0 || back.y != 0) MoveContent({});
    }
    Vector2 now = normalizedPosition();
    if (hasLastPosition_ && !(now == lastPosition_)) onValueChanged.Invoke(now);
    // Stores the value measured before the handlers ran, so a handler that moves the content
    // causes another event in the next LateUpdate.
    lastPosition_ = now;
    hasLastPosition_ = true;
}

}  // namespace engine
