#pragma once
// The stat panel: the player's five attributes and the combat values the battle derives from
// them (maximum HP and MP, attack range, critical chance from 悟性, rest amounts), refreshed each
// time the panel is shown.
#include "Script/battle/BattleStats.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/text/Label.h"

class playerdata_;

class PlayerStatPanel : public engine::Behaviour {
public:
    // ===== 五維屬性 =====
    engine::Ref<engine::Label> tmp_體魄, tmp_神識, tmp_勁道, tmp_氣脈, tmp_悟性;
    // ===== 戰鬥屬性 =====
    engine::Ref<engine::Label> tmp_maxHP, tmp_maxMP, tmp_attack, tmp_critRate, tmp_restHP, tmp_restMP;

    // The figures one refresh shows, as the battle computes them.
    struct Figures {
        BattleStats stats;
        float critPercent = 0;
        int restHP = 1;
        int restMP = 1;
    };

    void Refresh();
    Figures Compute(const playerdata_& record) const;
    // "{0:0.#}%": at most one decimal, no trailing zero.
    static std::string PercentText(float percent);

    // The editor's factor fields; their defaults are the battle's own.
    void SetRates(const BattleStats::Rates& rates, float critCap) {
        rates_ = rates;
        critRateCap = critCap;
    }

protected:
    void OnEnable() override { Refresh(); }

private:
    void SetText(const engine::Ref<engine::Label>& tmp, float value) const;

    // ===== 換算係數（與 battlemag 同步）=====
    BattleStats::Rates rates_;
    float critRateCap = 30;
};
