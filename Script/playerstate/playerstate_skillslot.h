#pragma once
// One skill row of the skill-book screen: weapon icon, name, cost, the book's passive text,
// base power, attribute bonuses and description. Any element may be left unwired.
#include <memory>
#include <string>

#include "Script/battle/data/SkillBookData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/text/Label.h"
#include "platform/ui/Image.h"

class playerstate_skillslot : public engine::Behaviour {
public:
    engine::Ref<engine::Image> skill_image;
    engine::Ref<engine::Label> skillname;
    engine::Ref<engine::Label> skilldecrease;
    engine::Ref<engine::Label> skilldiceeffect;
    engine::Ref<engine::Label> skillbasicpower;
    engine::Ref<engine::Label> skillextrabuff;
    engine::Ref<engine::Label> skilldescription;

    void SetSkill(const SkillBookData& book, const SkillEntry& entry,
                  std::shared_ptr<const engine::Sprite> weaponSprite);

    // The screen's own face symbols: Traditional in both languages.
    static std::string GetFaceName(DieFace face);
    // "消耗 {0} MP", two spaces, then the face symbols joined by "|"; either part may be absent.
    static std::string CostText(const SkillEntry& entry);
    // "基本威力({0})" with the power in the general number format.
    static std::string PowerText(const SkillEntry& entry);
    // The one or two attribute bonuses joined by " + ", or "—" without any.
    static std::string BonusText(const SkillEntry& entry);
};
