#pragma once
// A region of a texture with a pixels-per-unit scale: what images and sprite renderers show.
#include <memory>
#include <string>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"
#include "platform/render/Texture.h"

namespace engine {

class Sprite {
public:
    // A null texture gives a sprite drawn as plain white (region still sets its size).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture> texture, Rect region,
                                          float pixelsPerUnit = 100, std::string name = {});

    std::shared_ptr<const Texture> texture;
    // Pixels in the texture, origin at the image's top-left, y down (as image files store them).
    Rect region;
    float pixelsPerUnit = 100;
    std::string name;
    // Pixels of the region that a sliced image keeps unstretched: left, bottom, right, top.
    Vector4 border;

    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    // A sprite over the same texture and region with that border (sprites are shared, so a
    // frame's border is given to a copy).
    std::shared_ptr<Sprite> WithBorder(Vector4 sliceBorder) const;

    TextureId textureId() const { return texture ? texture->id : 0; }
    // Size in pixels of the region.
    Vector2 size() const { return {region.width, region.height}; }
    // Texture coordinates 0..1 of the region's corners: bottom-left, top-left, top-right, bottom-right.
    void GetUvCorners(Vector2 uv[4]) const;
};

}  // namespace engine
