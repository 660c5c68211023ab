#pragma once
// Culture-independent number parsing and printing: '.' is the decimal point everywhere,
// and out parameters are left untouched when the text is not a number.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct Parse {
    // Optional surrounding ASCII whitespace, an optional '+' or '-', then decimal digits only.
    // False on empty text, any other character, or a value outside 32 bits.
    static bool TryInt(std::string_view text, int& out);
    // As TryInt, for 64 bits.
    static bool TryLong(std::string_view text, int64_t& out);
    // Optional surrounding ASCII whitespace, optional sign, digits with an optional '.', an
    // optional exponent ("1e-3"). No "inf" or "nan"; false when out of float range.
    static bool TryFloat(std::string_view text, float& out);
    // The shortest text that reads back as the same float: "0.5", "1", "-2.25".
    static std::string FloatText(float value);
};

}  // namespace engine
