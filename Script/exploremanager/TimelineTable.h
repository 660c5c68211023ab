#pragma once
// The timeline table: comma-separated records with quoted fields that may hold commas, doubled
// quotes and line breaks. Record 0 is a header; record i + 1 is round i with its names, event id,
// objectives and music cue.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TimelineTable {
    // A cue field that is empty or not an integer: keep the music.
    static constexpr int kKeepMusic = -2;

    std::vector<std::string> name_tc;
    std::vector<std::string> name_cn;
    std::vector<std::string> eventid;
    std::vector<std::string> objective_tc;
    std::vector<std::string> objective_cn;
    std::vector<int> bgm;

    int RoundCount() const { return static_cast<int>(eventid.size()); }

    // The rounds of the table, or nothing when it holds no data record.
    static std::optional<TimelineTable> Parse(std::string_view text);
    // Non-empty lines, joined into records while a record holds an odd number of quote marks.
    static std::vector<std::string> SplitRecords(std::string_view text);
    // The fields of one record; quotes may open and close anywhere in a field.
    static std::vector<std::string> SplitFields(std::string_view record);
};
