#pragma once
// UTF-8 text measured and cut in UTF-16 units, the unit the game counts lengths and positions in.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Static helpers over UTF-8 strings. An invalid UTF-8 sequence reads as one U+FFFD (one unit), the way
// utf8::replace_invalid repairs it; nothing here throws, and no result ever holds half a surrogate pair.
struct Utf16 {
    static constexpr char32_t kReplacement = 0xFFFD;

    // Decodes the code point at byte `pos` and moves `pos` past it (pos must be < text.size()).
    static char32_t Next(std::string_view text, std::size_t& pos);
    // 1, or 2 for a code point outside the Basic Multilingual Plane.
    static constexpr int Units(char32_t cp) { return cp > 0xFFFF ? 2 : 1; }

    static int Length(std::string_view text);
    static std::u16string ToUtf16(std::string_view text);
    // A lone surrogate becomes U+FFFD.
    static std::string ToUtf8(std::u16string_view text);

    // The UTF-8 bytes of the code points lying wholly inside units [start, start + length), clamped to the
    // text: a pair cut at either end is left out. Invalid bytes are copied as they are.
    static std::string Substring(std::string_view text, int start, int length);
    // Byte offset of unit `unitIndex`, clamped to [0, text.size()]; an index inside a pair gives the pair's
    // start.
    static std::size_t ByteOffset(std::string_view text, int unitIndex);

    static std::vector<char32_t> Decode(std::string_view text);
    // Same, and fills utf16Index with the unit index at which each code point starts.
    static std::vector<char32_t> Decode(std::string_view text, std::vector<int>& utf16Index);
};

}  // namespace engine
