#pragma once
// Maps a skill's buff entry (allskillbuff) to the buff kind and code it names, and applies a
// player's or an enemy's skill buff entry to the side the kind decides.
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "Script/battle/data/BattleEnums.h"
#include "Script/battle/data/skillbuff.h"

class battlemag;

class BuffHelper {
public:
    // 1..6: the debuffs given to the opponent; 7..21: the buffs given to oneself.
    static const std::map<allskillbuff, std::pair<negativebuff, std::string>>& negativeBuffMap();
    static const std::map<allskillbuff, std::pair<positivebuff, std::string>>& positiveBuffMap();

    // "b_001".."b_015" and "b_050".."b_055".
    static std::string Code(positivebuff kind);
    static std::string Code(negativebuff kind);
    // The positive kind of value v, or nothing outside 0..14 (and likewise 0..5 for debuffs).
    static std::optional<positivebuff> PositiveKind(int value);
    static std::optional<negativebuff> NegativeKind(int value);

    // A player skill's entry: a debuff kind lands on the enemy, a self-buff on the player.
    static void ApplyPlayerBuff(const skillbuff& sb, battlemag& battle);
    // An enemy skill's entry: the mirror.
    static void ApplyEnemyBuff(const skillbuff& sb, battlemag& battle);
};
