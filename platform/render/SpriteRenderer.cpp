/*
 * Tracks every live sprite renderer in a shared registry and turns each visible one into a single
 * quad. Constructors and destructors keep the registry current, AllVisible filters and sorts a
 * copy of it, and Populate projects one sprite through the camera.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

namespace engine {

namespace {
// A function-local static is built on first use, so even a renderer constructed during static
// initialisation finds it ready.
std::vector<SpriteRenderer*>& Registry() {
    static std::vector<SpriteRenderer*> all;
    return all;
}
long long nextCreation = 0;
}  // namespace

SpriteRenderer::SpriteRenderer() : creationOrder_(nextCreation++) { Registry().push_back(this); }

SpriteRenderer::~SpriteRenderer() { std::erase(Registry(), this); }

std::vector<SpriteRenderer*> SpriteRenderer::AllVisible() {
    std::vector<SpriteRenderer*> out;
    for (SpriteRenderer* r : Registry()) {
        // Registration happens in the constructor, so a renderer may be listed here before it has
        // an object or a sprite.
        if (!r->gameObject() || !r->sprite || r->IsDestroying() || r->gameObject()->IsDestroying()) continue;
        if (r->isActiveAndEnabled()) out.push_back(r);
    }
    std::stable_sort(out.begin(), out.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        // Creation numbers are unique, so renderers with equal sortingOrder keep a fixed order
        // from frame to frame.
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->creationOrder_ < b->creationOrder_;
    });
    return out;
}

void SpriteRenderer::Populate(DrawList& list, const Camera& camera, float screenHeight) const {
    if (!sprite) return;
    Color shaded = Material::Shade(material.get(), color);
    if (shaded.a <= 0) return;
    float ppu = sprite->pixelsPerUnit;
    // Half sizes in world units: 200 pixels at 100 per unit reach 1 unit to each side of the
    // centre.
    float hw = sprite->region.width / ppu / 2, hh = sprite->region.height / ppu / 2;
    const Vector3 local[4] = {{-hw, -hh, 0}, {-hw, hh, 0}, {hw, hh, 0}, {hw, -hh, 0}};
    Vector2 corners[4];
    for (int k = 0; k < 4; ++k) {
        Vector2 screen = camera.WorldToScreenPoint(transform()->TransformPoint(local[k]));
        // The camera's screen points have y up, while the list wants y down.
        corners[k] = {screen.x, screenHeight - screen.y};
    }
    Vector2 uv[4];
    sprite->GetUvCorners(uv);
    // Flipping swaps texture coordinates and leaves the corners in place, so the quad's outline
    // and corner order stay the same; both flips together turn the picture by 180 degrees.
    if (flipX) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }
    if (flipY) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    list.AddQuad(sprite->textureId(), corners, uv, shaded, gameObject()->GetInstanceID(), std::nullopt);
}

}  // namespace engine
