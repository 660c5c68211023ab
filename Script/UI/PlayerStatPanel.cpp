/*
 * Fills the stat labels from the player record. Refresh writes the five attributes as they stand,
 * has Compute derive the combat figures through BattleStats, and rounds nearly all of them to
 * whole numbers. With no record the labels keep their last text.
 */
#include "Script/UI/PlayerStatPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "Script/battle/battlemag.h"
#include "Script/playerdata_.h"
#include "platform/math/Mathf.h"

using namespace engine;

// Formats to one decimal first, then trims: 12.34 gives "12.3%", 12 goes from "12.0" to "12%", and
// -0.04 goes from "-0.0" through "-0" to "0%".
std::string PlayerStatPanel::PercentText(float percent) {
    std::string text = fmt::format("{0:.1f}", percent);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    if (text == "-0") text = "0";
    return text + "%";
}

PlayerStatPanel::Figures PlayerStatPanel::Compute(const playerdata_& record) const {
    Figures f;
    f.stats = BattleStats::From(record, rates_);
    f.critPercent = std::min(record.悟性 * rates_.critRate_per_悟性, critRateCap);
    // Rest amounts are taken from the maxima just derived, so f.stats must be filled before this.
    f.restHP = BattleStats::RestAmount(record.悟性, f.stats.maxHP, battlemag::REST_HP_RATE);
    f.restMP = BattleStats::RestAmount(record.悟性, f.stats.maxMp, battlemag::REST_MP_RATE);
    return f;
}

void PlayerStatPanel::SetText(const Ref<Label>& tmp, float value) const {
    if (tmp) tmp->setText(std::to_string(Mathf::RoundToInt(value)));
}

void PlayerStatPanel::Refresh() {
    const playerdata_* record = playerdata_::instance;
    if (!record) return;
    SetText(tmp_體魄, record->體魄);
    SetText(tmp_神識, record->神識);
    SetText(tmp_勁道, record->勁道);
    SetText(tmp_氣脈, record->氣脈);
    SetText(tmp_悟性, record->悟性);
    const Figures f = Compute(*record);
    SetText(tmp_maxHP, static_cast<float>(f.stats.maxHP));
    SetText(tmp_maxMP, static_cast<float>(f.stats.maxMp));
    if (tmp_attack)
        tmp_attack->setText(fmt::format("{0}~{1}", f.stats.basic_min_attack, f.stats.basic_max_attack));
    if (tmp_critRate) tmp_critRate->setText(PercentText(f.critPercent));
    SetText(tmp_restHP, static_cast<float>(f.restHP));
    SetText(tmp_restMP, static_cast<float>(f.restMP));
}
