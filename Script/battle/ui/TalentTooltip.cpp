/*
 * Writes this talent's stored text at each showing, because the panel and its labels are shared
 * with other icons.
 */
#include "Script/battle/ui/TalentTooltip.h"

void TalentTooltip::ShowTooltip() {
    if (!tooltipPanel) return;
    tooltipPanel->SetActive(true);
    if (tooltipNameTMP) tooltipNameTMP->setText(talentName);
    if (tooltipDescTMP) tooltipDescTMP->setText(talentDesc);
}

void TalentTooltip::HideTooltip() {
    if (tooltipPanel) tooltipPanel->SetActive(false);
}
