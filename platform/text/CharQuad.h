#pragma once
// One laid-out character of a Label as text effects see it: its quad in the label's local space
// (y up), its colour and where it came from in the text.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace engine {

struct CharQuad {
    // False for a line break, a control character and a character on a line dropped by truncation.
    bool visible = false;
    // bottom-left, top-left, top-right, bottom-right in the label's local space (y up).
    Vector2 corners[4];
    Color color;
    // UTF-16 index in the text as set (tags count) where the character starts.
    int utf16Index = 0;
    char32_t cp = 0;
    // Line it sits on; -1 on a dropped line.
    int line = -1;
};

}  // namespace engine
