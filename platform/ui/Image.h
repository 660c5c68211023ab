#pragma once
// A graphic that shows a sprite (or plain colour without one), optionally cut by a fill amount or
// sliced in nine so that the sprite's border keeps its width at every size.
#include <memory>

#include "platform/ui/Graphic.h"

namespace engine {

class Sprite;

class Image : public Graphic {
public:
    // Sliced draws a sprite with a border as nine parts: corners unscaled, edges stretched along
    // their length only, the centre stretched both ways; without a border it draws as Simple.
    enum class Type { Simple, Sliced, Filled };
    // Horizontal and vertical fills; fillOrigin 0 starts from the left / bottom, 1 from the right / top.
    enum class FillMethod { Horizontal, Vertical };

    std::shared_ptr<const Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    // 0..1, used when type is Filled.
    float fillAmount = 1;
    // Fits the sprite inside the rect at the sprite's aspect ratio, centred on the rect.
    bool preserveAspect = false;
    // Sliced: whether the centre part is drawn (false leaves a frame only).
    bool fillCenter = true;
    // Sliced: border pixels per interface unit at the sprite's own scale; 2 draws the border at
    // half its pixel width.
    float pixelsPerUnitMultiplier = 1;

    // Sizes the rect to the sprite's pixels.
    void SetNativeSize();

    void Populate(DrawList& list, const DrawContext& ctx) override;

private:
    Rect DrawnRect() const;
    void PopulateSliced(DrawList& list, const DrawContext& ctx, Rect r, Rect uv);
};

}  // namespace engine
