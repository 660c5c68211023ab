#pragma once
// The place event file (elibrary.json): a format version and the place events in file order.
// Reading migrates the older round range and single prerequisite of each event into lists.
#include <string>
#include <string_view>
#include <vector>

#include "Script/exploremanager/EventContent.h"
#include "platform/io/Json.h"

struct ExploreEventFile {
    int version = 1;
    std::vector<EventContent> events;

    // Longest run of rounds a round range expands to; the timeline has 30 rounds, so anything
    // longer is a typing mistake that would otherwise fill memory.
    static constexpr int kMaxRoundRun = 1000;

    // The migrated events; an empty list (with an error for text that does not parse) otherwise.
    static std::vector<EventContent> Parse(std::string_view raw);
    static void MigrateRounds(EventContent& event);
    static void MigratePrereqs(EventContent& event);
};
JSON_RECORD(ExploreEventFile, version, events)
