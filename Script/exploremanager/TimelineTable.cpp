/*
 * Turns the timeline text into parallel columns, one entry per round. Parse first has SplitRecords
 * rebuild records that quoted line breaks had spread over several lines, then has SplitFields cut
 * each record at its unquoted commas, and finally picks columns by fixed position.
 */
#include "Script/exploremanager/TimelineTable.h"

#include <algorithm>

#include "Script/DialogueSystem/StoryLine.h"
#include "platform/app/Parse.h"

namespace {
// White space as every reader of the game's tables reads it (full-width spaces included).
std::string Trimmed(const std::string& text) { return std::string(StoryLine::Trim(text)); }

// A record with too few fields gives empty text for the absent columns, so short rows still count
// as rounds.
std::string Column(const std::vector<std::string>& fields, std::size_t column) {
    return column < fields.size() ? Trimmed(fields[column]) : std::string();
}
}  // namespace

std::vector<std::string> TimelineTable::SplitRecords(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // "\r\n" is one break; a lone "\r" stays part of the line.
        if (end < text.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Empty lines go before records are joined, so an empty line inside a quoted field is
        // dropped too.
        if (!line.empty()) lines.emplace_back(line);
        start = end + 1;
    }
    std::vector<std::string> records;
    std::size_t quotes = 0;
    bool open = false;
    for (std::string& line : lines) {
        const std::size_t lineQuotes = static_cast<std::size_t>(std::count(line.begin(), line.end(), '"'));
        if (open) {
            records.back() += "\n";
            records.back() += line;
            quotes += lineQuotes;
        } else {
            records.push_back(std::move(line));
            quotes = lineQuotes;
        }
        open = quotes % 2 == 1;
    }
    return records;
}

std::vector<std::string> TimelineTable::SplitFields(std::string_view record) {
    std::vector<std::string> fields;
    std::string field;
    bool inQuotes = false;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const char c = record[i];
        if (!inQuotes) {
            if (c == ',') {
                fields.push_back(std::move(field));
                field.clear();
            } else if (c == '"') {
                inQuotes = true;
            } else {
                field += c;
            }
        } else if (c == '"') {
            // Inside quotes a doubled mark stands for one literal mark, and the extra step skips
            // its second half: "a""b" yields a"b.
            if (i + 1 < record.size() && record[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                inQuotes = false;
            }
        } else {
            field += c;
        }
    }
    // The last field has no comma after it, so it is added here; a record ending in a comma thus
    // gets a final empty field.
    fields.push_back(std::move(field));
    return fields;
}

std::optional<TimelineTable> TimelineTable::Parse(std::string_view text) {
    const std::vector<std::string> records = SplitRecords(text);
    if (records.size() < 2) return std::nullopt;
    TimelineTable table;
    // Starts after the header. Each record adds exactly one entry to every column, which keeps
    // them equally long, with record r at index r - 1.
    for (std::size_t r = 1; r < records.size(); ++r) {
        const std::vector<std::string> fields = SplitFields(records[r]);
        table.name_tc.push_back(Column(fields, 1));
        table.name_cn.push_back(Column(fields, 2));
        table.eventid.push_back(Column(fields, 3));
        table.objective_tc.push_back(Column(fields, 4));
        table.objective_cn.push_back(Column(fields, 5));
        int cue = kKeepMusic;
        // The cue is set again on failure, so the result does not depend on what the failed call
        // left in it.
        if (!engine::Parse::TryInt(Column(fields, 7), cue)) cue = kKeepMusic;
        table.bgm.push_back(cue);
    }
    return table;
}
