/*
 * Ties three numberings of a buff together: the value in a skill entry, the positive or negative
 * kind, and the text code used for its icon. Two lookup tables are built from fixed offsets on
 * first use and then stay constant. The apply functions look an entry up in the debuff table
 * first, then in the self-buff table, and pass the kind and its rounds to the battle along with
 * the matching icon.
 */
#include "Script/battle/BuffHelper.h"

#include <fmt/format.h>

#include "Script/battle/battlemag.h"

const std::map<allskillbuff, std::pair<negativebuff, std::string>>& BuffHelper::negativeBuffMap() {
    static const auto map = [] {
        std::map<allskillbuff, std::pair<negativebuff, std::string>> m;
        // The offsets rely on both enums listing their kinds in the same order: entry value 3
        // becomes debuff 2 with code b_052. A new kind needs this bound and the one in
        // NegativeKind changed together.
        for (int v = 0; v < 6; ++v) {
            auto kind = static_cast<negativebuff>(v);
            m.emplace(static_cast<allskillbuff>(v + 1), std::make_pair(kind, Code(kind)));
        }
        return m;
    }();
    return map;
}

const std::map<allskillbuff, std::pair<positivebuff, std::string>>& BuffHelper::positiveBuffMap() {
    static const auto map = [] {
        std::map<allskillbuff, std::pair<positivebuff, std::string>> m;
        // Self-buffs follow the six debuffs, hence the shift of 7: entry value 9 becomes kind 2
        // with code b_003. The bound must match PositiveKind.
        for (int v = 0; v < 15; ++v) {
            auto kind = static_cast<positivebuff>(v);
            m.emplace(static_cast<allskillbuff>(v + 7), std::make_pair(kind, Code(kind)));
        }
        return m;
    }();
    return map;
}

std::string BuffHelper::Code(positivebuff kind) { return fmt::format("b_{:03}", 1 + static_cast<int>(kind)); }
std::string BuffHelper::Code(negativebuff kind) {
    return fmt::format("b_{:03}", 50 + static_cast<int>(kind));
}

// Checks the range before the cast, so a number from talent data never becomes a kind without a
// table entry.
std::optional<positivebuff> BuffHelper::PositiveKind(int value) {
    if (value < 0 || value >= 15) return std::nullopt;
    return static_cast<positivebuff>(value);
}

std::optional<negativebuff> BuffHelper::NegativeKind(int value) {
    if (value < 0 || value >= 6) return std::nullopt;
    return static_cast<negativebuff>(value);
}

// An entry value found in neither table, such as 0, changes nothing and shows no icon.
void BuffHelper::ApplyPlayerBuff(const skillbuff& sb, battlemag& battle) {
    if (auto it = negativeBuffMap().find(sb.skillbuff_); it != negativeBuffMap().end()) {
        battle.e_AddOrUpdateNegativeBuff(it->second.first, sb.skillbuff_time_);
        battle.ShowBuffIcon(false, it->second.second, sb.skillbuff_time_);
    } else if (auto pit = positiveBuffMap().find(sb.skillbuff_); pit != positiveBuffMap().end()) {
        battle.p_AddOrUpdatePositiveBuff(pit->second.first, sb.skillbuff_time_);
        battle.ShowBuffIcon(true, pit->second.second, sb.skillbuff_time_);
    }
}

void BuffHelper::ApplyEnemyBuff(const skillbuff& sb, battlemag& battle) {
    if (auto it = negativeBuffMap().find(sb.skillbuff_); it != negativeBuffMap().end()) {
        battle.p_AddOrUpdateNegativeBuff(it->second.first, sb.skillbuff_time_);
        battle.ShowBuffIcon(true, it->second.second, sb.skillbuff_time_);
    } else if (auto pit = positiveBuffMap().find(sb.skillbuff_); pit != positiveBuffMap().end()) {
        battle.e_AddOrUpdatePositiveBuff(pit->second.first, sb.skillbuff_time_);
        battle.ShowBuffIcon(false, pit->second.second, sb.skillbuff_time_);
    }
}
