/*
 * Decides whether a place event can appear in a round: the round must be listed, then each
 * prerequisite that names a flag must hold for the value the caller's getter returns.
 */
#include "Script/exploremanager/EventContent.h"

#include <algorithm>

#include "Script/SettingPanel.h"

bool EventContent::HasRound(int round) const {
    return std::find(rounds.begin(), rounds.end(), round) != rounds.end();
}

bool EventContent::IsAvailable(int round, const FlagGetter& getFlag) const {
    if (!HasRound(round)) return false;
    for (const PrereqCondition& prereq : prereqs) {
        if (prereq.flag.empty()) continue;
        // Without a getter the flag reads 0, so a test such as "<" 1 still passes while ">=" 1
        // fails.
        const int current = getFlag ? getFlag(prereq.flag) : 0;
        if (!ComparePrereq(current, prereq.op, prereq.value)) return false;
    }
    return true;
}

bool EventContent::ComparePrereq(int current, const std::string& op, int target) {
    if (op == ">=") return current >= target;
    if (op == "<=") return current <= target;
    if (op == ">") return current > target;
    if (op == "<") return current < target;
    if (op == "!=") return current != target;
    return current == target;
}

const std::string& EventContent::Hint() const {
    return SettingPanel::IsTraditional() || hint_cn.empty() ? hint : hint_cn;
}
