#pragma once
// One match of a Regex: views into the text that was searched, so that text must outlive the match.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RegexMatch {
    // Group 0 is the whole match; a group that took no part in the match is an empty view.
    std::vector<std::string_view> groups;
    // Byte offset of each group in the searched text; npos for a group that took no part.
    std::vector<std::size_t> offsets;

    // Empty for a group number the pattern does not have.
    std::string_view group(std::size_t i) const { return i < groups.size() ? groups[i] : std::string_view(); }
    std::string str(std::size_t i) const { return std::string(group(i)); }
    std::size_t position(std::size_t i = 0) const {
        return i < offsets.size() ? offsets[i] : std::string_view::npos;
    }
    std::size_t length(std::size_t i = 0) const { return group(i).size(); }
    // Byte offset just past the group (npos for a group that took no part).
    std::size_t end(std::size_t i = 0) const {
        std::size_t p = position(i);
        return p == std::string_view::npos ? p : p + length(i);
    }
    // True when group i took part in the match (it may still be empty).
    bool matched(std::size_t i) const { return position(i) != std::string_view::npos; }
};

}  // namespace engine
