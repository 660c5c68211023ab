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
    if (type == Type::Sliced && sprite && sprite->hasBorder()) {
        PopulateSliced(list, ctx, rectTransform()->rect(), uv);
        return;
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

namespace {

// Border widths along one axis in local units, shrunk together when the rect is too small for both.
void FitBorders(float length, float& low, float& high) {
    if (low + high > length && low + high > 0) {
        float k = length / (low + high);
        low *= k;
        high *= k;
    }
}
}  // namespace

void Image::PopulateSliced(DrawList& list, const DrawContext& ctx, Rect r, Rect uv) {
    const Vector4 px = sprite->border;  // left, bottom, right, top
    const float multiplier = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    const float unitsPerPixel = 100.0f / (sprite->pixelsPerUnit * multiplier);
    float left = px.x * unitsPerPixel, right = px.z * unitsPerPixel;
    float bottom = px.y * unitsPerPixel, top = px.w * unitsPerPixel;
    FitBorders(r.width, left, right);
    FitBorders(r.height, bottom, top);
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};

    // Texture coordinates of the same cuts; v grows down, so the rect's bottom is the largest v.
    const float w = sprite->region.width > 0 ? sprite->region.width : 1;
    const float h = sprite->region.height > 0 ? sprite->region.height : 1;
    const float us[4] = {uv.xMin(), uv.xMin() + uv.width * px.x / w, uv.xMax() - uv.width * px.z / w,
                         uv.xMax()};
    const float vs[4] = {uv.yMax(), uv.yMax() - uv.height * px.y / h, uv.yMin() + uv.height * px.w / h,
                         uv.yMin()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            Rect part(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
            if (part.width <= 0 || part.height <= 0) continue;
            Rect partUv(us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]);
            AddLocalRect(list, ctx, part, partUv, sprite->textureId(), color);
        }
    }
}

}  // namespace engine
