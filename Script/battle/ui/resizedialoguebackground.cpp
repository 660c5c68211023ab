/*
 * Measures in LateUpdate, so text set during the same frame's Update already counts.
 */
#include "Script/battle/ui/resizedialoguebackground.h"

#include <algorithm>

void resizedialoguebackground::LateUpdate() {
    if (!background || !text) return;
    const engine::Vector2 preferred = text->GetPreferredValues(maxWidth);
    // With the default padding and limit, a preferred width of 300 gives 340, while 790 is held at
    // 800.
    const float width = std::min(preferred.x + 2 * padding.x, maxWidth);
    const float height = preferred.y + 2 * padding.y;
    background->setSizeDelta({width, height});
}
