#pragma once
// The player screens of the exploration scene's free rounds: the skill-book screen, the stat
// panel and the backpack on a canvas of their own, and the three buttons that open them.
#include "platform/core/Transform.h"

class PlayerScreens {
public:
    static constexpr int kSortingOrder = 19;
    // The buttons go under `buttonParent` (shown with the free-round controls).
    static void Build(engine::Transform* buttonParent);
};
