#pragma once
// Keeps a panel that opens beside what it explains (a buff's tip over its icon) wholly on
// screen: near an edge it slides inward, the least distance that brings it back.
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"

class OnScreen {
public:
    // Pixels left between the panel and the screen's edge.
    static constexpr float kMargin = 8;

    // Places `rect` at `anchoredPosition`, then slides it inside the screen. A panel larger than
    // the screen keeps its left and top edges on screen, where its text begins.
    static void Place(engine::RectTransform& rect, engine::Vector2 anchoredPosition);
};
