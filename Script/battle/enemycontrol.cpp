/*
 * Fills the enemy fighter from its data asset and hands out the asset's win and lose actions.
 * LoadFromEnemyData keeps the asset pointer for those later calls, so the asset must outlive its
 * use here.
 */
#include "Script/battle/enemycontrol.h"

#include "platform/app/Log.h"

void enemycontrol::LoadFromEnemyData(const EnemyData* data) {
    if (!data) {
        engine::Log::Warning("[enemycontrol] EnemyData 為空，無法載入");
        return;
    }
    enemyData = data;
    name_ = data->GetName();
    title_ = data->GetTitle();
    // Just the maximums are set; curHp and curMp keep their values until other code changes them.
    maxHP = data->maxHP;
    maxMp = data->maxMP;
    basicattack = data->basicAttack;
    basicdefend = data->basicDefend;
    if (enemySpriteImage && data->enemySprite) enemySpriteImage->sprite = data->enemySprite.asset;
    // Loading again replaces the previous enemy's skills instead of adding to them.
    enemy_skill_list.clear();
    for (const EnemySkillData& source : data->Skills) {
        skill_ s;
        s.skillname = source.GetSkillName();
        s.priority = source.priority;
        s.basicdamage = source.baseDamage;
        s.cdtime = source.cooldown;
        s.useCondition = source.useCondition;
        // Zero means ready, so a skill with a cooldown can be used from the start.
        s.currentCD = 0;
        for (const SkillBuffData& buff : source.buffs)
            s.theskillbuff_.push_back({ConvertToAllSkillBuff(buff), buff.duration});
        enemy_skill_list.push_back(std::move(s));
    }
    engine::Log::Info("[enemycontrol] 已從 EnemyData 載入敵人: {0}，技能數量: {1}", name_,
                      enemy_skill_list.size());
}

allskillbuff enemycontrol::ConvertToAllSkillBuff(const SkillBuffData& buff) {
    const bool negative = buff.buffType == BuffType::Negative;
    if (buff.buffType != BuffType::Positive && !negative) {
        engine::Log::Warning("[enemycontrol] 無效的 Buff 類型: {0}", static_cast<int>(buff.buffType));
        return allskillbuff::none;
    }
    // Valid ids run from 0 to count - 1: 0 to 5 for debuffs, 0 to 14 for positive buffs.
    const int count = negative ? 6 : 15;
    if (buff.buffId < 0 || buff.buffId >= count) {
        // Adding the offset would name some other buff; an index out of range names none.
        engine::Log::Warning("[enemycontrol] Buff ID 超出範圍: {0}（{1}）", buff.buffId,
                             negative ? "Negative" : "Positive");
        return allskillbuff::none;
    }
    // Debuffs take values 1 to 6 and positive buffs 7 to 21, so debuff 2 becomes 3 and positive
    // buff 2 becomes 9. Reordering any of these enumerations breaks this arithmetic.
    if (negative && buff.applyToTarget) return static_cast<allskillbuff>(buff.buffId + 1);
    if (!negative && !buff.applyToTarget) return static_cast<allskillbuff>(buff.buffId + 7);
    return allskillbuff::none;
}

const BattleResultAction* enemycontrol::GetWinAction() const {
    return enemyData && enemyData->onPlayerWin ? &*enemyData->onPlayerWin : nullptr;
}

const BattleResultAction* enemycontrol::GetLoseAction() const {
    return enemyData && enemyData->onPlayerLose ? &*enemyData->onPlayerLose : nullptr;
}
