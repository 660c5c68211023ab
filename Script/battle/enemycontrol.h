#pragma once
// The enemy fighter: its asset, names, HP and MP with their labels and bars, buffs, battle
// skills and stance (架勢). The battle controller changes it; its editor values serve when no
// enemy asset is loaded.
#include <string>
#include <vector>

#include "Script/battle/data/BattleResultAction.h"
#include "Script/battle/data/EnemyData.h"
#include "Script/battle/data/negative_buff_state.h"
#include "Script/battle/data/positive_buff_state.h"
#include "Script/battle/data/skill_.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/text/Label.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

class enemycontrol : public engine::Behaviour {
public:
    // === 敵人資料來源 === (null without an asset; it points into the battle's enemy library)
    const EnemyData* enemyData = nullptr;
    // === 基本資訊 ===
    std::string name_, title_;
    engine::Ref<engine::Label> name_TMP, title_TMP, hp_TMP, mp_TMP;
    int maxHP = 100, curHp = 100, maxMp = 50, curMp = 50;
    int basicattack = 10, basicdefend = 5;  // read by no formula
    std::vector<engine::Ref<engine::Image>> buff_image;
    std::vector<engine::Ref<engine::GameObject>> bufftips_prefab;
    engine::Ref<engine::Slider> hp_slider, mp_slider;
    std::vector<positive_buff_state> positive_buff_list;
    std::vector<negative_buff_state> negative_buff_list;
    // The enemy's battle skills, in the asset's order.
    std::vector<skill_> enemy_skill_list;
    // === 敵人立繪 ===
    engine::Ref<engine::Image> enemySpriteImage;
    // === 敵人的屬性Image ===
    engine::Ref<engine::Image> enemyState_SpriteImage;
    // Stance points; at 0 the enemy is in breakdown (破綻).
    int currentShield = 0;
    bool isBreakdown = false;
    // Enemy attacks made in breakdown (the stance returns at basicShieldRecover).
    int breakdownActionCount = 0;
    engine::Ref<engine::Image> shieldImage;
    engine::Ref<engine::Label> shieldTMP;
    std::shared_ptr<const engine::Sprite> shieldNormalSprite, shieldBreakdownSprite;

    // Copies an enemy asset into the fighter (names in the language of this moment, skills).
    void LoadFromEnemyData(const EnemyData* data);
    // The allskillbuff of an enemy skill's buff; none (with a warning) for an index outside its
    // enumeration, and none for a positive buff given away or a debuff kept.
    static allskillbuff ConvertToAllSkillBuff(const SkillBuffData& buff);
    // The asset's result actions; null without an asset or when the asset sets none.
    const BattleResultAction* GetWinAction() const;
    const BattleResultAction* GetLoseAction() const;
};
