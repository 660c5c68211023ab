/*
 * Parses numbers by trimming whitespace, splitting off a sign, checking the first or all remaining
 * characters, and handing the rest to std::from_chars, which ignores the locale. The result is
 * first read into a local and assigned to the out parameter only once the whole text has been
 * accepted.
 */
#include "platform/app/Parse.h"

#include <fmt/format.h>

#include <charconv>
#include <system_error>

namespace engine {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // The view still points into the caller's text; nothing is copied.
    return text;
}

// Splits off one optional sign. from_chars takes '-' but not '+', so `number` is the text to
// hand it (with a '-', without a '+') and `body` what follows the sign.
struct Signed {
    std::string_view number;
    std::string_view body;
};

// "+5" gives number "5" and body "5"; "-5" gives number "-5" and body "5". A sign alone leaves an
// empty body, which the callers reject.
Signed SplitSign(std::string_view text) {
    if (!text.empty() && text.front() == '+') return {text.substr(1), text.substr(1)};
    if (!text.empty() && text.front() == '-') return {text, text.substr(1)};
    return {text, text};
}

bool ParsedWhole(std::string_view text, const char* end, std::errc ec) {
    // from_chars stops at the first character it can't use and still reports success, so "1.5x" is
    // caught only by comparing the end pointer.
    return ec == std::errc() && end == text.data() + text.size();
}

template <class I>
bool TryInteger(std::string_view text, I& out) {
    Signed parts = SplitSign(Trim(text));
    if (parts.body.empty()) return false;
    // Also refuses a second sign: "+-5" leaves "-5" as the number, which from_chars would accept
    // as minus five.
    for (char c : parts.body)
        if (!IsDigit(c)) return false;
    I value{};
    std::string_view number = parts.number;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Overflow ends here: 2147483648 consists of digits only, but sets an out-of-range error for a
    // 32-bit int.
    if (!ParsedWhole(number, end, ec)) return false;
    out = value;
    return true;
}

}  // namespace

bool Parse::TryInt(std::string_view text, int& out) { return TryInteger(text, out); }

bool Parse::TryLong(std::string_view text, int64_t& out) { return TryInteger(text, out); }

bool Parse::TryFloat(std::string_view text, float& out) {
    // Only the first character is checked, so ".5" passes; a lone "." passes too and is then
    // refused by from_chars.
    Signed parts = SplitSign(Trim(text));
    // Rules out "inf", "nan" and a second sign, which from_chars would otherwise take.
    if (parts.body.empty() || !(IsDigit(parts.body.front()) || parts.body.front() == '.')) return false;
    float value = 0;
    std::string_view number = parts.number;
    auto [end, ec] =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    if (!ParsedWhole(number, end, ec)) return false;
    out = value;
    return true;
}

std::string Parse::FloatText(float value) { return fmt::format("{}", value); }

}  // namespace engine
