#pragma once
// Where the picture of one frame differs from the one before, so a host that keeps the last
// picture can draw that part again and leave the rest: a typed character repaints a few glyphs,
// not the screen. Quads of the two lists that look the same are paired in order (quads more or
// less in places, as typing adds, leave the pairs around them intact); what is not paired, in
// either frame, is damaged.
#include <optional>

#include "platform/math/RectInt.h"
#include "platform/math/Vector2Int.h"
#include "platform/render/DrawList.h"

namespace engine {

class DrawDamage {
public:
    // The pixels to draw again for `next` to replace `shown` on a screen of `screen` pixels:
    // nothing when no pixel changes, the whole screen when the clear colour does.
    static std::optional<RectInt> Between(const DrawList& shown, const DrawList& next, Vector2Int screen);
    // Gives the idle-motion quads of `next` that pair with idle-motion quads of `shown` the
    // vertices they had there, so a frame drawn for another reason leaves a drift where it was
    // (it moves at its own rate). True when any of them had moved.
    static bool KeepAmbientFrom(const DrawList& shown, DrawList& next);
    // One past the last quad of idle motion (0 when there is none): what follows it stays put
    // while only idle motion moves.
    static int AmbientEnd(const DrawList& list);
    // The quads of `a` from `aFrom` on and those of `b` from `bFrom` on draw the same pixels.
    static bool SameTail(const DrawList& a, int aFrom, const DrawList& b, int bFrom);
};

}  // namespace engine
