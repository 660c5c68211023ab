#pragma once
// The colours of the game's interface: warm ink on dark lacquer, gold for names and titles.
#include "platform/math/Color.h"

struct UiPalette {
    static inline const engine::Color ink{0.96f, 0.92f, 0.82f, 1};
    static inline const engine::Color gold{0.85f, 0.72f, 0.42f, 1};
    static inline const engine::Color dim{0.7f, 0.65f, 0.55f, 1};
    static inline const engine::Color alert{0.93f, 0.38f, 0.30f, 1};
    static inline const engine::Color track{0.16f, 0.13f, 0.10f, 0.9f};
};
