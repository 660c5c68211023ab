#pragma once
// One command button of the battle: which command it is, what it costs, and whether the last
// usability pass found it usable. The battle writes the skill buttons' labels and costs and
// colours every button; the battle scene adds the pointer handling, previews and tooltips.
#include <string>

#include "Script/battle/data/BattleEnums.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/text/Label.h"
#include "platform/ui/Image.h"

class battlemag;

class battlemag_button : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    buttonstate mystate = buttonstate::idle;
    // Skill buttons: written by the label pass.
    std::string skillID, skillName;
    // The button's own image and its first child label (taken at start when unset).
    engine::Ref<engine::Image> myimage;
    engine::Ref<engine::Label> tmpugui;
    // Dice and MP the command costs (skill buttons: from the skill; others: editor).
    int diceamount = 0, mpamount = 0;
    // Result of the last usability pass.
    bool canuse = false;
    engine::Ref<battlemag> bmm;
    // Each may be absent.
    engine::Ref<engine::Image> skillicon_img;
    engine::Ref<engine::Label> powerTMP, skillnameTMP, consumeTMP;
    // Shown over an unusable button.
    engine::Ref<engine::GameObject> shadow;

    // Runs the command: nothing without the battle or when unusable; the switch opens its
    // panel, rest rests, every other command uses its skill or dice.
    void ExecuteSkill();
    // States 休息..技能_4 go through tap-to-confirm.
    bool NeedsConfirm() const { return mystate >= buttonstate::休息 && mystate <= buttonstate::技能_4; }
    bool IsSkillSlot() const { return mystate >= buttonstate::技能_1 && mystate <= buttonstate::技能_4; }
    // state - 6 for a skill button, else -1.
    int GetSkillIndex() const { return IsSkillSlot() ? static_cast<int>(mystate) - 6 : -1; }
    // Pointer handling and previews live with the battle scene (battlemag_button_preview.cpp).
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void ShowPreview();
    void HidePreview();

protected:
    void Start() override;
};
