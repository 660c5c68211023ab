#pragma once
// The player's derived combat values from the five attributes: the battle sets its fighter from
// them and the stat panel shows the same numbers.
class playerdata_;

struct BattleStats {
    // Conversion rates, as the battle controller carries them (header "五維屬性換算係數").
    struct Rates {
        float hp_per_體魄 = 10;
        float mp_per_神識 = 8;
        float maxAtk_per_勁道 = 3;
        float minAtk_per_氣脈 = 2;
        float critRate_per_悟性 = 0.5f;
    };
    static constexpr float CRIT_RATE_CAP = 0.3f;

    int maxHP = 1;
    int maxMp = 0;
    int basic_min_attack = 0;
    int basic_max_attack = 1;
    float critRate = 0;

    // R() of each single-precision product, halves to even, then the floors and caps.
    static BattleStats From(const playerdata_& record, const Rates& rates);
    // min(悟性 × rate / 100, 0.3), unrounded.
    static float CritRate(const playerdata_& record, const Rates& rates);
    // What a rest restores of `maximum` (HP or MP): R(悟性 × maximum × rate), at least 1. The
    // battle's rest, its tooltip and the stat panel all show this one number.
    static int RestAmount(float 悟性, int maximum, float rate);
    // cur + amount capped at `max`, without overflow when authored maxima lie near INT_MAX.
    static int Healed(int cur, int amount, int max);
};
