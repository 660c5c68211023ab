#pragma once
// Compile options of a Regex: the two the game's patterns use.

namespace engine {

struct RegexOptions {
    bool ignoreCase = false;
    // "." also matches line breaks.
    bool dotAll = false;
};

}  // namespace engine
