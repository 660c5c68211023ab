/*
 * Creates sprites, copies them with a new border, and converts their pixel regions to texture
 * coordinates.
 */
#include "platform/render/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture> texture, Rect region,
                                       float pixelsPerUnit, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    sprite->region = region;
    // Sizes are divided by this value, so zero or less falls back to 100.
    sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    sprite->name = std::move(name);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::WithBorder(Vector4 sliceBorder) const {
    auto copy = std::make_shared<Sprite>(*this);
    copy->border = sliceBorder;
    return copy;
}

void Sprite::GetUvCorners(Vector2 uv[4]) const {
    // With no usable texture size the region's own size stands in, and 1 if that is empty too, so
    // nothing divides by zero.
    float w = texture && texture->width > 0 ? static_cast<float>(texture->width) : region.width;
    float h = texture && texture->height > 0 ? static_cast<float>(texture->height) : region.height;
    if (w <= 0 || h <= 0) w = h = 1;
    float u0 = region.xMin() / w, u1 = region.xMax() / w;
    float v0 = region.yMin() / h, v1 = region.yMax() / h;
    // Bottom corners take the larger v because y runs down: a 32x32 region at (32,0) in a 128x64
    // texture starts with (0.25, 0.5).
    uv[0] = {u0, v1};
    uv[1] = {u0, v0};
    uv[2] = {u1, v0};
    uv[3] = {u1, v1};
}

}  // namespace engine
