/*
 * Keeps one icon's texts in step with its code and rounds. Init stores both and calls UpdateData,
 * which rebuilds the labels and must run again after any outside change to left_round. Long
 * presses only show or hide the panel already filled that way.
 */
#include "Script/battle/ui/bufftips_slot.h"

#include <fmt/format.h>

#include "Script/battle/data/BuffTable.h"
#include "Script/mobile/OnScreen.h"
#include "Script/reader/statelibrary_.h"
#include "platform/core/Find.h"

void bufftips_slot::Init(const std::string& buffID, int rounds) {
    stateid = buffID;
    left_round = rounds;
    if (left_roundUGUI) left_roundUGUI->setText(std::to_string(rounds));
    UpdateData();
}

void bufftips_slot::UpdateData() {
    if (auto* table = engine::FindObjectOfType<statelibrary_>()) {
        // Without a table or a row for the code, the name and description keep their earlier
        // values, which are empty on a new icon.
        if (const buffstate* row = BuffTable::Find(table->allbuff, stateid)) {
            statename = row->name;
            statedescription = row->description;
        }
    }
    if (contentUGUI)
        contentUGUI->setText(
            fmt::format("<<color=#79FF79>{0}</color>({1})>\n{2}", statename, left_round, statedescription));
    if (left_roundUGUI) left_roundUGUI->setText(std::to_string(left_round));
}

void bufftips_slot::DecreaseRound() {
    left_round -= 1;
    if (left_round <= 0)
        engine::Destroy(gameObject());
    else
        UpdateData();
}

void bufftips_slot::ShowTooltip() {
    if (!tipsPanel) return;
    tipsPanel->SetActive(true);
    engine::RectTransform* rect = engine::RectTransform::Of(tipsPanel->transform());
    if (!rect) return;
    // Taken once, before Place has moved the panel; reading it at each showing would make the last
    // shifted position the new home.
    if (!tipsHomeTaken_) {
        tipsHome_ = rect->anchoredPosition();
        tipsHomeTaken_ = true;
    }
    OnScreen::Place(*rect, tipsHome_);
}

void bufftips_slot::HideTooltip() {
    if (tipsPanel) tipsPanel->SetActive(false);
}
