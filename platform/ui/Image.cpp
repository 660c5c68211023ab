#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->region.width);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->region.height);
}

Rect Image::DrawnRect() const {
    Rect r = rectTransform()->rect();
    if (!preserveAspect || !sprite || sprite->region.width <= 0 || sprite->region.height <= 0) return r;
    float aspect = sprite->region.width / sprite->region.height;
    Rect fit = r;
    if (r.width > r.height * aspect) {
        fit.width = r.height * aspect;
    } else {
        fit.height = r.width / aspect;
    }
    // Centred in the rect, like the pivot of a square image would leave it.
    fit.x = r.x + (r.width - fit.width) / 2;
    fit.y = r.y + (r.height - fit.height) / 2;
    return fit;
}

void Image::Populate(DrawList& list, const DrawContext& ctx) {
    if (!rectTransform()) return;
    Rect r = DrawnRect();
    Rect uv(0, 0, 1, 1);
    if (sprite) {
        Vector2 c[4];
        sprite->GetUvCorners(c);
        uv = Rect::MinMaxRect(c[1].x, c[1].y, c[3].x, c[3].y);  // top-left and bottom-right, y down
    }
    if (type == Type::Filled) {
        float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (amount <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            float w = r.width * amount, uw = uv.width * amount;
            if (fillOrigin == 1) {
                r.x += r.width - w;
                uv.x += uv.width - uw;
            }
            r.width = w;
            uv.width = uw;
        } else {
            float h = r.height * amount, vh = uv.height * amount;
            // Rect y grows up, uv y grows down: the bottom of the rect is the bottom (max v) of the uv.
            if (fillOrigin == 1) {
                r.y += r.height - h;
            } else {
                uv.y += uv.height - vh;
            }
            r.height = h;
            uv.height = vh;
        }
    }
    AddLocalRect(list, ctx, r, uv, sprite ? sprite->textureId() : 0, color);
}

}  // namespace engine
