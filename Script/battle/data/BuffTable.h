#pragma once
// The buff description table: comma-separated lines after a header line, each at least four
// cells (code, name, unused, description), cells trimmed, no quoting. Shorter lines are skipped.
#include <string_view>
#include <vector>

#include "Script/battle/data/buffstate.h"

class BuffTable {
public:
    static std::vector<buffstate> Parse(std::string_view text);
    // The first row with that code, or null.
    static const buffstate* Find(const std::vector<buffstate>& rows, std::string_view code);
};
