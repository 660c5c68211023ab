/*
 * Keeps the list of living canvases, fits root canvases to the screen and gathers what a canvas
 * draws. AllActive picks the canvases that take their own turn and orders them; CollectGraphics
 * walks one canvas's subtree for its graphics. Both rely on sortsOnItsOwn, so the test that lists
 * a nested canvas also cuts it out of the walk above it. Finding the root dereferences
 * gameObject() unchecked, so the canvas must be attached to an object by then.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
// Every canvas alive, in creation order, so finding them costs no scan of all objects.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}
long long nextCreation = 0;

// An inactive object ends the walk for its whole subtree, while a disabled graphic drops just
// itself and its children are still visited. Adding a node before its children puts parents
// beneath them.
void Collect(const Transform* node, const Canvas& owner, std::vector<Graphic*>& out) {
    const GameObject* go = node->gameObject();
    if (go->IsDestroying() || !go->activeSelf()) return;
    Graphic* graphic = nullptr;
    if (auto* rt = RectTransform::Of(node)) {
        const RectTransform::Parts& parts = rt->parts();
        // The walk starts on the owner's own node, which must not stop it. A disabled nested
        // canvas does not stop it either: AllActive skips that canvas, so its graphics are drawn
        // by the owner.
        if (parts.canvas && parts.canvas != &owner && parts.canvas->enabled() &&
            parts.canvas->sortsOnItsOwn())
            return;
        graphic = parts.graphic;
    }
    if (graphic && graphic->enabled() && !graphic->IsDestroying()) out.push_back(graphic);
    for (const Transform* child : node->rawChildren()) Collect(child, owner, out);
}
}  // namespace

Canvas::Canvas() : creationOrder_(nextCreation++) { Registry().push_back(this); }

Canvas::~Canvas() {
    // Erasing keeps the others in creation order, which AllActive needs for ties.
    std::erase(Registry(), this);
    // The RectTransform's parts hold a pointer to this canvas; when the component goes but its
    // object stays, they must be dropped or Collect would follow a dangling pointer.
    if (gameObject() && !gameObject()->IsDestroying()) {
        if (auto* rt = rectTransform()) rt->ForgetParts();
    }
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(transform()); }

// Climbs to the very top instead of stopping at the first canvas found; disabled canvases count
// too.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const GameObject* go = gameObject()->parent(); go; go = go->parent()) {
        if (const Canvas* c = go->GetComponent<Canvas>()) root = c;
    }
    return const_cast<Canvas*>(root);
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root != this) return root->scaleFactor();
    Vector2Int screen = Engine::current().viewSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // With a 1920x1080 reference, a 3840x1080 screen and match 0.5, the logs are 1 and 0, the
    // blend is 0.5 and the scale about 1.41.
    float logW = std::log2(static_cast<float>(screen.x) / referenceResolution.x);
    float logH = std::log2(static_cast<float>(screen.y) / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * match);
}

void Canvas::ApplyScreenSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas()) return;
    Vector2Int screen = Engine::current().viewSize();
    float s = scaleFactor();
    Vector2 size{static_cast<float>(screen.x) / s, static_cast<float>(screen.y) / s};
    // Only what changed: a new size relays out the whole tree below.
    Vector3 scale{s, s, 1};
    Vector3 oldScale = rt->localScale();
    if (oldScale.x != scale.x || oldScale.y != scale.y || oldScale.z != scale.z) rt->setLocalScale(scale);
    rt->setSizeDelta(size);
    // The position is where the pivot sits, so a pivot of (0.5, 0.5) goes to the screen's centre
    // and the rect's bottom-left corner lands on (0, 0).
    Vector2 pivot = rt->pivot();
    Vector3 target{pivot.x * static_cast<float>(screen.x), pivot.y * static_cast<float>(screen.y), 0};
    Vector3 now = rt->position();
    if (now.x != target.x || now.y != target.y || now.z != target.z) rt->setPosition(target);
}

void Canvas::Awake() { ApplyScreenSize(); }

void Canvas::OnEnable() { ApplyScreenSize(); }

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
    if (const Transform* t = transform()) Collect(t, *this, out);
}

std::vector<Canvas*> Canvas::AllActive() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry()) {
        // The object is checked first because sortsOnItsOwn climbs from it.
        if (!c->gameObject() || c->IsDestroying() || c->gameObject()->IsDestroying() ||
            !c->isActiveAndEnabled())
            continue;
        if (c->sortsOnItsOwn()) out.push_back(c);
    }
    // The sort must be stable: equal sortingOrder values then keep the registry's creation order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

Vector2 Canvas::ScreenToCanvas(const Canvas& canvas, Vector2 screen) {
    return canvas.transform()->InverseTransformPoint({screen.x, screen.y, 0}).xy();
}

}  // namespace engine
