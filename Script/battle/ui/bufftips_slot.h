#pragma once
// A buff icon: its code, the rounds left (shown on the icon) and, on a long press, a panel with
// the buff's name, rounds and description from the scene's description table.
#include <string>

#include "Script/mobile/LongPressTooltipBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/text/Label.h"
#include "platform/ui/Image.h"

class bufftips_slot : public LongPressTooltipBase {
public:
    std::string stateid;
    engine::Ref<engine::Label> contentUGUI;
    // Set in the scene, never written here.
    engine::Ref<engine::Image> bufficon;
    std::string statename, statedescription;
    int left_round = 0;
    engine::Ref<engine::Label> left_roundUGUI;
    engine::Ref<engine::GameObject> tipsPanel;

    void Init(const std::string& buffID, int rounds);
    void UpdateData();
    // One round less; the icon goes at 0 or below.
    void DecreaseRound();

protected:
    void ShowTooltip() override;
    void HideTooltip() override;

private:
    // Where the scene placed the tip panel over its icon; each showing starts from there and
    // slides inward when the icon sits near an edge.
    engine::Vector2 tipsHome_;
    bool tipsHomeTaken_ = false;
};
