#pragma once
// The skill-book screen: lists the owned skill books as buttons coloured by tier, shows the
// skill rows of the book last clicked and makes it the equipped book of the player record.
#include <memory>
#include <vector>

#include "Script/battle/data/SkillLibrary.h"
#include "Script/playerdata_.h"
#include "Script/playerstate/playerstate_button.h"
#include "Script/playerstate/playerstate_skillslot.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/text/Label.h"

class playerstate_manager : public engine::Behaviour {
public:
    std::vector<engine::Ref<playerstate_button>> all_button;
    std::vector<engine::Ref<playerstate_skillslot>> all_skillslot;
    // One label per skill of the equipped book; written at each opening and by the equip action.
    std::vector<engine::Ref<engine::Label>> equited_skill_Name;
    std::shared_ptr<SkillLibrary> skillLibrary;
    // 武功屬性圖標
    std::shared_ptr<const engine::Sprite> quan, jian, dao, gun;
    // The book whose rows are shown and that the equip action equips; owned by the library.
    const SkillBookData* selectedBook = nullptr;
    engine::Ref<playerdata_> pdata;

    void checkallbooks();
    void showskillslot(const SkillBookData* book);
    void EquipSelectedBook();
    void RefreshButtonColors();
    void UpdateEquippedSkillNames();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    std::shared_ptr<const engine::Sprite> GetWeaponSprite(skillState state) const;
};
