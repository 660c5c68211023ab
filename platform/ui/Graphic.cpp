/*
 * Gives every canvas element its default drawing, hit test and draw context. Populate sends the
 * rect through AddLocalRect, which shades the colour, maps local corners to the screen and adds
 * either one quad or the bands around a hole. Raycast applies the masks above and the filters on
 * the object itself. MakeContext gathers the alpha, transform and clip that drawing needs from the
 * object and its parents.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/IHitFilter.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// Clears the graphic pointer cached in the RectTransform's parts, which the canvas walk reads,
// when this component is removed from an object that lives on.
Graphic::~Graphic() {
    if (gameObject() && !gameObject()->IsDestroying()) {
        if (auto* rt = rectTransform()) rt->ForgetParts();
    }
}

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(transform()); }

Canvas* Graphic::canvas() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->canvas() : nullptr;
}

Rect Graphic::LocalBounds() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->rect() : Rect();
}

void Graphic::Populate(DrawList& list, const DrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // The uv spans the whole unit square and the texture id is 0, so the base class draws a plain
    // rect in its colour.
    AddLocalRect(list, ctx, rt->rect(), Rect(0, 0, 1, 1), 0, color);
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    if (!raycastTarget || !isActiveAndEnabled() || IsDestroying() || gameObject()->IsDestroying())
        return false;
    RectTransform* rt = rectTransform();
    if (!rt || !RectTransform::ContainsScreenPoint(*rt, screenPoint)) return false;
    // The climb starts at the graphic's own node, so a mask on the same object limits its hits as
    // well. Nodes without a RectTransform are passed over, and a disabled mask does not block.
    for (const Transform* t = rt; t; t = t->parent()) {
        auto* node = RectTransform::Of(t);
        RectMask2D* mask = node ? node->parts().mask : nullptr;
        if (mask && mask->enabled() && !RectTransform::ContainsScreenPoint(*node, screenPoint)) return false;
    }
    const auto& components = gameObject()->components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        auto* filter = dynamic_cast<const IHitFilter*>(c);
        if (!filter || c->IsDestroying()) continue;
        // A disabled Behaviour loses its say as a filter; a filter that is not a Behaviour has no
        // enabled state and is asked regardless.
        if (auto* b = dynamic_cast<const Behaviour*>(c); b && !b->enabled()) continue;
        if (!filter->IsRaycastLocationValid(screenPoint)) return false;
    }
    return true;
}

DrawContext Graphic::MakeContext() const {
    DrawContext ctx;
    ctx.screenHeight = static_cast<float>(Engine::current().viewSize().y);
    ctx.alpha = CanvasGroup::EffectiveAlpha(gameObject());
    // Uses screenHeight, so that must be set first.
    ctx.toScreen = ScreenTransform::Of(*transform(), ctx.screenHeight);
    ctx.canvas = canvas();
    ctx.canvasScale = ctx.canvas ? ctx.canvas->scaleFactor() : 1;
    for (const GameObject* go = gameObject(); go; go = go->parent()) {
        RectMask2D* mask = go->GetComponent<RectMask2D>();
        if (!mask || !mask->enabled()) continue;
        RectInt r = mask->ClipRect();
        // The first enabled mask sets the clip and each one above narrows it; with no mask the
        // clip stays unset, which differs from an empty one.
        ctx.clip = ctx.clip ? RectInt::Intersect(*ctx.clip, r) : r;
    }
    return ctx;
}

Color Graphic::Shade(Color c, const DrawContext& ctx) const {
    // Alpha is multiplied in before the material sees the colour, so the material's shading works
    // on the faded value.
    c.a *= ctx.alpha;
    return material ? Material::Shade(material.get(), c) : c;
}

void Graphic::AddLocalRect(DrawList& list, const DrawContext& ctx, Rect local, Rect uv, TextureId texture,
                           Color c) const {
    Color shaded = Shade(c, ctx);
    if (shaded.a <= 0) return;
    int id = gameObject()->GetInstanceID();
    if (material && material->HasProperty("_HoleRect")) {
        // The overlay covers its rect except the hole: left, bottom, right, top as fractions of
        // the screen from its bottom-left corner. Up to four bands around it.
        Vector2 a = ctx.toScreen.Apply(local.position());
        Vector2 b = ctx.toScreen.Apply({local.xMax(), local.yMax()});
        // The mapping to the screen can swap which corner is smaller, so the edges are sorted
        // before clamping against them.
        float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y),
              y1 = std::max(a.y, b.y);
        Vector4 hole = material->GetVector("_HoleRect");
        const float w = static_cast<float>(Engine::current().viewSize().x);
        const float h = ctx.screenHeight;
        float hx0 = std::clamp(hole.x * w, x0, x1), hx1 = std::clamp(hole.z * w, x0, x1);
        // Screen y runs down here while the hole's runs up, so its top fraction gives the smaller
        // y. On a 1000x500 screen a hole of (0.4, 0.2, 0.6, 0.6) spans x 400 to 600 and y 200 to
        // 400.
        float hy0 = std::clamp(h - hole.w * h, y0, y1);
        float hy1 = std::clamp(h - hole.y * h, y0, y1);
        // A hole wholly outside the rect is clamped to zero width or height, and the rect is then
        // drawn unbroken.
        if (hx1 <= hx0 || hy1 <= hy0) {
            list.AddRect(x0, y0, x1 - x0, y1 - y0, shaded, id, ctx.clip);
            return;
        }
        // The first two bands take the full width and the side bands just the hole's height, so
        // none overlap; an overlap would show darker with a translucent colour. A band of no
        // thickness is skipped.
        if (hy0 > y0) list.AddRect(x0, y0, x1 - x0, hy0 - y0, shaded, id, ctx.clip);
        if (hy1 < y1) list.AddRect(x0, hy1, x1 - x0, y1 - hy1, shaded, id, ctx.clip);
        if (hx0 > x0) list.AddRect(x0, hy0, hx0 - x0, hy1 - hy0, shaded, id, ctx.clip);
        if (hx1 < x1) list.AddRect(hx1, hy0, x1 - hx1, hy1 - hy0, shaded, id, ctx.clip);
        return;
    }
    // Corners run bottom-left, top-left, top-right, bottom-right in local space, and uvs must keep
    // the same order.
    const Vector2 corners[4] = {
        ctx.toScreen.Apply({local.xMin(), local.yMin()}), ctx.toScreen.Apply({local.xMin(), local.yMax()}),
        ctx.toScreen.Apply({local.xMax(), local.yMax()}), ctx.toScreen.Apply({local.xMax(), local.yMin()})};
    // uv is given y down: its top edge belongs to the rect's top.
    const Vector2 uvs[4] = {
        {uv.xMin(), uv.yMax()}, {uv.xMin(), uv.yMin()}, {uv.xMax(), uv.yMin()}, {uv.xMax(), uv.yMax()}};
    list.AddQuad(texture, corners, uvs, shaded, id, ctx.clip);
}

}  // namespace engine
