#pragma once
// Small text helpers of the story commands: ordinal substring tests, splitting at every
// separator (empty pieces kept), cutting and replacing; trimming is the line classifier's.
#include <string>
#include <string_view>
#include <vector>

#include "Script/DialogueSystem/StoryLine.h"

struct StoryText {
    static bool Contains(std::string_view text, std::string_view part) {
        return text.find(part) != std::string_view::npos;
    }

    // "a::b" split at ":" gives "a", "", "b"; text without the separator gives one piece.
    static std::vector<std::string> Split(std::string_view text, std::string_view separator) {
        std::vector<std::string> pieces;
        std::size_t start = 0;
        while (true) {
            std::size_t at = text.find(separator, start);
            if (at == std::string_view::npos) break;
            pieces.emplace_back(text.substr(start, at - start));
            start = at + separator.size();
        }
        pieces.emplace_back(text.substr(start));
        return pieces;
    }

    // The text up to the first occurrence of `part`, or all of it.
    static std::string Before(std::string_view text, std::string_view part) {
        return std::string(text.substr(0, text.find(part)));
    }

    static std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
        std::string out;
        std::size_t start = 0;
        while (true) {
            std::size_t at = text.find(from, start);
            if (at == std::string_view::npos || from.empty()) break;
            out.append(text.substr(start, at - start)).append(to);
            start = at + from.size();
        }
        out.append(text.substr(start));
        return out;
    }

    // White space off both ends, as the line classifier trims.
    static std::string Trim(std::string_view text) { return std::string(StoryLine::Trim(text)); }
};
