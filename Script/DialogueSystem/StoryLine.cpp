/*
 * Classifies and cleans single story lines without keeping any state, so the calls can come in any
 * order. White space is judged per UTF-8 code point by a few local helpers, on which Trim and,
 * through it, the blank, comment and command-only tests rest. The flow test is the inline-command
 * test turned round, and the command-only test works on what RemoveTags leaves over.
 * ApplyReadColor takes its span pattern from the caller, who can get it from ColorSpanRegex.
 */
#include "Script/DialogueSystem/StoryLine.h"

#include <array>

#include "platform/text/Regex.h"

namespace {

// The prefixes stand without their opening brace, which HasInlineCommand has already found. An
// entry that ends in "}" matches only the complete tag, while the others match any tag that begins
// that way. Comparison is case-sensitive, hence the two spellings of the flag commands. A command
// added here stops its lines from counting as flow lines.
constexpr std::array<std::string_view, 31> kInlinePrefixes = {"RC",
                                                              "CBG",
                                                              "CCG",
                                                              "Delay",
                                                              "LC",
                                                              "Call_",
                                                              "Close_",
                                                              "Open_",
                                                              "SetBG_",
                                                              "SBGmat_",
                                                              "Tbox_",
                                                              "setflag:",
                                                              "SetFlag:",
                                                              "addflag:",
                                                              "AddFlag:",
                                                              "Shake_",
                                                              "TextShake}",
                                                              "TextWave}",
                                                              "TextStop}",
                                                              "SlideIn_",
                                                              "SlideOut_",
                                                              "FadeIn_",
                                                              "FadeOut_",
                                                              "ScreenFadeOut_",
                                                              "ScreenFadeIn_",
                                                              "GetBook_",
                                                              "set_equip_skill:",
                                                              "Achievement_",
                                                              "non_reduceevent}",
                                                              "addcurrentround}",
                                                              "setup_"};

// These are the code points with the Unicode White_Space property. The zero-width space U+200B is
// not among them, so it survives trimming.
bool IsSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Length in bytes of the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
    // The tests run from the highest lead byte down, so each needs only a lower bound: 0xE3 fails
    // the first and gives 3.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The code point at pos when it is a well-formed sequence, else U+FFFD (never a space).
char32_t DecodeAt(std::string_view text, std::size_t pos, std::size_t len) {
    // A sequence cut off by the end of the text must not be read past it.
    if (pos + len > text.size()) return 0xFFFD;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    if (len == 1) return byte(0);
    // The mask keeps the payload bits of the lead byte: for three bytes 0x7F >> 3 is 0x0F. The
    // bytes E3 80 80 give 3, then two groups of six zero bits, which makes 0x3000, the ideographic
    // space.
    char32_t cp = byte(0) & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) {
        // Bytes after the lead must have the form 10xxxxxx; anything else makes the sequence
        // malformed.
        if ((byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    return cp;
}

// Byte offset where the last code point before `end` starts.
std::size_t PreviousStart(std::string_view text, std::size_t end) {
    // Needs end > 0. The walk back over continuation bytes stops after four bytes, the longest
    // UTF-8 sequence, so a run of stray bytes cannot drag it further.
    std::size_t p = end - 1;
    while (p > 0 && (static_cast<unsigned char>(text[p]) & 0xC0) == 0x80 && end - p < 4) --p;
    return p;
}

}  // namespace

// The result is a view into the caller's text and is valid only as long as that text is.
std::string_view StoryLine::Trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t len = SequenceLength(static_cast<unsigned char>(text[begin]));
        // A truncated sequence decodes to U+FFFD and ends the loop here, so begin never moves past
        // the end of the text.
        if (!IsSpace(DecodeAt(text, begin, len))) break;
        begin += len;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = PreviousStart(text, end);
        // The step back may land before begin when malformed bytes follow the trimmed front; the
        // check keeps the view from running backwards.
        if (start < begin || !IsSpace(DecodeAt(text, start, end - start))) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

bool StoryLine::ShouldSkipLine(std::string_view line) {
    // Most lines start with a character that is neither white space nor "/": no trimming needed.
    // Bytes that can start a space: ASCII controls and space, 0xC2 (U+0085, U+00A0), 0xE1, 0xE2, 0xE3.
    if (!line.empty()) {
        const auto first = static_cast<unsigned char>(line.front());
        // A line that starts with most Chinese characters, such as one with lead byte 0xE4, is
        // settled by the next test. "【" starts with 0xE3, as U+3000 does, so header lines take the
        // slower path through Trim.
        const bool maySpace = first <= 0x20 || first == 0xC2 || (first >= 0xE1 && first <= 0xE3);
        if (!maySpace && first != '/') return false;
    }
    std::string_view trimmed = Trim(line);
    return trimmed.empty() || trimmed.substr(0, 2) == "//";
}

bool StoryLine::HasInlineCommand(std::string_view line) {
    // "{X" is a substring exactly when some "{" is followed by X, so one pass over the braces does.
    for (std::size_t at = line.find('{'); at != std::string_view::npos; at = line.find('{', at + 1)) {
        std::string_view rest = line.substr(at + 1);
        for (std::string_view prefix : kInlinePrefixes) {
            // A remainder shorter than the prefix gives a shorter piece and simply does not match.
            if (rest.substr(0, prefix.size()) == prefix) return true;
        }
    }
    return false;
}

// One inline command is enough to take a line out of this class: "{G_5}" is a flow line,
// "{G_5}{Shake_box}" is not. Text beside the tag does not matter, so "abc{G_5}" is a flow line
// too.
bool StoryLine::IsFlowLine(std::string_view line) {
    return line.find('{') != std::string_view::npos && !HasInlineCommand(line);
}

// Gives what deleting each match of \{[^}]+\} would give, in one pass: "a{x}b" becomes "ab". A
// brace that is never closed stays in the text together with all that follows it.
std::string StoryLine::RemoveTags(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    std::size_t pos = 0;
    while (pos < line.size()) {
        std::size_t open = line.find('{', pos);
        if (open == std::string_view::npos) break;
        std::size_t close = line.find('}', open + 1);
        if (close == std::string_view::npos) break;
        if (close == open + 1) {  // "{}" is not a tag
            // Copies up to and including the "{" and resumes at the "}", which then goes out as
            // ordinary text.
            out.append(line.substr(pos, close - pos));
            pos = close;
            continue;
        }
        out.append(line.substr(pos, open - pos));
        pos = close + 1;
    }
    out.append(line.substr(pos));
    return out;
}

bool StoryLine::IsCommandOnlyLine(std::string_view line) {
    std::string rest = RemoveTags(line);
    std::string_view trimmed = Trim(rest);
    // The word must stand alone once the tags are gone: "{Delay_5} only" passes, "{Delay_5} only
    // one" does not.
    return trimmed.empty() || trimmed == "only";
}

bool StoryLine::IsAutoAdvanceLine(std::string_view line) {
    std::string_view trimmed = Trim(line);
    if (trimmed.empty()) return false;
    // The marker may stand anywhere in the line, and its closing brace is not checked.
    return trimmed.find("{RETURNMAIN") != std::string_view::npos ||
           trimmed.find("{GOSCENE_") != std::string_view::npos ||
           trimmed.find("{BattleSetting_") != std::string_view::npos;
}

std::string StoryLine::ApplyReadColor(std::string_view text, const engine::Regex& colorSpans,
                                      std::string_view colorHex) {
    if (text.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size() + 32);
    // The split returns the spans as well as the runs between them. For "a<color=red>b</color>c"
    // the pieces are "a", the whole span and "c"; the first and last get wrapped and the span
    // keeps its own colour.
    for (const std::string& piece : colorSpans.SplitKeepingMatches(text)) {
        if (piece.empty()) continue;
        // Wrapping a span again would nest two colours, so it is copied as it stands. A run that
        // begins with an unclosed "<color=" is copied unwrapped too.
        if (piece.rfind("<color=", 0) == 0) {
            out += piece;
        } else {
            out += "<color=";
            out += colorHex;
            out += '>';
            out += piece;
            out += "</color>";
        }
    }
    return out;
}

const engine::Regex& StoryLine::ColorSpanRegex() {
    // Built on the first call, so static objects in other source files can use it while they are
    // being initialised. The lazy ".*?" ends each match at the nearest closing tag, which keeps
    // two spans on one line apart.
    static const engine::Regex pattern("(<color=[^>]+>.*?</color>)", engine::RegexOptions{false, true});
    return pattern;
}
