// Skill use: payment of faces and MP, the dice-control and buff-only paths, the attack's damage
// steps and special effects, the hits one after another, the legacy count-based path, and the
// enemy's stance (架勢) with its breakdown (破綻).
#include <algorithm>
#include <climits>

#include "Script/audiomanager.h"
#include "Script/battle/BuffHelper.h"
#include "Script/battle/HitFreeze.h"
#include "Script/battle/battlemag.h"
#include "Script/playerdata_.h"
#include "platform/app/Log.h"
#include "platform/app/Random.h"
#include "platform/core/Find.h"
#include "platform/math/Mathf.h"
#include "platform/routine/Waits.h"

using engine::Color;
using engine::Log;
using engine::Mathf;
using engine::Random;

namespace {
// R(): the battle's rounding, halves to even, of a single-precision value.
int R(float x) { return Mathf::RoundToInt(x); }
float F(int i) { return static_cast<float>(i); }
// The most follow-up hits one ChainHit makes: a chance falling by 1 % a hit ends by then.
constexpr int kMaxChainHits = 100;
}  // namespace

// Returns the first match in the loaded book, or null. The pointer leads into `skills` and dies
// when that list is replaced, so callers that go on working copy the skill.
const skill* battlemag::FindSkill(const std::string& skillid) const {
    for (const skill& s : skills)
        if (s.skillid == skillid) return &s;
    return nullptr;
}

void battlemag::Flash(Color color, float duration, float maxAlpha) {
    if (presentation) presentation->ScreenFlash(color, duration, maxAlpha);
}

// Entry point of a skill: closes the tip panel and picks the path by cost and type. A skill
// without listed faces, or an id the current book does not hold, goes to the count-based path with
// the amounts passed in.
void battlemag::calldice(int count, const std::string& skillid, const std::string& skillname, int mpamount) {
    if (tipspanel) tipspanel->SetActive(false);
    // Cleared by each skill that comes through here, so the LastTurnRest condition holds no longer
    // than the first skill after a rest.
    lastTurnWasRest = false;
    const skill* found = FindSkill(skillid);
    if (!found || found->diceCostFaces.empty()) {
        calldice_(count, skillid, skillname, mpamount);
        return;
    }
    const skill s = *found;  // the paths below may replace `skills`
    switch (s.skillType) {
        case SkillType::BuffOnly:
            calldice_buffOnly(s, skillname, mpamount);
            break;
        case SkillType::DiceControl:
            calldice_diceControl(s, skillname, mpamount);
            break;
        // Attacks and Conditional skills share this path. The cast condition is not tested here;
        // IsSkillUsable is the place where it counts.
        default:
            calldice_symbol(s.diceCostFaces, skillid, skillname, mpamount, s.skill_power, s.skill_state,
                            s.skillStatType, s.statBonusRate, s.skillStatType2, s.statBonusRate2,
                            s.specialEffect, s.effectParam);
            break;
    }
}

// Changes the dice that are left after payment and makes no attack. The checks at the end come
// after the effect and the buffs, because checkdice may end the turn.
void battlemag::calldice_diceControl(const skill& targetSkill, const std::string& skillname, int mpamount) {
    Log::Info("骰面操控技能: {0}", skillname);
    lastPlayerSkillState = targetSkill.skill_state;
    // Paying first keeps the spent dice out of the effect: with five dice and a cost of two,
    // RerollAll rolls three.
    ConsumeFaces(targetSkill.diceCostFaces);
    player->curMp = Mathf::SubtractSaturated(player->curMp, mpamount);
    std::vector<DieFace>& pool = player->dicePool;
    const float p = targetSkill.effectParam;
    switch (targetSkill.specialEffect) {
        case SpecialEffect::RerollAll:
            for (DieFace& f : pool) f = RollDie();
            Log::Info("[骰控] 重擲所有骰子");
            break;
        case SpecialEffect::ConvertOne:
            if (!pool.empty()) {
                // JIN stands in when the library does not hold the current book, as with a book
                // that came from the legacy source.
                DieFace face = DieFace::JIN;
                if (skillLibrary && !current裝備秘笈ID.empty() && skillLibrary->HasBook(current裝備秘笈ID))
                    face = skillLibrary->GetBookById(current裝備秘笈ID)->passiveDie;
                pool[0] = face;
                Log::Info("[骰控] 轉換1顆骰子為 {0}", engine::EnumName(face));
            }
            break;
        case SpecialEffect::ExtraDice:
            // Adds to what is already stored: two uses with a parameter of 2 in one turn make four
            // extra dice.
            extraDiceNextTurn += R(p);
            Log::Info("[骰控] 下回合額外+{0}顆骰子", p);
            break;
        case SpecialEffect::UnifyDice:
            if (!pool.empty()) {
                // One roll is made and copied to all dice; a roll for each would be a plain
                // reroll.
                DieFace f = RollDie();
                std::fill(pool.begin(), pool.end(), f);
                Log::Info("[骰控] 統一所有骰子為 {0}", engine::EnumName(f));
            }
            break;
        case SpecialEffect::RerollTwo:
            // The bound on the pool size lets a single remaining die be rerolled alone, and an
            // empty pool does nothing.
            for (size_t i = 0; i < 2 && i < pool.size(); ++i) pool[i] = RollDie();
            Log::Info("[骰控] 重擲2顆骰子");
            break;
        default:
            break;
    }
    // Keeps the count equal to the pool. Count-based costs are compared with currentDice and face
    // costs with the pool, so the two must not drift apart.
    player->currentDice = static_cast<int>(pool.size());
    PlaySkillSFX(targetSkill.skill_state);
    spawnDamagePrefab(skillname, 0, DamageNumberPlace::OverEnemy);
    Flash({0.3f, 0.7f, 1, 1});
    ApplySkillBuffs(targetSkill);
    checkdice();
    checkbutton();
    player_statecheck();
}

// Pays, applies one effect to the player and hands out the buffs, without an attack. Effects
// outside the cases below give only the flash and the skill's buffs.
void battlemag::calldice_buffOnly(const skill& targetSkill, const std::string& skillname, int mpamount) {
    Log::Info("功能型技能: {0}", skillname);
    lastPlayerSkillState = targetSkill.skill_state;
    ConsumeFaces(targetSkill.diceCostFaces);
    player->curMp = Mathf::SubtractSaturated(player->curMp, mpamount);
    if (auto* hub = engine::FindObjectOfType<audiomanager>()) hub->play_sfx(1);
    const float p = targetSkill.effectParam;
    playercontrol& pl = *player;
    switch (targetSkill.specialEffect) {
        case SpecialEffect::CleanseSelf: {
            // Counts list entries, not stacks: a parameter of 2 with three debuffs removes the
            // first two entries whatever their stacks, and the third stays.
            const int n = R(p);
            // Each removed debuff takes its icon along: an icon left behind would show a debuff
            // that no longer acts.
            for (int i = 0; i < n && !pl.negative_buff_list.empty(); ++i) {
                // The kind is read before the erase, which destroys the entry, because the icon is
                // looked up by it.
                const negativebuff kind = pl.negative_buff_list.front().buffstate;
                pl.negative_buff_list.erase(pl.negative_buff_list.begin());
                if (presentation) presentation->RemoveBuffIcon(true, BuffHelper::Code(kind));
            }
            Flash({1, 1, 0.8f, 1});
            Log::Info("[功能] 清除負面狀態: {0}層", n);
            break;
        }
        case SpecialEffect::HealMP: {
            // The parameter is a percentage of the maximum: 25 with maxMp 80 gives 20, and with
            // maxMp 50 the 12.5 rounds to the even 12.
            const int a = R(p * F(pl.maxMp) / 100.0f);
            pl.curMp = BattleStats::Healed(pl.curMp, a, pl.maxMp);
            spawnHealPrefab(true, a);
            Flash({0.3f, 0.6f, 1, 1});
            Log::Info("[功能] 回復MP: {0}", a);
            break;
        }
        case SpecialEffect::HealHP: {
            const int a = R(p * F(pl.maxHP) / 100.0f);
            pl.curHp = BattleStats::Healed(pl.curHp, a, pl.maxHP);
            spawnHealPrefab(false, a);
            Flash({0.2f, 0.9f, 0.4f, 1});
            Log::Info("[功能] 回復HP: {0}", a);
            break;
        }
        default:
            Flash({0.3f, 0.7f, 1, 1});
            break;
    }
    ApplySkillBuffs(targetSkill);
    checkdice();
    checkbutton();
    player_statecheck();
}

// Three special effects have short paths of their own, without critical, attributes or talents,
// and return early. All other skills run through the numbered steps, which decide everything about
// the hit before SequentialAttack starts to play it out.
void battlemag::calldice_symbol(const std::vector<DieFace>& costFaces, const std::string& skillid,
                                const std::string& skillname, int mpamount, float skillPower,
                                skillState playerSkillState, StatType statType, float statBonusRate,
                                StatType statType2, float statBonusRate2, SpecialEffect specialEffect,
                                float effectParam) {
    Log::Info("符號骰技能判定: {0}", skillname);
    lastPlayerSkillState = playerSkillState;
    const float p = effectParam;
    // A copy, since the attack routine uses it after this call has returned. If the id is not in
    // the current book it stays empty and the skill gives no buffs.
    std::optional<skill> target;
    if (const skill* s = FindSkill(skillid)) target = *s;
    // A helper rather than a first step, because ConsumeAllDice pays in its own way, with the
    // whole pool.
    auto pay = [&] {
        ConsumeFaces(costFaces);
        player->curMp = Mathf::SubtractSaturated(player->curMp, mpamount);
    };
    // Both ends included; a maximum at INT_MAX cannot take its +1.
    auto baseRoll = [&] {
        const int top = player->basic_max_attack;
        return Random::Range(player->basic_min_attack, top < INT_MAX ? top + 1 : top);
    };

    if (specialEffect == SpecialEffect::FinisherStrike) {
        pay();
        int d = R(F(baseRoll()) * skillPower);
        // Remembered now, because both the bonus and the recovery below depend on the state at the
        // moment of the strike. A roll of 20 with power 1.5 gives 30, and 45 against a broken
        // enemy.
        const bool broken = enemy->isBreakdown;
        if (broken) d = R(F(d) * 1.5f);
        lastTurnWasCrit = false;
        StartRoutine(player_attack_(d, skillname));
        if (target) ApplySkillBuffs(*target);
        if (broken) RecoverEnemyShield();
        Log::Info("[特效] FinisherStrike：攻擊後結束回合，敵方恢復架勢");
        // The turn ends by a timer of one second. A plain hit waits 0.6 seconds in all, so it has
        // played out by then.
        StartRoutine(ForceEndPlayerTurn());
        return;
    }
    if (specialEffect == SpecialEffect::ForceBreakdown) {
        pay();
        // Worked out without the breakdown bonus: the stance breaks only below, so the hits that
        // follow profit from it, not this one.
        const int d = R(F(baseRoll()) * skillPower);
        lastTurnWasCrit = false;
        StartRoutine(player_attack_(d, skillname));
        // An enemy already broken keeps its action count; resetting it would prolong the
        // breakdown.
        if (!enemy->isBreakdown) {
            enemy->currentShield = 0;
            enemy->isBreakdown = true;
            enemy->breakdownActionCount = 0;
            UpdateEnemyShieldUI();
            Log::Info("[特效] ForceBreakdown：敵方強制進入破綻！");
        }
        if (target) ApplySkillBuffs(*target);
        checkdice();
        checkbutton();
        player_statecheck();
        return;
    }
    if (specialEffect == SpecialEffect::ConsumeAllDice) {
        // The number of dice is taken before the pool is cleared. Here the parameter is a factor
        // for each die, not a percentage: four dice, 0.5 and a roll of 20 give 40, or 60 against a
        // broken enemy.
        const int n = static_cast<int>(player->dicePool.size());
        player->dicePool.clear();
        player->currentDice = 0;
        player->curMp = Mathf::SubtractSaturated(player->curMp, mpamount);
        int d = R((F(n) * p) * F(baseRoll()));
        if (enemy->isBreakdown) d = R(F(d) * 1.5f);
        lastTurnWasCrit = false;
        StartRoutine(player_attack_(d, skillname));
        if (target) ApplySkillBuffs(*target);
        // No check is made here: player_attack_ calls checkdice after the damage is dealt, and
        // that is where the empty pool is noticed.
        return;
    }

    // 1-2: payment, base roll, attributes.
    pay();
    const int base = baseRoll();
    // An attribute that is not set, or a missing player record, gives 0, so its term drops out of
    // the damage formula and the factor stays at 1.
    const float s1 = GetStatValue(statType);
    const float s2 = GetStatValue(statType2);
    // 3-4: the critical chance; the cap bounds only the attribute part.
    float chance = GetCritRate();
    if (talentManager) chance += talentManager->playerExtraCritRate;
    // The parameter is in percentage points: 20 adds 0.2 to the chance.
    if (specialEffect == SpecialEffect::BonusCritRate) chance += p / 100.0f;
    // Only the first 鷹眼 entry counts, through its stacks: two stacks add 0.6.
    for (const positive_buff_state& b : player->positive_buff_list) {
        if (b.buffstate != positivebuff::b_014鷹眼) continue;
        chance += 0.3f * F(b.stacks);
        break;
    }
    // Only decided here. The multiplier is applied in SequentialAttack, after the other damage
    // steps.
    const bool isCrit = Random::value() < chance;
    // 5: the counter hit comes first, so the hit that breaks the stance gets the bonus below.
    if (enemy->enemyData && CheckCounterRelation(playerSkillState, enemy->enemyData->enemyState))
        ApplyCounterEffect();
    // 6-7: power, attributes, buffs.
    int d = R((F(base) * skillPower) * ((s1 * statBonusRate + 1.0f) + s2 * statBonusRate2));
    // Buff bonuses are summed and applied once, not multiplied with each other: two stacks of 連擊
    // and one of 增傷 make 1.4, so 50 becomes 70.
    float bonus = 1.0f;
    for (const positive_buff_state& b : player->positive_buff_list) {
        float k = 0;
        switch (b.buffstate) {
            case positivebuff::b_001連擊:
                k = 0.1f;
                break;
            case positivebuff::b_002極意:
                k = 0.15f;
                break;
            case positivebuff::b_006增傷:
                k = 0.2f;
                break;
            // This buff and the next two are tied to a weapon kind; with another kind they add
            // nothing but stay in the list.
            case positivebuff::b_010順勢:
                k = playerSkillState == skillState::quan ? 0.2f : 0;
                break;
            case positivebuff::b_011狂氣:
                k = playerSkillState == skillState::dao ? 0.2f : 0;
                break;
            case positivebuff::b_012劍勢:
                k = playerSkillState == skillState::jian ? 0.2f : 0;
                break;
            default:
                break;
        }
        bonus += k * F(b.stacks);
    }
    d = R(F(d) * bonus);
    // 8-9: talents; a dodge ends the skill here with everything paid.
    if (talentManager) {
        // The attack talents see the damage after attributes and buffs but before the breakdown
        // bonus.
        const float m = talentManager->TriggerPlayerOnAttack(d);
        d = R(m * F(d));
        const float h = talentManager->TriggerEnemyOnHit(playerSkillState);
        // A dodge returns before the special effects and SequentialAttack, so there are no buffs,
        // consumed stacks or follow-up hits. The loss of stance from a counter has already
        // happened and remains.
        if (h <= 0) {
            spawnDamagePrefab("閃避！", 0, DamageNumberPlace::OverEnemy);
            lastTurnWasCrit = false;
            checkdice();
            checkbutton();
            player_statecheck();
            return;
        }
        d = R(h * F(d));
    }
    // 10: breakdown.
    if (enemy->isBreakdown) d = R(F(d) * 1.5f);
    // 11: effects on the damage.
    switch (specialEffect) {
        case SpecialEffect::ScalePrevDamage:
            // Replaces the damage instead of scaling it, so power, attributes, buffs, talents and
            // breakdown no longer matter; a critical still multiplies it later. With 40 taken last
            // and a parameter of 150 the result is 60, and before the enemy's first attack it is
            // 0.
            d = R(F(lastEnemyDamage) * p / 100.0f);
            break;
        case SpecialEffect::ConsumeJiyi:
        case SpecialEffect::ConsumeHuTi: {
            const bool jiyi = specialEffect == SpecialEffect::ConsumeJiyi;
            const positivebuff kind = jiyi ? positivebuff::b_002極意 : positivebuff::b_007護體;
            auto& list = player->positive_buff_list;
            auto it =
                std::find_if(list.begin(), list.end(), [&](const auto& b) { return b.buffstate == kind; });
            // Without the buff there is nothing to consume, and the hit keeps its normal damage.
            if (it == list.end()) break;
            // Copied before the erase, which invalidates the iterator. Three stacks with a
            // parameter of 20 give a factor of 1.6, so 50 becomes 80.
            const int stacks = it->stacks;
            d = R((p / 100.0f * F(stacks) + 1.0f) * F(d));
            Log::Info(jiyi ? "[特效] ConsumeJiyi：消耗{0}層極意，倍率+{1}%"
                           : "[特效] ConsumeHuTi：消耗{0}層護體，倍率+{1}%",
                      stacks, F(stacks) * p);
            list.erase(it);
            if (presentation) presentation->RemoveBuffIcon(true, BuffHelper::Code(kind));
            break;
        }
        case SpecialEffect::ConsumeDebuffs: {
            int n = 0;
            // Sums the stacks over all debuffs, not the entries: two stacks of one and one of
            // another make 3, and a parameter of 10 then turns 100 into 130.
            for (const negative_buff_state& b : enemy->negative_buff_list) n += b.stacks;
            if (n < 1) break;
            d = R((p / 100.0f * F(n) + 1.0f) * F(d));
            Log::Info("[特效] ConsumeDebuffs：消除{0}層debuff，倍率+{1}%", n, F(n) * p);
            enemy->negative_buff_list.clear();
            if (presentation) presentation->ClearDebuffIcons(false);
            break;
        }
        default:
            break;
    }
    // 12-13: the critical mark, then follow-up hits.
    lastTurnWasCrit = isCrit;
    int extraHits = 0;
    if (specialEffect == SpecialEffect::ExtraHit) {
        // A result of zero or less gives no follow-up hits, since the loop in SequentialAttack
        // then does not run.
        extraHits = R(p);
    } else if (specialEffect == SpecialEffect::ChainHit) {
        // A chance that never falls (p <= 0) would draw for ever: no follow-up hits then. A tiny
        // p may not move the chance at all in single precision (1 - 1e-8 == 1), so the chain
        // also stops at a cap, with a warning naming the data.
        if (p > 0) {
            // The chance for the next hit starts at 1 and falls by the parameter after each
            // success. With 25 the draws are made against 1, 0.75, 0.5 and 0.25, so there are four
            // hits at most.
            float w = 1.0f;
            while (true) {
                if (Random::value() >= w) break;
                w -= p / 100.0f;
                ++extraHits;
                if (w <= 0) break;
                if (extraHits >= kMaxChainHits) {
                    Log::Warning("[特效] ChainHit：{0} 的追擊達上限 {1} 次（參數 {2}），停止", skillname,
                                 kMaxChainHits, p);
                    break;
                }
            }
        }
        Log::Info("[特效] ChainHit：連鎖追擊 {0} 次", extraHits);
    } else if (specialEffect == SpecialEffect::RandomDebuff) {
        const int rounds = R(p);
        // The upper end is excluded, so the debuff is one of those numbered 0 to 5. List and icon
        // are both given the same number of rounds.
        const auto kind = static_cast<negativebuff>(Random::Range(0, 6));
        e_AddOrUpdateNegativeBuff(kind, rounds);
        ShowBuffIcon(false, BuffHelper::Code(kind), rounds);
        Log::Info("[特效] RandomDebuff：隨機賦予敵方 {0}，{1}回合", engine::EnumName(kind), rounds);
    }
    // The skill is moved into the routine, so `target` must not be used after this line. Its buffs
    // are applied there, after the main hit.
    StartRoutine(SequentialAttack(d, isCrit, skillname, std::move(target), extraHits));
}

// Each die adds one roll of the base attack, so three dice give the sum of three rolls. Power,
// attributes, buffs, talents and criticals play no part on this path.
void battlemag::calldice_(int count, const std::string& skillid, const std::string& skillname, int mpamount) {
    Log::Info("進行技能判定（舊版）");
    if (const skill* s = FindSkill(skillid)) lastPlayerSkillState = s->skill_state;
    int damage = 0;
    for (int i = 0; i < count; ++i)
        damage =
            Mathf::AddSaturated(damage, Random::Range(player->basic_min_attack, player->basic_max_attack));
    // The dice come out of the pool itself, so an emptied pool ends the turn.
    for (int i = 0; i < count && !player->dicePool.empty(); ++i) player->dicePool.pop_back();
    player->currentDice = static_cast<int>(player->dicePool.size());
    player->curMp = Mathf::SubtractSaturated(player->curMp, mpamount);
    StartRoutine(player_attack_(damage, skillname));
}

float battlemag::GetStatValue(StatType statType) const {
    if (!pdata) return 0;
    switch (statType) {
        case StatType::體魄:
            return pdata->體魄;
        case StatType::神識:
            return pdata->神識;
        case StatType::勁道:
            return pdata->勁道;
        case StatType::氣脈:
            return pdata->氣脈;
        case StatType::悟性:
            return pdata->悟性;
        default:
            return 0;
    }
}

// Looks only for an entry of the kind; its stacks are not examined.
bool battlemag::PlayerHasBuff(positivebuff kind) const {
    for (const auto& b : player->positive_buff_list)
        if (b.buffstate == kind) return true;
    return false;
}

// Tested by IsSkillUsable before payment, so the conditions see the state before the skill: with
// four dice in the pool DiceCountGte4 holds, even if the cost will take two of them.
bool battlemag::CheckCastCondition(CastCondition cond) const {
    switch (cond) {
        case CastCondition::None:
            return true;
        case CastCondition::EnemyBreakdown:
            return enemy->isBreakdown;
        case CastCondition::HpBelow30:
            return F(player->curHp) / F(player->maxHP) < 0.3f;
        case CastCondition::LastTurnCrit:
            // The flag follows the latest attack on the symbol path, since calldice_symbol sets it
            // again with each one, also within a turn.
            return lastTurnWasCrit;
        case CastCondition::LastTurnRest:
            return lastTurnWasRest;
        case CastCondition::DiceCountGte4:
            return player->dicePool.size() > 3;
        case CastCondition::EnemyHasNegBuff:
            return !enemy->negative_buff_list.empty();
        case CastCondition::SelfHasPosBuff:
            return !player->positive_buff_list.empty();
        case CastCondition::SelfHasBothBuffs:
            return PlayerHasBuff(positivebuff::b_008回春) && PlayerHasBuff(positivebuff::b_009回氣);
        case CastCondition::EnemyNotBreakdown:
            return !enemy->isBreakdown;
    }
    return true;
}

std::string battlemag::GetCastConditionName(CastCondition cond) {
    switch (cond) {
        case CastCondition::EnemyBreakdown:
            return "敵人破綻";
        case CastCondition::HpBelow30:
            return "HP<30%";
        case CastCondition::LastTurnCrit:
            return "上回合暴擊";
        case CastCondition::LastTurnRest:
            return "上回合休息";
        case CastCondition::DiceCountGte4:
            return "骰子≥4";
        case CastCondition::EnemyHasNegBuff:
            return "敵人有debuff";
        case CastCondition::SelfHasPosBuff:
            return "自身有buff";
        case CastCondition::SelfHasBothBuffs:
            return "回春+回氣";
        case CastCondition::EnemyNotBreakdown:
            return "敵方未破綻";
        default:
            return "";
    }
}

void battlemag::ApplySkillBuffs(const skill& targetSkill) {
    for (const skillbuff& sb : targetSkill.buffs_to_self) player_callbuff(sb);
    for (const skillbuff& sb : targetSkill.buffs_to_enemy) player_callbuff(sb);
}

// Plays the main hit, then the skill's buffs, then the follow-ups, each awaited before the next.
// Name and skill are taken by value, because a reference could outlive the caller's variables
// during the waits.
engine::Routine battlemag::SequentialAttack(int dmg, bool isCrit, std::string skillname,
                                            std::optional<skill> tgtSkill, int extraHits) {
    float c = CRIT_DAMAGE_MULT;
    for (const positive_buff_state& b : player->positive_buff_list) {
        if (b.buffstate != positivebuff::b_015利牙) continue;
        // With 利牙 the multiplier comes from the stacks and replaces CRIT_DAMAGE_MULT: one stack
        // gives 2.4 and two give 3.4. Only the first such entry counts.
        c = F(b.stacks) + 1.4f;
        break;
    }
    std::string label = skillname;
    if (isCrit) {
        dmg = R(c * F(dmg));
        // The mark is more than text: player_attack_ searches the label for it to choose the look
        // of a critical, so the two strings must stay in agreement.
        label = "【暴擊】" + skillname;
    }
    engine::Routine main = player_attack_(dmg, label);
    co_await main;
    if (tgtSkill) ApplySkillBuffs(*tgtSkill);
    // Built from the plain name, so the follow-ups of a critical do not carry its mark and look
    // like ordinary hits.
    const std::string followLabel = skillname + "(追擊)";
    for (int i = 0; i < extraHits; ++i) {
        // Each follow-up does half of the main hit, a critical included, not half of the one
        // before: a main hit of 45 gives 22 every time, as 22.5 rounds to the even number.
        engine::Routine follow = player_attack_(R(F(dmg) * 0.5f), followLabel);
        co_await follow;
    }
}

namespace {
// Counts a hit while its routine lives, however the routine ends.
class PendingHit {
public:
    explicit PendingHit(int& count) : count_(count) { ++count_; }
    ~PendingHit() { --count_; }
    // A copy would lower the count a second time without having raised it. The counter is held by
    // reference and must outlive the routine.
    PendingHit(const PendingHit&) = delete;
    PendingHit& operator=(const PendingHit&) = delete;

private:
    int& count_;
};
}  // namespace

// Plays one hit: the freeze for a critical, the damage, the checks and the end of the hurt look.
// The damage arrives finished; nothing is multiplied here. Awaiting the routine includes the
// pauses, which spaces the hits out.
engine::Routine battlemag::player_attack_(int dmg, std::string skillname) {
    // Comes first, so that the hit is counted through all waits below, including the critical's
    // freeze.
    PendingHit pending(pendingHits);
    // Only a critical stops time, flashes white and shakes the camera: a plain hit that did
    // all that would look like a critical, and criticals would no longer stand out.
    const bool criticalLook = skillname.find("暴擊") != std::string::npos;
    if (criticalLook) {
        // Awaited before the damage is dealt, so sound, number and enemy reaction come together
        // once time runs again.
        engine::Routine freeze = Hitlag(0.06f);
        co_await freeze;
        Flash({1, 1, 1, 1}, 0.2f, 0.5f);
        if (presentation) presentation->CameraShake(0.25f, 0.4f);
    }
    PlaySkillSFX(lastPlayerSkillState);
    enemy_gethurt(dmg);
    if (presentation) presentation->EnemyHitEffects(criticalLook);
    spawnDamagePrefab(skillname, dmg, DamageNumberPlace::OverEnemy);
    // Runs after the damage, because a pool emptied by the payment may end the turn here.
    checkdice();
    co_await engine::WaitSeconds(0.3f);
    checkbutton();
    player_statecheck();
    if (presentation) presentation->SetEnemyHurtLook(false);
    co_await engine::WaitSeconds(0.3f);
}

engine::Routine battlemag::Hitlag(float seconds) {
    // Lives in the routine's frame across the wait. The wait is in real time, because one in game
    // time would not run out while time stands still.
    HitFreeze hold;
    co_await engine::WaitRealtime(seconds);
}

void battlemag::player_attack(int dmg, const std::string& skillname) {
    StartRoutine(player_attack_(dmg, skillname));
}

engine::Routine battlemag::ForceEndPlayerTurn() {
    co_await engine::WaitSeconds(1.0f);
    player_endTurn();
}

// The relation is a circle in one direction: quan beats gun, gun beats dao, dao beats jian and
// jian beats quan. Equal kinds, the reverse direction and any other state give false.
bool battlemag::CheckCounterRelation(skillState playerState, skillState enemyState) {
    using S = skillState;
    return (playerState == S::quan && enemyState == S::gun) ||
           (playerState == S::gun && enemyState == S::dao) ||
           (playerState == S::dao && enemyState == S::jian) ||
           (playerState == S::jian && enemyState == S::quan);
}

// Takes one point of stance: from 2 the first counter leaves 1 and the second breaks it. An enemy
// already broken is left alone, so its action count goes on.
void battlemag::ApplyCounterEffect() {
    if (enemy->isBreakdown) return;
    enemy->currentShield -= 1;
    if (enemy->currentShield <= 0) {
        enemy->currentShield = 0;
        enemy->breakdownActionCount = 0;
        enemy->isBreakdown = true;
        Log::Info("[架勢] 敵人進入破綻狀態！");
        // Triggered after the flag and the count are set, so the talents find the enemy already
        // broken.
        if (talentManager) talentManager->TriggerOnBreakdown();
    } else {
        Log::Info("[架勢] 敵人架勢剩餘 {0}", enemy->currentShield);
    }
    UpdateEnemyShieldUI();
}

// Without enemy data there is no value to restore, so the state is left as it is. The count goes
// back to zero for the next breakdown.
void battlemag::RecoverEnemyShield() {
    if (!edata) return;
    enemy->isBreakdown = false;
    enemy->breakdownActionCount = 0;
    enemy->currentShield = edata->basicShield;
    Log::Info("[架勢] 敵人架勢恢復！");
    UpdateEnemyShieldUI();
}

void battlemag::UpdateEnemyShieldUI() {
    const bool broken = enemy->isBreakdown;
    if (enemy->shieldTMP) {
        enemy->shieldTMP->setText(broken ? std::string("破綻") : std::to_string(enemy->currentShield));
        enemy->shieldTMP->color = broken ? Color::white() : Color::black();
    }
    if (enemy->shieldImage) {
        // A state without its own sprite keeps the picture shown before instead of blanking it.
        const auto& sprite = broken ? enemy->shieldBreakdownSprite : enemy->shieldNormalSprite;
        if (sprite) enemy->shieldImage->sprite = sprite;
    }
}

std::shared_ptr<engine::AudioClip> battlemag::GetSkillStateSFX(skillState state) const {
    return ByWeapon(state, sfx_quan, sfx_jian, sfx_dao, sfx_gun);
}

void battlemag::PlaySkillSFX(skillState state) {
    std::shared_ptr<engine::AudioClip> clip = GetSkillStateSFX(state);
    // A weapon kind without a clip, or a missing audio source, makes the hit silent; the rules do
    // not depend on it.
    if (!clip || !audioSource) return;
    // The pitch is a look, not a rule: it draws from the cosmetic stream.
    audioSource->set_pitch(engine::CosmeticRandom::Range(0.5f, 1.5f));
    audioSource->PlayOneShot(clip);
}

void battlemag::spawnDamagePrefab(const std::string& skillname, int dmg, DamageNumberPlace place) {
    if (presentation) presentation->SpawnDamageNumber(skillname, dmg, place);
}

// Only shows the number. The callers have already changed HP or MP, so a battle without a
// presentation heals just the same.
void battlemag::spawnHealPrefab(bool mp, int amount) {
    if (presentation) presentation->SpawnHealNumber(mp, amount);
}
