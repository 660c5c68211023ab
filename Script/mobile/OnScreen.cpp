#include "Script/mobile/OnScreen.h"

#include <algorithm>

#include "platform/app/Screen.h"

using namespace engine;

namespace {
// How far [low, high] must move to lie inside [0, size] less the margins; the low edge wins
// when the span is wider than the room.
float Shift(float low, float high, float size) {
    const float lowest = OnScreen::kMargin, highest = size - OnScreen::kMargin;
    if (low < lowest) return lowest - low;
    if (high > highest) return std::max(highest - high, lowest - low);
    return 0;
}
}  // namespace

void OnScreen::Place(RectTransform& rect, Vector2 anchoredPosition) {
    rect.setAnchoredPosition(anchoredPosition);
    Vector3 c[4];
    rect.GetWorldCorners(c);  // bottom-left, top-left, top-right, bottom-right
    const float dx = Shift(c[0].x, c[2].x, static_cast<float>(Screen::width()));
    // y is up: keep the top edge on screen when the panel is taller than the room.
    const float dy =
        -Shift(-c[2].y + static_cast<float>(Screen::height()), -c[0].y + static_cast<float>(Screen::height()),
               static_cast<float>(Screen::height()));
    if (dx == 0 && dy == 0) return;
    // World offsets are screen pixels; the parent's scale turns them into local units.
    const Transform* parent = rect.parent();
    const Vector3 scale = parent ? parent->lossyScale() : Vector3::one();
    rect.setAnchoredPosition(anchoredPosition +
                             Vector2{scale.x != 0 ? dx / scale.x : 0, scale.y != 0 ? dy / scale.y : 0});
}
