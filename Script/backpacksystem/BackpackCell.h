#pragma once
// One cell of a backpack grid: its column and row, the item lying on it and the colour it
// returns to after a preview.
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"

class BackpackItem;
class BackpackGridManager;

class BackpackCell : public engine::Behaviour {
public:
    int x = 0;
    int y = 0;
    engine::Ref<BackpackItem> occupiedItem;
    engine::Ref<engine::Image> image;
    engine::Color baseColor = engine::Color::white();
    // The grid that set this cell up; a drop or a preview on the cell goes through it.
    engine::Ref<BackpackGridManager> grid;

    // With a colour the image takes it; without one it takes `baseColor` back.
    void SetHighlight(std::optional<engine::Color> color);

protected:
    void Awake() override;
};
