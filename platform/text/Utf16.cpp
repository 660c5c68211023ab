/*
 * Walks UTF-8 one code point at a time and counts each as one or two UTF-16 units, so lengths,
 * offsets and cuts come out in UTF-16 terms without converting the text first. The UTF-8 readers
 * here share Next as their decoder, so broken bytes count the same in a length, an offset and a
 * cut. ToUtf8 goes the other way and joins surrogate pairs itself. Nothing is kept between calls:
 * Length, ByteOffset and Substring scan from the first byte.
 */
#include "platform/text/Utf16.h"

#include <iterator>

#include <utf8.h>

namespace engine {

namespace {

// Bytes a sequence claims from its lead byte; 0 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char lead) {
    // 0xE4 >> 4 is 0xE, so it claims three bytes; a trail byte such as 0x80 matches no test and
    // gives 0.
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 0;
}

bool IsTrail(unsigned char byte) { return (byte >> 6) == 0x2; }

}  // namespace

char32_t Utf16::Next(std::string_view text, std::size_t& pos) {
    const char* begin = text.data() + pos;
    const char* end = text.data() + text.size();
    unsigned char lead = static_cast<unsigned char>(*begin);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = SequenceLength(lead);
    // The length test has to come first, or is_valid would be handed a range past the end of the
    // text. Once it passes, the unchecked decode has a complete, valid sequence to read.
    if (length != 0 && length <= static_cast<std::size_t>(end - begin) &&
        utf8::is_valid(begin, begin + length)) {
        pos += length;
        return static_cast<char32_t>(utf8::unchecked::peek_next(begin));
    }
    // Same resynchronisation as utf8::replace_invalid: a bad lead costs one byte, a broken sequence its trail
    // bytes too.
    ++pos;
    // For the bytes E4 B8 41 the lead claims three but the sequence is invalid: E4 and B8 are
    // skipped as one replacement, and 41 is left for the next call to read as 'A'.
    if (length != 0)
        while (pos < text.size() && IsTrail(static_cast<unsigned char>(text[pos]))) ++pos;
    return kReplacement;
}

int Utf16::Length(std::string_view text) {
    int units = 0;
    for (std::size_t pos = 0; pos < text.size();) units += Units(Next(text, pos));
    return units;
}

std::u16string Utf16::ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough room in one go: a sequence gives no more units than it has bytes (four bytes make two
    // units).
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = Next(text, pos);
        if (cp > 0xFFFF) {
            // U+1F600 less 0x10000 is 0xF600: the top ten bits, 0x3D, give 0xD83D and the low ten,
            // 0x200, give 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf16::ToUtf8(std::u16string_view text) {
    std::string out;
    // Three bytes is the worst case for one unit; a surrogate pair needs four for its two.
    out.reserve(text.size() * 3);
    auto sink = std::back_inserter(out);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        char32_t cp = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            cp = kReplacement;
        }
        utf8::unchecked::append(static_cast<uint32_t>(cp), sink);
    }
    return out;
}

std::size_t Utf16::ByteOffset(std::string_view text, int unitIndex) {
    int units = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t start = pos;
        units += Units(Next(text, pos));
        // A negative index returns 0 at the first code point.
        if (units > unitIndex) return start;
    }
    return text.size();
}

std::string Utf16::Substring(std::string_view text, int start, int length) {
    if (length <= 0) return {};
    // Wide arithmetic, because start + length can exceed an int.
    long long first = start;
    long long last = first + length;
    long long units = 0;
    std::size_t from = text.size(), to = text.size();
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t at = pos;
        long long next = units + Units(Next(text, pos));
        // text.size() stands for "start not found yet". With a one-unit character, a pair and
        // another one-unit character, start 2 falls inside the pair, so from lands on the third
        // character; with length 1, to lands there as well and the result is empty.
        if (units >= first && from == text.size()) from = at;
        if (next > last) {
            to = at;
            break;
        }
        units = next;
    }
    return from < to ? std::string(text.substr(from, to - from)) : std::string();
}

std::vector<char32_t> Utf16::Decode(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) out.push_back(Next(text, pos));
    return out;
}

std::vector<char32_t> Utf16::Decode(std::string_view text, std::vector<int>& utf16Index) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    utf16Index.clear();
    utf16Index.reserve(text.size());
    int units = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = Next(text, pos);
        out.push_back(cp);
        // Stored before the units are added, so the entry is where the code point starts and both
        // vectors stay the same length.
        utf16Index.push_back(units);
        units += Units(cp);
    }
    return out;
}

}  // namespace engine
