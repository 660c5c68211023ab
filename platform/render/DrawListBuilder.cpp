/*
 * Turns the scene into one frame's quads, back to front: sprites go in first and canvases after
 * them, so the interface covers the world. Each canvas is walked from its own object down, and
 * transform, alpha, clip and idle-motion flag are passed by value, so a change made for one branch
 * never reaches its siblings. Everything is laid out in the view's pixels first. Only at the end,
 * when the view does not fill the screen, is the whole list shifted into place and framed with
 * bars.
 */
#include "platform/render/DrawListBuilder.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/render/AmbientMotion.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

// One canvas's depth-first walk; the local-to-screen map is carried down so no element walks
// its own transform chain.
struct CanvasWalk {
    DrawList& list;
    const Canvas& canvas;
    float screenHeight;
    float scale;

    void Visit(const Transform& node, const ScreenTransform& toScreen, float alpha,
               std::optional<RectInt> clip, bool ambient) {
        const GameObject* go = node.gameObject();
        if (go->IsDestroying() || !go->activeSelf()) return;
        ambient = ambient || AmbientMotion::On(go);
        auto* rt = RectTransform::Of(&node);
        if (rt) {
            const RectTransform::Parts& parts = rt->parts();
            // A nested canvas that sorts on its own ends this branch, so its graphics are not
            // drawn at this canvas's place in the order. A disabled one does not: its children are
            // drawn as part of this canvas.
            if (parts.canvas && parts.canvas != &canvas && parts.canvas->enabled() &&
                parts.canvas->sortsOnItsOwn())
                return;
            if (parts.group && parts.group->enabled()) {
                // With 0.5 from above and 0.4 here the result is 0.2, or 0.4 when the group
                // ignores its parents.
                alpha = parts.group->ignoreParentGroups ? parts.group->alpha : alpha * parts.group->alpha;
            }
            // The clip narrows before the graphic on the same object is drawn, so a mask cuts its
            // own graphic as well as its children.
            if (parts.mask && parts.mask->enabled()) {
                RectInt r = parts.mask->ClipRect(toScreen);
                clip = clip ? RectInt::Intersect(*clip, r) : r;
                if (clip->empty()) return;  // nothing below can show
            }
            // Zero alpha skips this graphic but not the children: a group below that ignores its
            // parents can make them visible again.
            if (Graphic* g = parts.graphic; g && alpha > 0 && g->enabled() && !g->IsDestroying()) {
                list.ambient = ambient;
                Draw(*g, *rt, toScreen, alpha, clip);
            }
        }
        // Children come after their parent and in order, so later siblings cover earlier ones.
        // Nodes without a RectTransform draw nothing themselves but still pass the walk on.
        for (const Transform* child : node.rawChildren())
            Visit(*child, toScreen.Then(*child), alpha, clip, ambient);
    }

    void Draw(Graphic& g, const RectTransform& rt, const ScreenTransform& toScreen, float alpha,
              const std::optional<RectInt>& clip) {
        if (toScreen.degenerate()) return;
        // The rect first; a graphic that may draw beyond it (overflowing text) is asked for its bounds.
        if (clip && !Overlaps(rt.rect(), toScreen, *clip) &&
            (rt.inkInsideRect() || !Overlaps(g.LocalBounds(), toScreen, *clip)))
            return;
        DrawContext ctx;
        ctx.screenHeight = screenHeight;
        ctx.alpha = alpha;
        ctx.clip = clip;
        ctx.toScreen = toScreen;
        ctx.canvasScale = scale;
        ctx.canvas = &canvas;
        g.Populate(list, ctx);
    }

    static bool Overlaps(const Rect& local, const ScreenTransform& m, const RectInt& clip) {
        float x0, x1, y0, y1;
        if (m.b == 0 && m.c == 0) {  // unrotated: the corners' extremes are the rect's edges
            x0 = m.a * local.xMin() + m.tx;
            x1 = m.a * local.xMax() + m.tx;
            y0 = m.d * local.yMin() + m.ty;
            y1 = m.d * local.yMax() + m.ty;
            // A negative scale swaps the edges: with a = -2 and tx = 100, local 0 to 10 maps to
            // 100 and 80.
            if (x0 > x1) std::swap(x0, x1);
            if (y0 > y1) std::swap(y0, y1);
        } else {
            Vector2 p[4] = {m.Apply(local.position()), m.Apply({local.xMin(), local.yMax()}),
                            m.Apply({local.xMax(), local.yMax()}), m.Apply({local.xMax(), local.yMin()})};
            x0 = x1 = p[0].x;
            y0 = y1 = p[0].y;
            for (const Vector2& q : p) {
                x0 = std::min(x0, q.x);
                x1 = std::max(x1, q.x);
                y0 = std::min(y0, q.y);
                y1 = std::max(y1, q.y);
            }
        }
        // The comparisons are strict, so a rect that merely touches the clip's edge does not
        // overlap it.
        return x1 > static_cast<float>(clip.x) && x0 < static_cast<float>(clip.xMax()) &&
               y1 > static_cast<float>(clip.y) && y0 < static_cast<float>(clip.yMax());
    }
};

// Groups and masks above a nested canvas still apply to it.
float AlphaAbove(const Canvas& canvas) {
    // Starts at the parent because the walk applies the canvas's own group; starting at the canvas
    // would count that alpha twice.
    const GameObject* parent = canvas.gameObject()->parent();
    return parent ? CanvasGroup::EffectiveAlpha(parent) : 1.0f;
}

std::optional<RectInt> ClipAbove(const Canvas& canvas) {
    std::optional<RectInt> clip;
    for (const GameObject* go = canvas.gameObject()->parent(); go; go = go->parent()) {
        RectMask2D* mask = go->GetComponent<RectMask2D>();
        if (!mask || !mask->enabled()) continue;
        RectInt r = mask->ClipRect();
        clip = clip ? RectInt::Intersect(*clip, r) : r;
    }
    return clip;
}

// The picture was built in the view's own pixels: move it to where the view lies on the screen
// and cover the bars, so that nothing reaching past the view's edges (a drifting background)
// shows beside it.
void PlaceInScreen(DrawList& list, RectInt view, Vector2Int screen) {
    const Vector2 offset{static_cast<float>(view.x), static_cast<float>(view.y)};
    for (DrawVertex& v : list.vertices) v.position += offset;
    // Clip rects are in the same pixels as the vertices and must move with them, or masked content
    // would be cut in the wrong place.
    for (DrawCommand& cmd : list.commands) {
        cmd.clipRect.x += view.x;
        cmd.clipRect.y += view.y;
    }
    const Color32 black{0, 0, 0, 255};
    // Bars are added after the shift, already in screen pixels, and last, so they cover what
    // spills over. A 1440x1080 view at x = 240 on a 1920x1080 screen gets bars at 0 and 1680, each
    // 240 wide; the empty ones above and below are dropped.
    const auto bar = [&](int x, int y, int w, int h) {
        if (w > 0 && h > 0)
            list.AddRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h),
                         black, 0, std::nullopt);
    };
    bar(0, 0, screen.x, view.y);                                       // above
    bar(0, view.yMax(), screen.x, screen.y - view.yMax());             // below
    bar(0, view.y, view.x, view.height);                               // left
    bar(view.xMax(), view.y, screen.x - view.xMax(), view.height);     // right
}

}  // namespace

void DrawListBuilder::Build(Engine& engine, DrawList& out) {
    out.Clear();
    const RectInt view = engine.view();
    const Vector2Int screen = engine.host().ScreenSize();
    float screenHeight = static_cast<float>(view.height);

    // Without a main camera no sprites are drawn, but the canvases still are.
    if (Camera* camera = Camera::main()) {
        out.clearColor = camera->backgroundColor;
        for (SpriteRenderer* r : SpriteRenderer::AllVisible()) {
            out.ambient = AmbientMotion::Under(r->gameObject());
            r->Populate(out, *camera, screenHeight);
        }
    }

    std::vector<Canvas*> canvases = Canvas::AllActive();
    // All canvases are sized before the first walk, since a walk reads scale factors and
    // transforms that may depend on another canvas above.
    for (Canvas* c : canvases) c->ApplyScreenSize();
    for (Canvas* c : canvases) {
        const Transform& t = *c->transform();
        bool root = c->isRootCanvas();
        CanvasWalk walk{out, *c, screenHeight, c->scaleFactor()};
        // A nested canvas starts from the alpha, clip and idle motion of its ancestors, which its
        // own walk never visits; a root starts opaque, unclipped and still.
        walk.Visit(t, ScreenTransform::Of(t, screenHeight), root ? 1.0f : AlphaAbove(*c),
                   root ? std::nullopt : ClipAbove(*c), !root && AmbientMotion::Under(c->gameObject()));
    }
    // Cleared so that the bars are not marked as idle motion after the last graphic drawn.
    out.ambient = false;
    if (view.x != 0 || view.y != 0 || view.width != screen.x || view.height != screen.y)
        PlaceInScreen(out, view, screen);
}

}  // namespace engine
