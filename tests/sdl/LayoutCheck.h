#pragma once
// Looks at the screen as it stands and lists what a player would find wrong with its layout:
// two things to press that overlap, a thing to press or a text that leaves the screen or touches
// its edge, two texts drawn over each other, a caption meant for one line that wraps. Only what a
// player can reach counts: an element under a panel that takes every press is not reachable, and
// a text under an opaque panel is not seen.
#include <algorithm>
#include <string>
#include <vector>

#include "Script/mobile/LongPressTooltipBase.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/math/PointBounds.h"
#include "platform/math/Rect.h"
#include "platform/text/Label.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class LayoutCheck {
public:
    // Pixels an element keeps from every edge of the screen.
    static constexpr float kEdgeMargin = 3;

    explicit LayoutCheck(Vector2Int screen) : screen_(screen) {}

    // Every fault of the current frame, each named by the objects involved.
    std::vector<std::string> Problems() const {
        std::vector<std::string> problems;
        const std::vector<Item> pressable = Pressable();
        for (const Item& a : pressable) {
            if (!Inside(a.box)) problems.push_back("leaves the screen or touches its edge: " + a.name);
        }
        for (size_t i = 0; i < pressable.size(); ++i) {
            for (size_t j = i + 1; j < pressable.size(); ++j) {
                if (Related(pressable[i].object, pressable[j].object)) continue;
                if (Overlap(pressable[i].box, pressable[j].box))
                    problems.push_back("overlap: " + pressable[i].name + " and " + pressable[j].name);
            }
        }
        const std::vector<Item> texts = SeenTexts();
        for (const Item& t : texts) {
            if (!Inside(t.box)) problems.push_back("text leaves the screen or touches its edge: " + t.name);
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            for (size_t j = i + 1; j < texts.size(); ++j) {
                if (Related(texts[i].object, texts[j].object)) continue;
                if (Overlap(texts[i].box, texts[j].box))
                    problems.push_back("texts over each other: " + texts[i].name + " and " + texts[j].name);
            }
        }
        for (const Item& t : texts) {
            if (WrapsOffOneLine(*t.object->GetComponent<Label>()))
                problems.push_back("caption wraps onto a second line: " + t.name);
        }
        return problems;
    }

    // The box of a label's drawn characters, on screen; false when it draws none.
    static bool InkBox(const Label& label, Rect& out) {
        PointBounds bounds;
        const int shown = label.maxVisibleCharacters < 0 ? label.characterCount()
                                                         : std::min(label.maxVisibleCharacters, label.characterCount());
        for (int i = 0; i < shown; ++i) {
            const CharQuad q = label.CharacterInfo(i);
            if (!q.visible || q.cp == U' ' || q.cp == U'\u3000') continue;
            for (const Vector2& corner : q.corners) {
                const Vector3 w = label.transform()->TransformPoint({corner.x, corner.y, 0});
                bounds.Add({w.x, w.y});
            }
        }
        out = bounds.Box().value_or(Rect{});
        return !bounds.Empty();
    }

private:
    struct Item {
        const GameObject* object;
        Rect box;  // screen pixels, y up
        std::string name;
    };

    static std::string PathOf(const GameObject* object) {
        std::string path = object->name();
        for (const GameObject* p = object->parent(); p; p = p->parent()) path = p->name() + "/" + path;
        return path;
    }
    static bool IsAncestor(const GameObject* up, const GameObject* down) {
        for (const GameObject* p = down->parent(); p; p = p->parent())
            if (p == up) return true;
        return false;
    }
    static bool Related(const GameObject* a, const GameObject* b) {
        return a == b || IsAncestor(a, b) || IsAncestor(b, a);
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
        const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
        return w > 1 && h > 1;
    }
    bool Inside(const Rect& r) const {
        return r.x >= kEdgeMargin && r.y >= kEdgeMargin && r.x + r.width <= screen_.x - kEdgeMargin &&
               r.y + r.height <= screen_.y - kEdgeMargin;
    }
    bool FullScreen(const Rect& r) const { return r.width >= screen_.x * 0.9f && r.height >= screen_.y * 0.9f; }

    static Rect WorldBox(const GameObject* object) {
        Vector3 c[4];
        RectTransform::Of(object->transform())->GetWorldCorners(c);
        return Rect::MinMaxRect(std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                                std::max(c[0].y, c[2].y));
    }
    // The part of the box that masks above the object let through; empty when none.
    static Rect Clipped(const GameObject* object, Rect box) {
        for (const GameObject* p = object->parent(); p; p = p->parent()) {
            const auto* mask = p->GetComponent<RectMask2D>();
            if (!mask || !mask->isActiveAndEnabled()) continue;
            const RectInt clip = mask->ClipRect();
            const float x0 = std::max(box.x, static_cast<float>(clip.x));
            const float y0 = std::max(box.y, static_cast<float>(clip.y));
            const float x1 = std::min(box.x + box.width, static_cast<float>(clip.xMax()));
            const float y1 = std::min(box.y + box.height, static_cast<float>(clip.yMax()));
            box = Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
        }
        return box;
    }
    static float GroupAlpha(const GameObject* object) {
        float alpha = 1;
        for (const GameObject* p = object; p; p = p->parent())
            if (const auto* group = p->GetComponent<CanvasGroup>(); group && group->enabled()) alpha *= group->alpha;
        return alpha;
    }
    // The element, or something of its own, is the topmost thing hit at some point of its box.
    static bool Reached(const GameObject* object, const Rect& box) {
        EventSystem* events = EventSystem::current();
        if (!events) return false;
        std::vector<RaycastResult> hits;
        for (int i = 1; i <= 5; ++i) {
            for (int j = 1; j <= 5; ++j) {
                const Vector2 p{box.x + box.width * static_cast<float>(i) / 6,
                                box.y + box.height * static_cast<float>(j) / 6};
                events->RaycastAll(p, hits);
                if (!hits.empty() && Related(hits.front().gameObject, object)) return true;
            }
        }
        return false;
    }
    static bool TakesPresses(Behaviour* b) {
        return dynamic_cast<IPointerClickHandler*>(b) || dynamic_cast<IPointerDownHandler*>(b) ||
               dynamic_cast<IBeginDragHandler*>(b) || dynamic_cast<LongPressTooltipBase*>(b);
    }

    std::vector<Item> Pressable() const {
        std::vector<Item> items;
        for (Behaviour* b : FindObjectsOfType<Behaviour>()) {
            GameObject* object = b->gameObject();
            if (!b->isActiveAndEnabled() || !TakesPresses(b) || !RectTransform::Of(object->transform())) continue;
            const auto* graphic = object->GetComponent<Graphic>();
            if (!graphic || !graphic->raycastTarget || !graphic->enabled()) continue;
            if (std::any_of(items.begin(), items.end(), [&](const Item& i) { return i.object == object; })) continue;
            const Rect box = Clipped(object, WorldBox(object));
            if (box.width <= 1 || box.height <= 1 || FullScreen(box) || GroupAlpha(object) < 0.01f) continue;
            if (!Reached(object, box)) continue;
            items.push_back({object, box, PathOf(object)});
        }
        return items;
    }

    // A label with no line break of its own is a caption meant for one line when it names a
    // button (a button's caption is one line by this game's look) or when its box is less than two
    // lines tall. Wrapped, its last characters drop onto a line of their own, like a lone 桩 under
    // 「中级・击打木人」, or hang out of the box.
    static bool WrapsOffOneLine(const Label& label) {
        if (label.text().find('\n') != std::string::npos) return false;
        const float oneLine = label.GetPreferredValues(0).y;
        const GameObject* parent = label.gameObject()->parent();
        const bool caption = parent && parent->GetComponent<Button>();
        if (oneLine <= 0 || (!caption && RectTransform::Of(label.transform())->rect().height >= 2 * oneLine))
            return false;
        // As laid out, since a caption may be set smaller to fit its box.
        if (label.lineCount() > 1) return true;
        for (int i = 0; i < label.characterCount(); ++i)
            if (label.CharacterInfo(i).line < 0) return true;  // cut off by truncation
        return false;
    }
    // The canvas an object draws with: the nearest one above it that sorts on its own.
    static const Canvas* SortingCanvas(const GameObject* object) {
        for (const GameObject* p = object; p; p = p->parent())
            if (const auto* c = p->GetComponent<Canvas>(); c && c->sortsOnItsOwn()) return c;
        return nullptr;
    }
    static std::vector<const GameObject*> Chain(const GameObject* object) {
        std::vector<const GameObject*> chain;
        for (const GameObject* p = object; p; p = p->parent()) chain.insert(chain.begin(), p);
        return chain;
    }
    // Within one canvas: `a` is drawn after `b` (children after their parents, siblings in order).
    static bool DrawnAfter(const GameObject* a, const GameObject* b) {
        const auto ca = Chain(a), cb = Chain(b);
        size_t i = 0;
        while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
        if (i == ca.size() || i == cb.size()) return false;
        return ca[i]->transform()->GetSiblingIndex() > cb[i]->transform()->GetSiblingIndex();
    }
    // Nothing that takes presses is drawn over the middle of the label's ink.
    static bool Seen(const Label& label, const Rect& ink) {
        EventSystem* events = EventSystem::current();
        const Canvas* own = SortingCanvas(label.gameObject());
        if (!events || !own) return true;
        std::vector<RaycastResult> hits;
        events->RaycastAll({ink.x + ink.width / 2, ink.y + ink.height / 2}, hits);
        for (const RaycastResult& hit : hits) {
            if (Related(hit.gameObject, label.gameObject())) continue;
            const Canvas* theirs = SortingCanvas(hit.gameObject);
            if (theirs != own ? hit.sortingOrder > own->sortingOrder : DrawnAfter(hit.gameObject, label.gameObject()))
                return false;
        }
        return true;
    }

    std::vector<Item> SeenTexts() const {
        std::vector<Item> items;
        for (Label* label : FindObjectsOfType<Label>()) {
            if (!label->isActiveAndEnabled() || label->text().empty() || label->color.a < 0.01f) continue;
            if (GroupAlpha(label->gameObject()) < 0.01f) continue;
            Rect ink;
            if (!InkBox(*label, ink)) continue;
            const Rect box = Clipped(label->gameObject(), ink);
            if (box.width <= 1 || box.height <= 1 || !Seen(*label, box)) continue;
            items.push_back({label->gameObject(), box, PathOf(label->gameObject()) + " \"" + label->text() + "\""});
        }
        return items;
    }

    Vector2Int screen_;
};

}  // namespace engine
