#pragma once
// A talent icon's long-press tooltip: the scene's shared panel with the talent's name and
// description, taken in the interface language when the icon was made.
#include <string>

#include "Script/mobile/LongPressTooltipBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/text/Label.h"

class TalentTooltip : public LongPressTooltipBase {
public:
    engine::Ref<engine::GameObject> tooltipPanel;
    engine::Ref<engine::Label> tooltipNameTMP, tooltipDescTMP;

    void SetData(const std::string& name, const std::string& desc) {
        talentName = name;
        talentDesc = desc;
    }
    const std::string& name() const { return talentName; }

protected:
    void ShowTooltip() override;
    void HideTooltip() override;

private:
    std::string talentName, talentDesc;
};
