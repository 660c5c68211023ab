#pragma once
// Plain-text tests on story lines shared by the story engine's parts: blank and comment lines,
// the line classes (flow, command-only, mixed), auto-advance lines, tag removal, trimming and the
// read colour. All substring tests are ordinal and case-sensitive.
#include <string>
#include <string_view>

namespace engine {
class Regex;
}

class StoryLine {
public:
    // Removes leading and trailing white space (ASCII and the Unicode spaces, U+3000 included).
    static std::string_view Trim(std::string_view text);
    // Empty, white-space-only, or starting with "//" once trimmed.
    static bool ShouldSkipLine(std::string_view line);
    // Holds one of the 31 inline command prefixes.
    static bool HasInlineCommand(std::string_view line);
    // Holds "{" and no inline prefix: run as a command, never shown.
    static bool IsFlowLine(std::string_view line);
    // Every tag "{...}" (at least one character inside) removed.
    static std::string RemoveTags(std::string_view line);
    // Nothing but tags, white space and the word "only".
    static bool IsCommandOnlyLine(std::string_view line);
    // A line that moves on by itself after the previous line: return, scene change, battle set-up.
    static bool IsAutoAdvanceLine(std::string_view line);
    // Wraps every run outside the script's own colour spans in the read colour.
    static std::string ApplyReadColor(std::string_view text, const engine::Regex& colorSpans,
                                      std::string_view colorHex);
    // The pattern of a complete colour span, line breaks included.
    static const engine::Regex& ColorSpanRegex();
};
