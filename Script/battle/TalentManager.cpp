/*
 * Loads both fighters' talents and turns them into modifiers and direct effects during a battle.
 * Loading copies talents from the library and rebuilds the passive modifiers; after that, the
 * Trigger methods run the talents whose trigger matches the moment. Effects either change the
 * shared multipliers, rates and counters, which the trigger methods return or use, or act at once
 * on the fighters and the battle's buffs. Loading resets those modifiers for both sides, so it has
 * to come before the first trigger of the battle.
 */
#include "Script/battle/TalentManager.h"

#include <algorithm>

#include "Script/battle/BuffHelper.h"
#include "Script/battle/battlemag.h"
#include "platform/app/Log.h"
#include "platform/app/Random.h"
#include "platform/core/Find.h"
#include "platform/math/Mathf.h"

using engine::Log;

namespace {
// Talent parameters are floats; R turns those that mean counts, rounds or kinds into whole
// numbers.
int R(float x) { return engine::Mathf::RoundToInt(x); }
float F(int i) { return static_cast<float>(i); }
// 1 - percent / 100, never below 0: a reduction past 100 % leaves no damage rather than healing.
float Reduction(float percent) { return std::max(0.0f, 1.0f - percent / 100.0f); }
}  // namespace

// The scene may lack any of these, so later code tests each pointer before using it.
void TalentManager::Awake() {
    battle = engine::FindObjectOfType<battlemag>();
    player = engine::FindObjectOfType<playercontrol>();
    enemy = engine::FindObjectOfType<enemycontrol>();
}

// A value with no enum name is treated as bad data. Both names are looked up before the test so
// that one warning can report both values.
bool TalentManager::IsKnown(const PassiveTalent& t) {
    const bool trigger = !engine::EnumName(t.trigger).empty();
    const bool effect = !engine::EnumName(t.effect).empty();
    if (!trigger || !effect)
        Log::Warning("[天賦] {0} 的觸發時機 {1} 或效果類型 {2} 無效，略過", t.talentId,
                     static_cast<int>(t.trigger), static_cast<int>(t.effect));
    return trigger && effect;
}

void TalentManager::Load(std::vector<PassiveTalent>& list, const std::vector<std::string>& talentIds,
                         bool isPlayer) {
    list.clear();
    if (!talentLibrary) return;
    for (const std::string& id : talentIds) {
        const PassiveTalent* t = talentLibrary->GetTalentById(id);
        if (!t || !IsKnown(*t)) continue;
        // The battle works on its own copy: hasTriggered starts false here and later changes never
        // reach the library's entry.
        PassiveTalent copy = *t;
        copy.hasTriggered = false;
        list.push_back(std::move(copy));
    }
    RefreshTalentUI(isPlayer, list);
    // Rebuilds from both lists, so loading the second side keeps the passives of the first.
    CalculatePassiveModifiers();
}

void TalentManager::RefreshTalentUI(bool playerSide, const std::vector<PassiveTalent>& talents) {
    if (battle && battle->presentation) battle->presentation->ShowTalentIcons(playerSide, talents);
}

void TalentManager::LoadPlayerTalents(const std::vector<std::string>& talentIds) {
    Load(playerTalents, talentIds, true);
}
void TalentManager::LoadEnemyTalents(const std::vector<std::string>& talentIds) {
    Load(enemyTalents, talentIds, false);
}

// Sums start from 0 and multipliers from 1, then the passives are applied again. Without the
// reset, each load would stack the same passives once more.
void TalentManager::CalculatePassiveModifiers() {
    playerExtraCritRate = 0;
    playerExtraDice = 0;
    playerDamageReductionMult = 1;
    playerDamageBoostMult = 1;
    // playerReviveShieldRounds needs no reset, as it is read only while a revive is available, and
    // arming one sets it.
    playerReviveAvailable = false;
    playerLifeStealRate = 0;
    enemyDamageReductionMult = 1;
    enemyDamageBoostMult = 1;
    enemyDodgeRate = 0;
    enemyDodgeRoundsLeft = 0;
    for (const PassiveTalent& t : playerTalents)
        if (t.trigger == TalentTrigger::Passive) ApplyPassiveEffect(t, true);
    for (const PassiveTalent& t : enemyTalents)
        if (t.trigger == TalentTrigger::Passive) ApplyPassiveEffect(t, false);
}

// Reductions and boosts multiply while rates and dice add up. Two reductions of 20 and 50 leave
// 0.8 × 0.5 = 0.4 of the damage; two boosts of 20 and 50 give 1.2 × 1.5 = 1.8. Crit, dice, life
// steal and revive count for the player only.
void TalentManager::ApplyPassiveEffect(const PassiveTalent& t, bool isPlayer) {
    switch (t.effect) {
        case TalentEffect::DamageReduction:
            (isPlayer ? playerDamageReductionMult : enemyDamageReductionMult) *= Reduction(t.param1);
            break;
        case TalentEffect::DamageBoost:
            (isPlayer ? playerDamageBoostMult : enemyDamageBoostMult) *= 1.0f + t.param1 / 100.0f;
            break;
        case TalentEffect::CritRateBoost:
            if (isPlayer) playerExtraCritRate += t.param1 / 100.0f;
            break;
        case TalentEffect::ExtraDice:
            if (isPlayer) playerExtraDice += R(t.param1);
            break;
        case TalentEffect::LifeSteal:
            if (isPlayer) playerLifeStealRate += t.param1 / 100.0f;
            break;
        case TalentEffect::Revive:
            if (isPlayer) {
                playerReviveAvailable = true;
                playerReviveShieldRounds = R(t.param1);
            }
            break;
        default:
            break;  // WeaponResist is read at each hit; the rest do nothing as passives
    }
}

void TalentManager::TriggerTalents(std::vector<PassiveTalent>& talents, TalentTrigger trigger,
                                   bool isPlayer) {
    // By index: a talent's effect may reload nothing, but the list is read afresh each step.
    for (size_t i = 0; i < talents.size(); ++i) {
        if (talents[i].trigger != trigger || (talents[i].oneTimeOnly && talents[i].hasTriggered)) continue;
        // Runs from a copy, so the talent stays valid even if its effect changes the list. The
        // size is checked again below for the same reason, and the flag is set on the list's
        // element, not on the copy.
        const PassiveTalent t = talents[i];
        ExecuteTalentEffect(t, isPlayer);
        if (t.oneTimeOnly && i < talents.size()) talents[i].hasTriggered = true;
    }
}

// Heals a share of the maximum, not of what is missing, and stops at the maximum: 15 percent of
// 230 is 34.5, which rounds to 34. The enemy has no MP branch, so an MP heal for it does nothing.
void TalentManager::HealPercent(bool isPlayer, bool mp, float percent) {
    if (isPlayer && player) {
        int& cur = mp ? player->curMp : player->curHp;
        const int max = mp ? player->maxMp : player->maxHP;
        cur = BattleStats::Healed(cur, R(percent * F(max) / 100.0f), max);
    } else if (!isPlayer && enemy && !mp) {
        enemy->curHp = BattleStats::Healed(enemy->curHp, R(percent * F(enemy->maxHP) / 100.0f), enemy->maxHP);
    }
}

// Carries out one talent at its trigger. A multiplier or rate changed here stays changed after the
// trigger, so a repeating talent compounds: a 10 percent boost fired at three turn starts gives
// 1.1 × 1.1 × 1.1 = 1.331.
void TalentManager::ExecuteTalentEffect(const PassiveTalent& t, bool isPlayer) {
    const float p1 = t.param1, p2 = t.param2;
    const std::string& name = t.talentName_tc;
    switch (t.effect) {
        case TalentEffect::DamageReduction:
            (isPlayer ? playerDamageReductionMult : enemyDamageReductionMult) *= Reduction(p1);
            Log::Info("[天賦] {0} 觸發：受傷-{1}%", name, p1);
            break;
        case TalentEffect::DamageBoost:
            (isPlayer ? playerDamageBoostMult : enemyDamageBoostMult) *= 1.0f + p1 / 100.0f;
            Log::Info("[天賦] {0} 觸發：攻擊+{1}%", name, p1);
            break;
        case TalentEffect::CritRateBoost:
            if (isPlayer) playerExtraCritRate += p1 / 100.0f;
            Log::Info("[天賦] {0} 觸發：暴擊率+{1}%", name, p1);
            break;
        case TalentEffect::ExtraDice:
            if (isPlayer) playerExtraDice += R(p1);
            Log::Info("[天賦] {0} 觸發：額外+{1}顆骰子", name, p1);
            break;
        case TalentEffect::HealHpPercent:
            HealPercent(isPlayer, false, p1);
            Log::Info("[天賦] {0} 觸發：回復{1}%HP", name, p1);
            break;
        case TalentEffect::HealMpPercent:
            HealPercent(isPlayer, true, p1);
            Log::Info("[天賦] {0} 觸發：回復{1}%MP", name, p1);
            break;
        case TalentEffect::AddBuff: {
            // param1 holds the buff kind as a number and param2 its rounds. A param1 of 6 gives
            // the code b_007; anything outside 0..14 after rounding is refused.
            const std::optional<positivebuff> kind = BuffHelper::PositiveKind(R(p1));
            if (!kind) {
                Log::Warning("[天賦] {0} 的 buff 種類 {1} 無效，略過", name, p1);
                break;
            }
            const int n = R(p2);
            if (battle) {
                if (isPlayer)
                    battle->p_AddOrUpdatePositiveBuff(*kind, n);
                else
                    battle->e_AddOrUpdatePositiveBuff(*kind, n);
                battle->ShowBuffIcon(isPlayer, BuffHelper::Code(*kind), n);
            }
            Log::Info("[天賦] " + name + " 觸發：獲得buff");
            break;
        }
        case TalentEffect::LifeSteal:
            if (isPlayer) playerLifeStealRate += p1 / 100.0f;
            Log::Info("[天賦] {0} 觸發：吸血{1}%", name, p1);
            break;
        case TalentEffect::CounterAttack:
            Log::Info("[天賦] " + name + " 反擊判定");
            break;
        case TalentEffect::Dodge:
            if (!isPlayer) {
                // A new dodge replaces the current rate and rounds; it does not add to them.
                enemyDodgeRate = p1 / 100.0f;
                enemyDodgeRoundsLeft = R(p2);
            }
            Log::Info("[天賦] {0} 觸發：{1}%閃避，持續{2}回合", name, p1, p2);
            break;
        case TalentEffect::CleanseAllDebuff:
            if (isPlayer && player) {
                player->negative_buff_list.clear();
                if (battle && battle->presentation) battle->presentation->ClearDebuffIcons(true);
            }
            Log::Info("[天賦] " + name + " 觸發：清除全部debuff");
            break;
        // Only arms the revive; TryRevive spends it. A later trigger arms it again.
        case TalentEffect::Revive:
            if (isPlayer) {
                playerReviveAvailable = true;
                playerReviveShieldRounds = R(p1);
            }
            break;
        case TalentEffect::WeaponResist:
        case TalentEffect::ReduceEnemyDice:
            break;
    }
}

void TalentManager::TriggerBattleStart() {
    TriggerTalents(playerTalents, TalentTrigger::BattleStart, true);
    TriggerTalents(enemyTalents, TalentTrigger::BattleStart, false);
}

void TalentManager::TriggerPlayerTurnStart() {
    TriggerTalents(playerTalents, TalentTrigger::TurnStart, true);
    // Enemy dodge is counted in player turns. A dodge of 2 rounds drops to 1 at the next player
    // turn start and keeps its rate; the one after that clears both.
    if (enemyDodgeRoundsLeft > 1) {
        enemyDodgeRoundsLeft -= 1;
    } else {
        enemyDodgeRoundsLeft = 0;
        enemyDodgeRate = 0;
    }
}

void TalentManager::TriggerEnemyTurnStart() { TriggerTalents(enemyTalents, TalentTrigger::TurnStart, false); }

// Returns the running total of extra dice, passives included, not just what this roll added.
int TalentManager::TriggerOnRoll() {
    TriggerTalents(playerTalents, TalentTrigger::OnRoll, true);
    return playerExtraDice;
}

float TalentManager::TriggerPlayerOnAttack(int damage) {
    // The boost is read before the OnAttack talents run, so a boost they grant first shows in the
    // value returned for the next attack. Life steal is read after them and already includes what
    // they added.
    const float before = playerDamageBoostMult;
    TriggerTalents(playerTalents, TalentTrigger::OnAttack, true);
    if (playerLifeStealRate > 0 && player) {
        // A rate of 0.2 on 30 damage heals 6; a result that rounds to 0 heals nothing.
        const int h = R(playerLifeStealRate * F(damage));
        if (h > 0) player->curHp = BattleStats::Healed(player->curHp, h, player->maxHP);
    }
    return before;
}

// Returns the factor for this hit's damage, with 0 for a dodge. The factor is fixed before the
// OnHit talents run, so a reduction they add counts from the next hit.
float TalentManager::TriggerEnemyOnHit(skillState attackWeapon) {
    float m = enemyDamageReductionMult;
    for (const PassiveTalent& t : enemyTalents) {
        // WeaponResist holds the weapon in param2 and the percentage in param1. It applies to this
        // hit alone: a general 0.8 with a matching resist of 50 gives 0.4, and the stored
        // multiplier is left as it was.
        if (t.trigger == TalentTrigger::Passive && t.effect == TalentEffect::WeaponResist &&
            static_cast<int>(attackWeapon) == R(t.param2))
            m *= Reduction(t.param1);
    }
    // Testing the rate first means no random number is drawn when there is no dodge. A dodged hit
    // returns before the OnHit talents, so they do not fire.
    if (enemyDodgeRate > 0 && engine::Random::value() < enemyDodgeRate) return 0;
    TriggerTalents(enemyTalents, TalentTrigger::OnHit, false);
    return m;
}

// Unlike the enemy's version, this reads the multiplier after the talents have run, so a reduction
// gained from this hit already softens it.
float TalentManager::TriggerPlayerOnHit() {
    TriggerTalents(playerTalents, TalentTrigger::OnHit, true);
    return playerDamageReductionMult;
}

void TalentManager::TriggerOnBreakdown() { TriggerTalents(playerTalents, TalentTrigger::OnBreakdown, true); }

// Both limits are strict: exactly half HP triggers nothing. At 29 percent the 50 group fires first
// and then the 30 group, both judged by the ratio taken before either ran. Talents not marked
// one-time fire again on each call while HP stays below the limit.
void TalentManager::CheckHpThresholds() {
    // A maximum of 0 would make the ratio a division by zero.
    if (player && player->maxHP > 0) {
        const float r = F(player->curHp) / F(player->maxHP);
        if (r < 0.5f) TriggerTalents(playerTalents, TalentTrigger::HpBelow50, true);
        if (r < 0.3f) TriggerTalents(playerTalents, TalentTrigger::HpBelow30, true);
    }
    if (enemy && enemy->maxHP > 0) {
        const float r = F(enemy->curHp) / F(enemy->maxHP);
        if (r < 0.5f) TriggerTalents(enemyTalents, TalentTrigger::HpBelow50, false);
        if (r < 0.3f) TriggerTalents(enemyTalents, TalentTrigger::HpBelow30, false);
    }
}

bool TalentManager::TryRevive() {
    if (!playerReviveAvailable || !player) return false;
    // Cleared before anything else, so one arming gives one revive.
    playerReviveAvailable = false;
    player->curHp = 1;
    if (battle) {
        battle->p_AddOrUpdatePositiveBuff(positivebuff::b_007護體, playerReviveShieldRounds);
        // The literal must stay equal to the code BuffHelper makes for this kind, or the icon will
        // not match the buff.
        battle->ShowBuffIcon(true, "b_007", playerReviveShieldRounds);
    }
    Log::Info("[天賦] 不屈觸發！保留1HP + 護體{0}回合", playerReviveShieldRounds);
    return true;
}
