/*
 * Turns the table's text into rows and looks rows up by code. Parse cuts the text into lines and
 * SplitCells cuts each line into views, which are copied into strings only when a row is kept.
 */
#include "Script/battle/data/BuffTable.h"

#include <string>

#include "Script/DialogueSystem/StoryLine.h"

namespace {

// White space is read as every reader of the game's tables reads it.
std::string_view Trim(std::string_view s) { return StoryLine::Trim(s); }

// Empty cells are kept and there is always at least one: "a,,c," gives four, the last one empty.
// The views point into the caller's text.
std::vector<std::string_view> SplitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    while (true) {
        size_t comma = line.find(',', start);
        cells.push_back(
            line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return cells;
}

}  // namespace

std::vector<buffstate> BuffTable::Parse(std::string_view text) {
    std::vector<buffstate> rows;
    size_t start = 0;
    bool header = true;
    // A last line without a newline ends at the text's size, which moves start past it and stops
    // the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        // The first line is dropped whatever it holds, even when blank.
        if (header) {
            header = false;
            continue;
        }
        if (line.empty()) continue;
        std::vector<std::string_view> cells = SplitCells(line);
        if (cells.size() < 4) continue;
        rows.push_back(
            {std::string(Trim(cells[0])), std::string(Trim(cells[1])), std::string(Trim(cells[3]))});
    }
    return rows;
}

// The pointer refers into rows, so it lasts only while that vector is unchanged.
const buffstate* BuffTable::Find(const std::vector<buffstate>& rows, std::string_view code) {
    for (const buffstate& row : rows)
        if (row.id == code) return &row;
    return nullptr;
}
