/*
 * Measures the panel's corners, divides out its current scale and applies the largest uniform
 * scale up to 1 that fits.
 */
#include "Script/mobile/ShrinkToScreen.h"

#include <algorithm>

#include "platform/app/Screen.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

void ShrinkToScreen::Fit() {
    RectTransform* rect = RectTransform::Of(transform());
    if (!rect) return;
    const float scale = transform()->localScale().x;
    if (scale <= 0) return;
    Vector3 c[4];
    rect->GetWorldCorners(c);
    // The panel's size on screen at scale 1.
    const float width = (c[2].x - c[0].x) / scale, height = (c[2].y - c[0].y) / scale;
    if (width <= 0 || height <= 0) return;
    // A 1000 by 500 panel on an 800 by 600 screen with margin 8 gets min(1, 0.784, 1.168) = 0.784.
    const float fit = std::min({1.0f, (static_cast<float>(Screen::width()) - 2 * margin) / width,
                                (static_cast<float>(Screen::height()) - 2 * margin) / height});
    if (fit > 0 && fit != scale) transform()->setLocalScale({fit, fit, 1});
}
