/*
 * Answers size queries in two layers: Get takes a value set on the LayoutElement, and failing that
 * Measured asks the element's content. Disabled components are passed over as if absent. Nothing
 * is cached here, so a call reflects the components as they are at that moment.
 */
#include "platform/ui/LayoutUtility.h"

#include "platform/render/Sprite.h"
#include "platform/text/Label.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

enum class Kind { Min, Preferred, Flexible };

template <class T>
T* Enabled(const GameObject* go) {
    T* c = go->GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

// What the element's own content asks for, before any LayoutElement.
float Measured(const RectTransform& rt, int axis, Kind kind) {
    const GameObject* go = rt.gameObject();
    // A group outranks a label or image on the same object, and is the one kind of content that
    // can report a minimum or flexible size; the others give 0 for both.
    if (LayoutGroup* group = Enabled<LayoutGroup>(go)) {
        if (kind == Kind::Min) return group->minSize(axis);
        return kind == Kind::Preferred ? group->preferredSize(axis) : group->flexibleSize(axis);
    }
    if (kind != Kind::Preferred) return 0;
    if (Label* label = Enabled<Label>(go))
        return axis == 0 ? label->preferredWidth() : label->preferredHeight();
    if (Image* image = Enabled<Image>(go); image && image->sprite) {
        return axis == 0 ? image->sprite->region.width : image->sprite->region.height;
    }
    return 0;
}

float Get(const RectTransform& rt, int axis, Kind kind) {
    if (LayoutElement* e = Enabled<LayoutElement>(rt.gameObject())) {
        float v = kind == Kind::Min         ? (axis == 0 ? e->minWidth : e->minHeight)
                  : kind == Kind::Preferred ? (axis == 0 ? e->preferredWidth : e->preferredHeight)
                                            : (axis == 0 ? e->flexibleWidth : e->flexibleHeight);
        // Zero counts as a set value: a preferredWidth of 0 hides a label's measured width, while
        // -1 lets it through.
        if (v >= 0) return v;
    }
    return Measured(rt, axis, kind);
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rt, int axis) { return Get(rt, axis, Kind::Min); }

float LayoutUtility::GetPreferredSize(const RectTransform& rt, int axis) {
    // A minimum of 120 with a preferred size of 80 yields 120, wherever the two values came from.
    return Mathf::Max(GetMinSize(rt, axis), Get(rt, axis, Kind::Preferred));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rt, int axis) {
    return Get(rt, axis, Kind::Flexible);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rt) {
    LayoutElement* e = Enabled<LayoutElement>(rt.gameObject());
    return e && e->ignoreLayout;
}

}  // namespace engine
