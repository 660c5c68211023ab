#pragma once
// Whether an interface element lies wholly within the game's view on a window of the given size,
// and the window sizes the screens are checked at: every size the settings list, and two other
// shapes (where the view is a 16:9 rect between bars).
#include <gtest/gtest.h>

#include <string>

#include "platform/app/Screen.h"
#include "platform/math/Vector2Int.h"
#include "platform/ui/RectTransform.h"

namespace screenbounds {

inline const engine::Vector2Int kSizes[] = {{1280, 720}, {1600, 900}, {1920, 1080}, {960, 600}, {800, 800}};

inline std::string Name(engine::Vector2Int size) {
    return std::to_string(size.x) + "x" + std::to_string(size.y);
}

inline void ExpectOnScreen(const engine::Transform* t, engine::Vector2Int size, const std::string& what) {
    engine::Vector3 c[4];
    engine::RectTransform::Of(t)->GetWorldCorners(c);
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    EXPECT_TRUE(c[0].x >= 0 && c[0].y >= 0 && c[2].x <= w && c[2].y <= h)
        << what << " at " << Name(size) << ": (" << c[0].x << ", " << c[0].y << ") to (" << c[2].x << ", "
        << c[2].y << ")";
}

}  // namespace screenbounds
