/*
 * Reads the local clock into a DateTime and renders one through a token pattern scanned left to
 * right.
 */
#include "platform/app/DateTime.h"

#include <fmt/format.h>

#include <ctime>

namespace engine {

DateTime DateTime::Now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, so 126 and 11 become 2026 and 12.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string DateTime::Format(std::string_view pattern) const {
    struct Token {
        std::string_view text;
        int value;
        int width;
    };
    const Token tokens[] = {{"yyyy", year, 4}, {"MM", month, 2},  {"dd", day, 2},
                            {"HH", hour, 2},   {"mm", minute, 2}, {"ss", second, 2}};
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        bool matched = false;
        for (const Token& token : tokens) {
            // The match is case-sensitive, which keeps MM (month) apart from mm (minute). Near the
            // end substr just returns fewer characters, so a lone trailing "y" matches nothing and
            // is copied.
            if (pattern.substr(i, token.text.size()) == token.text) {
                out += fmt::format("{:0{}}", token.value, token.width);
                i += token.text.size();
                matched = true;
                break;
            }
        }
        if (!matched) out += pattern[i++];
    }
    return out;
}

}  // namespace engine
