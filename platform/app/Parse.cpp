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
    return text;
}

// from_chars takes '-' but not '+', so a leading '+' is dropped here; a second sign is then
// left in place and rejected by the callers' first-character checks.
std::string_view DropPlus(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return text;
}

template<class I>
bool TryInteger(std::string_view text, I& out) {
    text = DropPlus(Trim(text));
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    if (digits.empty()) return false;
    for (char c : digits)
        if (!IsDigit(c)) return false;
    I value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

}  // namespace

bool Parse::TryInt(std::string_view text, int& out) { return TryInteger(text, out); }

bool Parse::TryLong(std::string_view text, int64_t& out) { return TryInteger(text, out); }

bool Parse::TryFloat(std::string_view text, float& out) {
    text = DropPlus(Trim(text));
    std::string_view body = text;
    if (!body.empty() && body.front() == '-') body.remove_prefix(1);
    // Rules out "inf", "nan" and a doubled sign, which from_chars would otherwise take.
    if (body.empty() || !(IsDigit(body.front()) || body.front() == '.')) return false;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

std::string Parse::FloatText(float value) { return fmt::format("{}", value); }

}  // namespace engine
