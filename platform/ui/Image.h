#pragma once
// A graphic that shows a sprite (or plain colour without one), optionally cut by a fill amount.
#include <memory>

#include "platform/ui/Graphic.h"

namespace engine {

class Sprite;

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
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

    // Sizes the rect to the sprite's pixels.
    void SetNativeSize();

    void Populate(DrawList& list, const DrawContext& ctx) override;

private:
    Rect DrawnRect() const;
};

}  // namespace engine
