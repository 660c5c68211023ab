#pragma once
// The backpack as a modal panel: two tabs, each a grid of cells with its item palette on the
// left (items of 1×1 to 2×3 cells).
#include "platform/core/GameObject.h"
#include "platform/math/Vector2Int.h"
#include "scenes/ScreenTexts.h"

class BackpackPanel {
public:
    static constexpr float kCell = 100;
    // One kind of item on the palette: its picture, its footprint and its name's text id.
    struct ItemKind {
        const char* sprite;
        engine::Vector2Int size;
        int nameId;
    };
    static engine::GameObject* Build(engine::Transform* parent, ScreenTexts& texts);
};
