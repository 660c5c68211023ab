/*
 * Checks content text and parsed JSON, logging a warning for what it finds and reporting the
 * result to the caller. Text runs the blank check and then the encoding check on raw bytes, while
 * NegativeNumbers walks a parsed tree recursively. No check alters its input.
 */
#include "platform/io/ContentCheck.h"

#include <algorithm>
#include <utf8.h>

#include <fmt/format.h>

#include "platform/app/Log.h"

namespace engine {

bool ContentCheck::NotEmpty(std::string_view reader, std::string_view file, std::string_view text) {
    // all_of is true for an empty range, so a zero-length text counts as blank too.
    const bool blank = std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    });
    if (!blank) return true;
    Log::Warning("[{0}] {1} 是空的，沒有可用的內容", reader, file);
    return false;
}

bool ContentCheck::ValidUtf8(std::string_view reader, std::string_view file, std::string_view text) {
    // Every damaged line, so one look at the log finds them all rather than one per fix and restart.
    std::string lines;
    int found = 0;
    long line = 1;
    for (auto from = text.begin();;) {
        const auto bad = utf8::find_invalid(from, text.end());
        if (bad == text.end()) break;
        line += std::count(from, bad, '\n');
        // Counting goes on past the limit: 12 damaged lines give ten numbers and then the total
        // 12.
        if (++found <= kNamedLines) lines += (found > 1 ? "、" : "") + std::to_string(line);
        // Skipping the rest of the line names it once however many bad bytes it has. Without a
        // further newline this reaches the end and the next search stops the loop.
        from = std::find(bad, text.end(), '\n');
    }
    if (found == 0) return true;
    if (found > kNamedLines) lines += fmt::format("…等 {0}", found);
    Log::Warning("[{0}] {1} 第 {2} 行含有不是 UTF-8 的位元組", reader, file, lines);
    return false;
}

bool ContentCheck::Text(std::string_view reader, std::string_view file, std::string_view text) {
    // The short circuit means a blank file gets one warning and no encoding check.
    return NotEmpty(reader, file, text) && ValidUtf8(reader, file, text);
}

void ContentCheck::NoRecords(std::string_view reader, std::string_view file) {
    Log::Warning("[{0}] {1} 沒有可用的記錄", reader, file);
}

bool ContentCheck::InRange(std::string_view reader, std::string_view file, std::string_view key, double value,
                           double least, double most) {
    // Both limits are allowed. NaN fails both comparisons, so it is reported as out of range.
    if (value >= least && value <= most) return true;
    Log::Warning("[{0}] {1} 的 {2} = {3} 不在 {4} 到 {5} 之間", reader, file, key, value, least, most);
    return false;
}

namespace {

// The path is for the log, the key for the exemption list. Array elements keep the array's key, so
// exempting "drops" covers the -1 in "drops": [3, -1], though its path is "drops[1]".
int WalkNegatives(std::string_view reader, std::string_view file, const OrderedJson& json,
                  const std::string& path, std::string_view key,
                  std::initializer_list<std::string_view> mayBeNegative) {
    if (json.is_object()) {
        int found = 0;
        for (const auto& item : json.items()) {
            const std::string inner = path.empty() ? item.key() : path + "." + item.key();
            found += WalkNegatives(reader, file, item.value(), inner, item.key(), mayBeNegative);
        }
        return found;
    }
    if (json.is_array()) {
        int found = 0;
        for (size_t i = 0; i < json.size(); ++i)
            found +=
                WalkNegatives(reader, file, json[i], fmt::format("{0}[{1}]", path, i), key, mayBeNegative);
        return found;
    }
    if (!json.is_number() || json.get<double>() >= 0) return 0;
    for (std::string_view allowed : mayBeNegative) {
        if (key == allowed) return 0;
    }
    Log::Warning("[{0}] {1} 的 {2} = {3} 是負數，這個欄位不能小於 0", reader, file, path,
                 Json::Dump(json, false));
    return 1;
}

}  // namespace

int ContentCheck::NegativeNumbers(std::string_view reader, std::string_view file, const OrderedJson& json,
                                  std::initializer_list<std::string_view> mayBeNegative) {
    return WalkNegatives(reader, file, json, "", "", mayBeNegative);
}

}  // namespace engine
