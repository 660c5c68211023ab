#pragma once
// The backpack as a modal panel: two tabs, each a grid of cells with its item palette on the
// left (items of 1×1 to 2×3 cells).
#include "Script/backpacksystem/BackpackGridManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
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
    // A grid of columns × rows cells centred at `at`: cells laid out by a grid layout from the
    // top left with no gaps, and the items' parent on the same rectangle above them.
    static BackpackGridManager* BuildGrid(engine::Transform* parent, int columns, int rows,
                                          engine::Vector2 at);
    // An item of that kind: its picture at cell size, with a BackpackItem of its footprint.
    static engine::Template ItemTemplate(const ItemKind& kind);
};
