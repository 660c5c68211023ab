#pragma once
// One place event of the place event file: the place it belongs to, its hint, the rounds and
// flag prerequisites that make it available, the flag it sets and what it plays (an
// extra-content group or a jump into the main story). Older files carry a round range and a
// single prerequisite, which ExploreEventFile::Migrate turns into the lists.
#include <functional>
#include <string>
#include <vector>

#include "platform/io/Json.h"

struct EventContent {
    // One story-flag test: flag, operator, value.
    struct PrereqCondition {
        std::string flag;
        std::string op;
        int value = 0;
    };

    std::string key;
    std::string displayName;
    std::string eventId;
    std::string hint;
    // The hint in Simplified Chinese; files without it show `hint` in both languages.
    std::string hint_cn;
    std::string remark;
    // Negative: none.
    int dialogueGroupId = -1;
    std::vector<int> rounds;
    int roundMin = 0;
    int roundMax = 0;
    std::vector<PrereqCondition> prereqs;
    std::string prereqFlag;
    int prereqValue = 0;
    std::string setFlagKey;
    int setFlagValue = 0;
    // Negative: no main-story jump.
    int mainChapter = -1;
    int mainGroup = -1;
    float nodeX = 0;
    float nodeY = 0;

    using FlagGetter = std::function<int(const std::string&)>;
    // Listed in `round` and every named prerequisite holds (a missing getter reads 0).
    bool IsAvailable(int round, const FlagGetter& getFlag) const;
    // "", "=" and any unknown operator test equality; matched exactly, untrimmed.
    static bool ComparePrereq(int current, const std::string& op, int target);
    bool IsMainLine() const { return mainChapter >= 0; }
    bool HasRound(int round) const;
    // The hint in the interface language.
    const std::string& Hint() const;
};
JSON_RECORD(EventContent::PrereqCondition, flag, op, value)
JSON_RECORD(EventContent, key, displayName, eventId, hint, hint_cn, remark, dialogueGroupId, rounds, roundMin,
            roundMax, prereqs, prereqFlag, prereqValue, setFlagKey, setFlagValue, mainChapter, mainGroup,
            nodeX, nodeY)
