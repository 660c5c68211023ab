#pragma once
// Base of everything on a canvas that draws (Image, Label): a colour, a material, whether it
// takes pointer hits, and how it puts its triangles into the draw list.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Texture.h"

namespace engine {

class Canvas;
class DrawList;
class Material;
class RectTransform;

class Graphic : public Behaviour {
public:
    ~Graphic() override;
    Color color = Color::white();
    bool raycastTarget = true;
    // Shared between graphics unless one takes material->Instance(); may be null.
    std::shared_ptr<Material> material;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Appends this graphic's triangles. The draw-list builder calls it for active, enabled graphics.
    virtual void Populate(DrawList& list, const DrawContext& ctx);
    // True when raycastTarget, active and enabled, the point (pixels, y up) is inside the rect and
    // inside every RectMask2D above, and no IHitFilter on the object rejects it.
    virtual bool Raycast(Vector2 screenPoint) const;

    // Local-space box the graphic draws within (its rect; a label adds text that overflows it). The
    // builder skips a graphic whose box lies wholly outside its clip rect.
    virtual Rect LocalBounds() const;

    // Draw context for this graphic alone (outside the builder's walk: tests, tools).
    DrawContext MakeContext() const;

protected:
    // A rect of local space drawn with the material's tint, flash and hole applied.
    void AddLocalRect(DrawList& list, const DrawContext& ctx, Rect local, Rect uv, TextureId texture,
                      Color c) const;
    // The colour a vertex gets: colour * canvas alpha, then the material.
    Color Shade(Color c, const DrawContext& ctx) const;
};

}  // namespace engine
