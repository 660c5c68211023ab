#pragma once
// JSON texts nested far deeper than anything the game writes or ships, built in code: the shapes
// that once ran the parser's copies out of stack.
#include <string>
#include <string_view>

namespace deepjson {

constexpr int kLevels = 200000;

inline std::string Array(int levels = kLevels) { return std::string(levels, '[') + std::string(levels, ']'); }

inline std::string Object(int levels = kLevels) {
    std::string text;
    text.reserve(static_cast<std::size_t>(levels) * 6 + 1);
    for (int i = 0; i < levels; ++i) text += "{\"a\":";
    return text + "1" + std::string(levels, '}');
}

// A deep value under one key, then `fields` (the keys a reader looks for, or nothing): adding the
// next key once copied the whole deep value.
inline std::string ValueInsideObject(std::string_view fields = "\"after\":1", int levels = kLevels) {
    std::string text = "{\"zz\":" + Array(levels);
    if (!fields.empty()) text += "," + std::string(fields);
    return text + "}";
}

// A record's JSON object text with a deep value put in ahead of the record's own keys.
inline std::string AheadOf(std::string_view record, int levels = kLevels) {
    return ValueInsideObject(record.substr(1, record.size() - 2), levels);  // inside its braces
}

}  // namespace deepjson
