#pragma once
// Line breaking and placement of parsed rich text in a box.

#include <span>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/text/FontMetrics.h"
#include "platform/text/RichText.h"

namespace engine {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// What to do with lines below the box: draw them anyway, or drop every line that does not fit whole.
enum class Overflow { Overflow, Truncate };

struct TextStyle {
    float fontSize = 36;
    // Colour of characters no colour tag covers.
    Color color = Color::white();
    TextAlign align = TextAlign::UpperLeft;
    // Extra space between lines, in font-size units (0.2 adds a fifth of the line height).
    float lineSpacing = 0;
    bool wrap = true;
    // Bold for every character, on top of <b>.
    bool bold = false;
    Overflow overflow = Overflow::Overflow;
};

// One input character placed in the box (origin at its top-left, x right, y down).
struct LaidChar {
    // Index into the laid-out characters.
    int index = 0;
    // False for a line break, a control character and a character on a dropped line. A space is visible
    // (its box may be empty with a real font).
    bool visible = false;
    // The glyph quad: bottom-left, top-left, top-right, bottom-right. Text effects offset these.
    Vector2 corners[4];
    Color color;
    bool bold = false;
    float advance = 0;
    // Index into TextLayoutResult::lines; -1 on a dropped line.
    int line = -1;
};

// One laid-out line: characters [first, end), a trailing '\n' included.
struct LineInfo {
    int first = 0;
    int end = 0;
    // Pen advance of the line; at a wrap the spaces it ends with are left out.
    float width = 0;
    // Left edge of the line after alignment, and its baseline, in box coordinates.
    float x = 0;
    float baseline = 0;
    // True when the line ends because the next character did not fit, false at '\n' or the end.
    bool wrapped = false;
};

struct TextLayoutResult {
    std::vector<LaidChar> chars;
    // The lines shown (dropped lines are not listed).
    std::vector<LineInfo> lines;
    // Widest line and height of all lines (dropped ones included) under the box's width limit.
    Vector2 preferredSize;
};

// Greedy line breaker. With wrap on and a box width above 0, a line may break after a run of spaces, before
// or after a wide (CJK) character, and anywhere inside a word longer than the line. A line never starts with
// closing punctuation (，。、！？；：」』）》〉】〕,.!?;:)]}”’ and the like) nor ends with an opening
// bracket: the break moves back to take the character before along, unless that would leave the line empty.
// Lines are LineHeight * (1 + lineSpacing) apart, the first baseline one ascent below the block's top, and
// the block is (lines - 1) such steps plus one LineHeight tall.
class TextLayout {
public:
    static TextLayoutResult Layout(std::span<const RichChar> chars, const TextStyle& style, Vector2 boxSize,
                                   const FontMetrics& metrics);
    // Same, into a caller's result so a label re-laying out its text reuses the storage.
    static void Layout(std::span<const RichChar> chars, const TextStyle& style, Vector2 boxSize,
                       const FontMetrics& metrics, TextLayoutResult& out);

    // Widest line and total height; maxWidth <= 0 (or style.wrap off) means no width limit.
    static Vector2 PreferredSize(std::span<const RichChar> chars, const TextStyle& style, float maxWidth,
                                 const FontMetrics& metrics);
    static Vector2 PreferredSize(std::string_view richText, const TextStyle& style, float maxWidth,
                                 const FontMetrics& metrics);

    static bool IsClosingPunctuation(char32_t cp);
    static bool IsOpeningPunctuation(char32_t cp);
};

}  // namespace engine
