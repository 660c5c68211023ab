#pragma once
// Rich-text markup: <color=...>, </color>, <b>, </b>. Everything else shows as written.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace engine {

// One visible character of a marked-up text and the styling its tags gave it.
struct RichChar {
    char32_t cp = 0;
    // Where the character sits in the source text (tags included), so callers can map back.
    int sourceByte = 0;
    int utf16Index = 0;
    // False when no colour tag is open: the label's own colour applies.
    bool hasColor = false;
    Color color;
    bool bold = false;
};

// Parses the markup. Colour values are "#RRGGBB", "#RRGGBBAA" or a name (aqua, black, blue, brown, cyan,
// darkblue, fuchsia, gray, grey, green, lightblue, lime, magenta, maroon, navy, olive, orange, purple, red,
// silver, teal, white, yellow; any case), optionally in single or double quotes. Tag names are lower case and
// take no spaces. Colours nest and </color> restores the one before; <b> nests too. A tag left open applies
// to the end. A closing tag with nothing open, an unknown or malformed tag and a stray '<' or '>' are visible
// text. Invalid UTF-8 reads as U+FFFD.
class RichText {
public:
    static std::vector<RichChar> Parse(std::string_view text);
    // Same, into a caller's buffer so a label re-parsing its text reuses the storage.
    static void Parse(std::string_view text, std::vector<RichChar>& out);
    // The visible text as UTF-8.
    static std::string StripTags(std::string_view text);
    static int VisibleUtf16Length(std::string_view text);
    // Looks up a colour name as used in <color=NAME> (any case).
    static bool NamedColor(std::string_view name, Color& out);
};

}  // namespace engine
