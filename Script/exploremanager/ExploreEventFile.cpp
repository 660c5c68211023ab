/*
 * Parses the place event text and brings every event into the list form that
 * EventContent::IsAvailable reads. Text that is blank, malformed or null ends early with an empty
 * list and a report; otherwise each event has its round range and its single prerequisite moved
 * into the lists before it is returned.
 */
#include "Script/exploremanager/ExploreEventFile.h"

#include <cstdint>

#include "Script/DialogueSystem/StoryLine.h"
#include "platform/app/Log.h"
#include "platform/io/ContentCheck.h"

using engine::Log;

namespace {
constexpr const char* kReader = "EventManager";
constexpr const char* kFile = "elibrary.json";

bool IsBlank(std::string_view text) { return StoryLine::Trim(text).empty(); }
}  // namespace

std::vector<EventContent> ExploreEventFile::Parse(std::string_view raw) {
    // Caught before the parser so that blank text is handed to the content check and not logged as
    // a parse error.
    if (IsBlank(raw)) {
        engine::ContentCheck::NotEmpty(kReader, kFile, raw);
        return {};
    }
    engine::OrderedJson root;
    std::string error;
    if (!engine::Json::Parse(raw, root, &error)) {
        Log::Error("[EventManager] 解析 elibrary.json 失敗：{0}", error);
        return {};
    }
    if (root.is_null()) {
        engine::ContentCheck::NoRecords(kReader, kFile);
        return {};
    }
    // Flag values may be below 0, and -1 stands for "no group" and "no jump".
    engine::ContentCheck::NegativeNumbers(kReader, kFile, root,
                                          {"value", "prereqValue", "setFlagValue", "dialogueGroupId",
                                           "mainChapter", "mainGroup", "nodeX", "nodeY"});
    ExploreEventFile file;
    if (!engine::Json::FromJson(root, file, &error)) {
        Log::Error("[EventManager] 解析 elibrary.json 失敗：{0}", error);
        return {};
    }
    for (EventContent& event : file.events) {
        MigrateRounds(event);
        MigratePrereqs(event);
    }
    if (file.events.empty()) engine::ContentCheck::NoRecords(kReader, kFile);
    // The list is a member of a local, which a plain return would copy, so the move is spelled
    // out.
    return std::move(file.events);
}

void ExploreEventFile::MigrateRounds(EventContent& event) {
    // Existing rounds take precedence over the range, and 0 to 0 means no range was given. A range
    // of 3 to 5 becomes rounds 3, 4 and 5; a reversed one adds nothing.
    if (event.rounds.empty() && event.roundMax >= event.roundMin &&
        !(event.roundMin == 0 && event.roundMax == 0)) {
        // 64-bit steps, so a range ending at the largest int neither overflows nor loops for ever.
        const std::int64_t first = event.roundMin;
        const std::int64_t last = event.roundMax;
        std::int64_t end = last;
        // For 1 to 5000 the length 5000 exceeds the limit of 1000, so end becomes 1 + 1000 - 1 =
        // 1000.
        if (last - first + 1 > kMaxRoundRun) {
            end = first + kMaxRoundRun - 1;
            Log::Warning("[EventManager] 事件 {0} 的回合範圍 {1}~{2} 過長，只展開前 {3} 個回合", event.key,
                         first, last, kMaxRoundRun);
        }
        for (std::int64_t round = first; round <= end; ++round)
            event.rounds.push_back(static_cast<int>(round));
    }
    event.roundMin = 0;
    event.roundMax = 0;
}

void ExploreEventFile::MigratePrereqs(EventContent& event) {
    // The older form has no operator; the empty one stored here makes ComparePrereq test equality.
    if (event.prereqs.empty() && !event.prereqFlag.empty())
        event.prereqs.push_back(EventContent::PrereqCondition{event.prereqFlag, "", event.prereqValue});
    event.prereqFlag.clear();
    event.prereqValue = 0;
}
