/*
 * Turns the player's attributes into combat numbers by multiplying, rounding and then clamping.
 * The functions keep no state, so the same record and rates give the same result wherever they are
 * called.
 */
#include "Script/battle/BattleStats.h"

#include <algorithm>

#include "Script/playerdata_.h"
#include "platform/math/Mathf.h"

BattleStats BattleStats::From(const playerdata_& record, const Rates& rates) {
    using engine::Mathf;
    BattleStats s;
    s.maxHP = std::max(1, Mathf::RoundToInt(record.體魄 * rates.hp_per_體魄));
    s.maxMp = std::max(0, Mathf::RoundToInt(record.神識 * rates.mp_per_神識));
    s.basic_max_attack = std::max(1, Mathf::RoundToInt(record.勁道 * rates.maxAtk_per_勁道));
    s.basic_min_attack = std::max(0, Mathf::RoundToInt(record.氣脈 * rates.minAtk_per_氣脈));
    // Keeps the attack range valid: with the default rates, 勁道 4 gives a maximum of 12 and 氣脈 8 a
    // minimum of 16, which is lowered to 12.
    s.basic_min_attack = std::min(s.basic_min_attack, s.basic_max_attack);
    s.critRate = CritRate(record, rates);
    return s;
}

float BattleStats::CritRate(const playerdata_& record, const Rates& rates) {
    // At the default rate, 悟性 20 gives 0.1, and from 60 upward the cap of 0.3 holds.
    float rate = record.悟性 * rates.critRate_per_悟性 / 100.0f;
    return std::min(rate, CRIT_RATE_CAP);
}

int BattleStats::RestAmount(float 悟性, int maximum, float rate) {
    return std::max(1, engine::Mathf::RoundToInt(悟性 * static_cast<float>(maximum) * rate));
}

int BattleStats::Healed(int cur, int amount, int max) {
    return std::min(engine::Mathf::AddSaturated(cur, amount), max);
}
