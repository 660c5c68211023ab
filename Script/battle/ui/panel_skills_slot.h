#pragma once
// One row of the book switch panel: a book row previews its book, a skill row opens (or
// closes) the skill's tooltip; one skill row is open at a time.
#include <string>

#include "Script/battle/data/skill.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/text/Label.h"
#include "platform/ui/IPointerClickHandler.h"

class battlemag;
class LegacySkillSource;

enum class skillslotstate { parentskill = 0, childskill = 1 };

class panel_skills_slot : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    skillslotstate mystate = skillslotstate::parentskill;
    std::string 秘籍ID;
    std::string 招式ID;
    engine::Ref<engine::Label> contentTMP;
    engine::Ref<LegacySkillSource> skillLib;
    engine::Ref<battlemag> bmm;
    std::string passive_tc, passive_cn;  // not read
    skill slotSkillData;
    bool hasSkill = false;
    // The skill row whose tooltip is open.
    static panel_skills_slot* currentlyShowing;

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void ShowSkillTooltip();
    void HideSkillTooltip();
    std::string getDice() const;
    static std::string getdicename(const std::string& name);

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
};
