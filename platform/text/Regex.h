#pragma once
// A compiled PCRE2 pattern in UTF-8 mode: compiled once, JIT-compiled where the platform allows,
// its match data reused between searches. Backtracking runs on the heap, so a 30,000-character
// line cannot overflow the stack.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/RegexMatch.h"
#include "platform/text/RegexOptions.h"

namespace engine {

class Regex {
public:
    // A pattern that does not compile logs one error here and never matches afterwards.
    explicit Regex(std::string_view pattern, RegexOptions opts = {});
    ~Regex();
    // A copy shares the compiled code and gets match data of its own.
    Regex(const Regex& other);
    Regex& operator=(const Regex& other);
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    // The first match that starts at or after byte `start`. Invalid UTF-8 in the text never matches
    // but does not stop the search.
    std::optional<RegexMatch> Search(std::string_view text, std::size_t start = 0) const;
    bool IsMatch(std::string_view text) const { return Search(text).has_value(); }
    // Every match from left to right, not overlapping; an empty match moves the search on by one character.
    std::vector<RegexMatch> SearchAll(std::string_view text) const;
    // Every match replaced with `replacement` taken literally (no "$1" expansion).
    std::string ReplaceAll(std::string_view text, std::string_view replacement) const;
    // The text cut at every match, each match kept as a piece of its own between the pieces around it.
    // Empty pieces are kept (so "ab" split at "a" gives "", "a", "b"); callers drop what they don't want.
    std::vector<std::string> SplitKeepingMatches(std::string_view text) const;

    bool valid() const { return code_ != nullptr; }
    const std::string& pattern() const { return pattern_; }

private:
    struct Code;
    struct Scratch;

    std::string pattern_;
    std::shared_ptr<Code> code_;
    // Per-object match data and context: searching is not safe from two threads on one Regex.
    std::unique_ptr<Scratch> scratch_;
};

}  // namespace engine
