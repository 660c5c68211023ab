/*
 * Turns styled characters into positioned quads by running several passes over one result: measure
 * each character, cut the run into lines, move the boxes along their line, then align the lines in
 * the box. The order is fixed, because until the last pass corners[1] and corners[3] hold a box's
 * minimum and maximum rather than finished corners. Truncation comes just before alignment, so
 * vertical alignment counts only the lines that are kept. Preferred sizes use the same passes
 * without truncation or alignment, so they break lines where a real layout of that width would. Y
 * grows downward from the top of the box.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {

// Width a line may exceed its limit by, so float sums of exact advances never wrap early.
constexpr float kFitSlack = 1e-3f;

bool IsLineBreak(char32_t cp) { return cp == '\n'; }
// Zero-width and never drawn ('\r' of a "\r\n", other C0 controls); a tab is spacing, not a control.
bool IsControl(char32_t cp) { return (cp < 0x20 && cp != '\t') || cp == 0x7F; }
// 0x3000 is the full-width space. The no-break space is not listed, so it does not open a break by
// itself.
bool IsSpace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

// Whether a line may start at chars[i] (i > 0) without a forced break.
bool CanBreakBefore(std::span<const RichChar> chars, std::size_t i) {
    char32_t before = chars[i - 1].cp, at = chars[i].cp;
    // The bans are tested before the permissions, so closing punctuation stays with what precedes
    // it even after a space or a wide character. A space never starts a wrapped line this way; it
    // stays at the end of the line before.
    if (IsSpace(at) || TextLayout::IsClosingPunctuation(at) || TextLayout::IsOpeningPunctuation(before))
        return false;
    if (IsSpace(before)) return true;
    return FontMetrics::IsWide(before) || FontMetrics::IsWide(at);
}

// Where to cut a line with no break opportunity when chars[i] does not fit: before i, or a little earlier so
// the next line does not start with closing punctuation nor this one end with an opening bracket.
std::size_t ForcedBreak(std::span<const RichChar> chars, std::size_t lineStart, std::size_t i) {
    // j stops above lineStart, so the line keeps at least one character. For "abc," with the comma
    // not fitting (i = 3), j = 3 is refused because of the comma and j = 2 is taken: the lines are
    // "ab" and "c,". If no place qualifies, the cut falls at i.
    for (std::size_t j = i; j > lineStart; --j) {
        if (!TextLayout::IsClosingPunctuation(chars[j].cp) &&
            !TextLayout::IsOpeningPunctuation(chars[j - 1].cp))
            return j;
    }
    return i;
}

// Needs i > 0. Controls have no width or glyph, so a pair that includes one is not kerned.
float Kern(std::span<const RichChar> chars, std::size_t i, float size, const FontMetrics& metrics) {
    char32_t left = chars[i - 1].cp, right = chars[i].cp;
    return IsControl(left) || IsControl(right) ? 0.0f : metrics.Kerning(left, right, size);
}

// Advances into laid[i].advance and glyph boxes (relative to the pen) into corners[1] (min) and corners[3]
// (max).
void Measure(std::span<const RichChar> chars, const TextStyle& style, const FontMetrics& metrics,
             std::vector<LaidChar>& laid) {
    laid.resize(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const RichChar& rc = chars[i];
        LaidChar& lc = laid[i];
        // The vector is reused between layouts, so each entry is reset; otherwise a control
        // character, skipped below, would keep the box and advance of an earlier text.
        lc = LaidChar();
        // Every source character gets an entry, controls and line breaks included, so an index
        // means the same character in both arrays.
        lc.index = static_cast<int>(i);
        lc.bold = style.bold || rc.bold;
        lc.color = rc.hasColor ? rc.color : style.color;
        lc.visible = !IsControl(rc.cp);
        if (!lc.visible) continue;
        GlyphMetrics glyph = metrics.Glyph(rc.cp, style.fontSize, lc.bold);
        lc.advance = glyph.advance;
        lc.corners[1] = {glyph.box.xMin(), glyph.box.yMin()};
        lc.corners[3] = {glyph.box.xMax(), glyph.box.yMax()};
    }
}

// Greedy breaking into lines [first, end); limit <= 0 breaks only at '\n'.
void BreakLines(std::span<const RichChar> chars, const std::vector<LaidChar>& laid, float limit, float size,
                const FontMetrics& metrics, std::vector<LineInfo>& lines) {
    lines.clear();
    // Empty text has no lines at all, while "\n" alone has two: the one it ends and an empty one
    // after it.
    if (chars.empty()) return;
    // lastBreak equal to lineStart means that the current line has offered no break yet.
    std::size_t lineStart = 0, lastBreak = 0, i = 0;
    float pen = 0;
    auto endLine = [&](std::size_t end, bool wrapped) {
        LineInfo line;
        line.first = static_cast<int>(lineStart);
        line.end = static_cast<int>(end);
        line.wrapped = wrapped;
        lines.push_back(line);
        lineStart = lastBreak = end;
        pen = 0;
    };
    while (i < chars.size()) {
        char32_t cp = chars[i].cp;
        if (IsLineBreak(cp)) {
            // The index moves first, so the '\n' belongs to the line it ends.
            endLine(++i, false);
            continue;
        }
        // A line's first character is taken without a width check, so the loop moves on even when
        // the limit is narrower than one glyph. It is not kerned against the end of the previous
        // line either.
        if (i == lineStart) {
            pen = laid[i++].advance;
            continue;
        }
        // Recorded before the width check, so the character that does not fit can itself start the
        // next line.
        if (CanBreakBefore(chars, i)) lastBreak = i;
        float step = Kern(chars, i, size, metrics) + laid[i].advance;
        // Spaces and controls may hang past the limit; only a character with ink forces a wrap.
        if (limit > 0 && pen + step > limit + kFitSlack && !IsSpace(cp) && !IsControl(cp)) {
            // i goes back to the cut, and the characters after it are measured again on the new
            // line. With advances of 10, no kerning and a limit of 45, "aa bb" reaches 50 at the
            // last b, so i returns to 3 and the lines are "aa " and "bb".
            i = lastBreak > lineStart ? lastBreak : ForcedBreak(chars, lineStart, i);
            endLine(i, true);
            continue;
        }
        pen += step;
        ++i;
    }
    // A text ending in '\n' ends with an empty line.
    endLine(chars.size(), false);
}

// Pen positions within each line: moves the boxes by the pen and sets each line's width.
void PlaceInLines(std::span<const RichChar> chars, float size, const FontMetrics& metrics,
                  std::vector<LaidChar>& laid, std::vector<LineInfo>& lines) {
    for (std::size_t l = 0; l < lines.size(); ++l) {
        LineInfo& line = lines[l];
        float pen = 0, inked = 0;
        for (int i = line.first; i < line.end; ++i) {
            std::size_t at = static_cast<std::size_t>(i);
            // Kerning must be skipped and added exactly as in BreakLines, or lines would come out
            // wider than the width they were broken at.
            if (i > line.first) pen += Kern(chars, at, size, metrics);
            LaidChar& lc = laid[at];
            lc.line = static_cast<int>(l);
            lc.corners[1].x += pen;
            lc.corners[3].x += pen;
            pen += lc.advance;
            if (!IsSpace(chars[at].cp) && lc.visible) inked = pen;
        }
        // A wrapped line leaves out its trailing spaces, so right and centre alignment follow the
        // ink: "aa " with advances of 10 is 20 wide, not 30. Lines ended by '\n' or by the end of
        // the text keep theirs.
        line.width = line.wrapped ? inked : pen;
    }
}

// Line spacing is a fraction of the line height here: 0.5 puts baselines 1.5 line heights apart.
float LineStep(const TextStyle& style, const FontMetrics& metrics) {
    return metrics.LineHeight(style.fontSize) * (1 + style.lineSpacing);
}

float BlockHeight(std::size_t lineCount, const TextStyle& style, const FontMetrics& metrics) {
    if (lineCount == 0) return 0;
    // The extra spacing goes between lines, not after the last. With a line height of 20 and
    // spacing of 0.5, three lines take 2 * 30 + 20 = 80.
    return static_cast<float>(lineCount - 1) * LineStep(style, metrics) + metrics.LineHeight(style.fontSize);
}

// Measures, breaks and places, leaving boxes relative to each line's pen origin.
void Run(std::span<const RichChar> chars, const TextStyle& style, float limit, const FontMetrics& metrics,
         TextLayoutResult& out) {
    Measure(chars, style, metrics, out.chars);
    BreakLines(chars, out.chars, limit, style.fontSize, metrics, out.lines);
    PlaceInLines(chars, style.fontSize, metrics, out.chars, out.lines);
    // Taken before any truncation, so the preferred size covers all lines even when some are
    // dropped later.
    float widest = 0;
    for (const LineInfo& line : out.lines) widest = std::max(widest, line.width);
    out.preferredSize = {widest, BlockHeight(out.lines.size(), style, metrics)};
}

// How many lines fit whole in the box's height.
std::size_t LinesThatFit(std::size_t lineCount, float height, const TextStyle& style,
                         const FontMetrics& metrics) {
    // Can be 0 when even the first line is too tall, and then every line is dropped. With line
    // height 20 and spacing 0.5, a height of 70 holds two lines (50) but not three (80).
    std::size_t fit = 0;
    while (fit < lineCount && BlockHeight(fit + 1, style, metrics) <= height + kFitSlack) ++fit;
    return fit;
}

void DropLines(std::size_t kept, TextLayoutResult& out) {
    // Also keeps the index below in range when nothing has to go.
    if (kept >= out.lines.size()) return;
    std::size_t firstDropped = static_cast<std::size_t>(out.lines[kept].first);
    // Dropped characters are hidden rather than erased, so the indexes of the result still match
    // the source. Their line of -1 marks them as belonging to none, and Align, which walks only
    // the kept lines, leaves them alone.
    for (std::size_t i = firstDropped; i < out.chars.size(); ++i) {
        LaidChar& lc = out.chars[i];
        lc.visible = false;
        lc.line = -1;
        lc.corners[1] = lc.corners[3] = Vector2();
    }
    out.lines.resize(kept);
}

// The share of a line's free width that goes to its left; left alignments take the default of 0.
float HorizontalFactor(TextAlign align) {
    switch (align) {
        case TextAlign::UpperCenter:
        case TextAlign::MiddleCenter:
        case TextAlign::LowerCenter:
            return 0.5f;
        case TextAlign::UpperRight:
        case TextAlign::MiddleRight:
        case TextAlign::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

float VerticalFactor(TextAlign align) {
    switch (align) {
        case TextAlign::MiddleLeft:
        case TextAlign::MiddleCenter:
        case TextAlign::MiddleRight:
            return 0.5f;
        case TextAlign::LowerLeft:
        case TextAlign::LowerCenter:
        case TextAlign::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

// Positions the lines in the box and turns each box into its quad.
void Align(const TextStyle& style, Vector2 boxSize, const FontMetrics& metrics, TextLayoutResult& out) {
    float block = BlockHeight(out.lines.size(), style, metrics);
    // For a box 100 high and a block of 80, this gives 0, 10 or 20 for upper, middle and lower. A
    // block taller than the box makes the free space negative, so middle text spills out equally
    // at both ends and lower text at the top.
    float top = (boxSize.y - block) * VerticalFactor(style.align);
    float step = LineStep(style, metrics);
    float ascent = metrics.Ascent(style.fontSize);
    float hFactor = HorizontalFactor(style.align);
    for (std::size_t l = 0; l < out.lines.size(); ++l) {
        LineInfo& line = out.lines[l];
        line.x = (boxSize.x - line.width) * hFactor;
        line.baseline = top + ascent + static_cast<float>(l) * step;
        for (int i = line.first; i < line.end; ++i) {
            LaidChar& lc = out.chars[static_cast<std::size_t>(i)];
            // All four edges are read before any corner is written, because corners[1] and
            // corners[3] are both the source box and part of the finished quad. The quad runs from
            // lower left through upper left and upper right to lower right.
            float left = line.x + lc.corners[1].x, right = line.x + lc.corners[3].x;
            float upper = line.baseline + lc.corners[1].y, lower = line.baseline + lc.corners[3].y;
            lc.corners[0] = {left, lower};
            lc.corners[1] = {left, upper};
            lc.corners[2] = {right, upper};
            lc.corners[3] = {right, lower};
        }
    }
}

// 0 stands for no limit, so a box of zero or negative width leaves lines unwrapped instead of
// putting one character on each.
float WidthLimit(const TextStyle& style, float width) { return style.wrap && width > 0 ? width : 0; }

}  // namespace

TextLayoutResult TextLayout::Layout(std::span<const RichChar> chars, const TextStyle& style, Vector2 boxSize,
                                    const FontMetrics& metrics) {
    TextLayoutResult out;
    Layout(chars, style, boxSize, metrics, out);
    return out;
}

// Everything in `out` is rebuilt, but its vectors keep their storage, so a caller that passes the
// same result again avoids new allocations when the text has not grown.
void TextLayout::Layout(std::span<const RichChar> chars, const TextStyle& style, Vector2 boxSize,
                        const FontMetrics& metrics, TextLayoutResult& out) {
    Run(chars, style, WidthLimit(style, boxSize.x), metrics, out);
    if (style.overflow == Overflow::Truncate)
        DropLines(LinesThatFit(out.lines.size(), boxSize.y, style, metrics), out);
    Align(style, boxSize, metrics, out);
}

Vector2 TextLayout::PreferredSize(std::span<const RichChar> chars, const TextStyle& style, float maxWidth,
                                  const FontMetrics& metrics) {
    TextLayoutResult scratch;
    Run(chars, style, WidthLimit(style, maxWidth), metrics, scratch);
    return scratch.preferredSize;
}

Vector2 TextLayout::PreferredSize(std::string_view richText, const TextStyle& style, float maxWidth,
                                  const FontMetrics& metrics) {
    // The parsed characters are a temporary that lives until the call returns, and the size comes
    // back by value, so no view of them is left behind.
    return PreferredSize(RichText::Parse(richText), style, maxWidth, metrics);
}

// Both line-breaking paths use this list and the opening one, so a change here moves wraps at
// ordinary breaks and at forced cuts. Straight quotes, which can open or close, are in neither
// list.
bool TextLayout::IsClosingPunctuation(char32_t cp) {
    switch (cp) {
        case ',':
        case '.':
        case '!':
        case '?':
        case ';':
        case ':':
        case ')':
        case ']':
        case '}':
        case 0x2019:
        case 0x201D:
        case 0x2026:  // ’ ” …
        case 0x3001:
        case 0x3002:  // 、 。
        case 0x3009:
        case 0x300B:
        case 0x300D:
        case 0x300F:
        case 0x3011:  // 〉 》 」 』 】
        case 0x3015:
        case 0x3017:
        case 0x3019:  // 〕 〗 〙
        case 0xFF01:
        case 0xFF09:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF1A:
        case 0xFF1B:  // ！ ） ， ． ： ；
        case 0xFF1F:
        case 0xFF3D:
        case 0xFF5D:  // ？ ］ ｝
            return true;
        default:
            return false;
    }
}

// A line may not end with one of these when a wrap can be placed elsewhere, so a bracket moves
// down with the text it opens.
bool TextLayout::IsOpeningPunctuation(char32_t cp) {
    switch (cp) {
        case '(':
        case '[':
        case '{':
        case 0x2018:
        case 0x201C:  // ‘ “
        case 0x3008:
        case 0x300A:
        case 0x300C:
        case 0x300E:
        case 0x3010:  // 〈 《 「 『 【
        case 0x3014:
        case 0x3016:
        case 0x3018:  // 〔 〖 〘
        case 0xFF08:
        case 0xFF3B:
        case 0xFF5B:  // （ ［ ｛
            return true;
        default:
            return false;
    }
}

}  // namespace engine
