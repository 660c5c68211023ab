#pragma once
// The battle's enumerations. Data assets store each as its 32-bit integer, so the values are
// fixed; the name tables give log lines the member's name.
#include <cstdint>

#include "platform/app/EnumNames.h"

// A die face; rolls give JIN..BIAN only, ANY appears in costs and as an authored passive die.
enum class DieFace : int32_t { JIN = 0, QI = 1, DING = 2, BIAN = 3, ANY = 4 };
ENGINE_ENUM_NAMES(DieFace, JIN, QI, DING, BIAN, ANY)

// One of the five attributes of the player record.
enum class StatType : int32_t { None = 0, 體魄 = 1, 神識 = 2, 勁道 = 3, 氣脈 = 4, 悟性 = 5 };
ENGINE_ENUM_NAMES(StatType, None, 體魄, 神識, 勁道, 氣脈, 悟性)

// Weapon type: fist, sword, sabre, staff (拳 > 棍 > 刀 > 劍 > 拳).
enum class skillState : int32_t { none = 0, quan = 1, jian = 2, dao = 3, gun = 4 };
ENGINE_ENUM_NAMES(skillState, none, quan, jian, dao, gun)

// The one of four per-weapon values (icons, sounds) that goes with `state`; a default value for
// none or a number outside the enumeration.
template <class T>
T ByWeapon(skillState state, const T& quan, const T& jian, const T& dao, const T& gun) {
    switch (state) {
        case skillState::quan:
            return quan;
        case skillState::jian:
            return jian;
        case skillState::dao:
            return dao;
        case skillState::gun:
            return gun;
        default:
            return T{};
    }
}

enum class SkillType : int32_t { Attack = 0, DiceControl = 1, BuffOnly = 2, Conditional = 3 };
ENGINE_ENUM_NAMES(SkillType, Attack, DiceControl, BuffOnly, Conditional)

enum class SpecialEffect : int32_t {
    None = 0,
    RerollAll = 1,
    ConvertOne = 2,
    ExtraDice = 3,
    UnifyDice = 4,
    RerollTwo = 5,
    HealHP = 6,
    HealMP = 7,
    CleanseSelf = 8,
    IgnoreDefense = 9,
    BonusCritRate = 10,
    ExtraHit = 11,
    ConsumeAllDice = 12,
    ScalePrevDamage = 13,
    ConsumeJiyi = 14,
    RandomDebuff = 15,
    ConsumeDebuffs = 16,
    ChainHit = 17,
    ConsumeHuTi = 18,
    ForceBreakdown = 19,
    FinisherStrike = 20,
};
ENGINE_ENUM_NAMES(SpecialEffect, None, RerollAll, ConvertOne, ExtraDice, UnifyDice, RerollTwo, HealHP, HealMP,
                  CleanseSelf, IgnoreDefense, BonusCritRate, ExtraHit, ConsumeAllDice, ScalePrevDamage,
                  ConsumeJiyi, RandomDebuff, ConsumeDebuffs, ChainHit, ConsumeHuTi, ForceBreakdown,
                  FinisherStrike)

// What a Conditional player skill needs to be usable.
enum class CastCondition : int32_t {
    None = 0,
    EnemyBreakdown = 1,
    HpBelow30 = 2,
    LastTurnCrit = 3,
    LastTurnRest = 4,
    DiceCountGte4 = 5,
    EnemyHasNegBuff = 6,
    SelfHasPosBuff = 7,
    SelfHasBothBuffs = 8,
    EnemyNotBreakdown = 9,
};
ENGINE_ENUM_NAMES(CastCondition, None, EnemyBreakdown, HpBelow30, LastTurnCrit, LastTurnRest, DiceCountGte4,
                  EnemyHasNegBuff, SelfHasPosBuff, SelfHasBothBuffs, EnemyNotBreakdown)

// When the enemy prefers a skill.
enum class UseCondition : int32_t {
    Always = 0,
    SelfHpBelow50 = 1,
    SelfHpBelow30 = 2,
    SelfBreakdown = 3,
    SelfHasNegBuff = 4,
    PlayerHpBelow30 = 5,
    PlayerHasBuff_護體 = 6,
    PlayerHasBuff_極意 = 7,
    PlayerNoBuff = 8,
    TurnGte5 = 9,
};
ENGINE_ENUM_NAMES(UseCondition, Always, SelfHpBelow50, SelfHpBelow30, SelfBreakdown, SelfHasNegBuff,
                  PlayerHpBelow30, PlayerHasBuff_護體, PlayerHasBuff_極意, PlayerNoBuff, TurnGte5)

enum class BattleResultType : int32_t { LoadScene = 0, GameOver = 1, ReturnToPrevious = 2 };
ENGINE_ENUM_NAMES(BattleResultType, LoadScene, GameOver, ReturnToPrevious)

// Which buff enumeration a SkillBuffData::buffId indexes.
enum class BuffType : int32_t { Positive = 0, Negative = 1 };
ENGINE_ENUM_NAMES(BuffType, Positive, Negative)

enum class TalentTrigger : int32_t {
    BattleStart = 0,
    TurnStart = 1,
    OnRoll = 2,
    OnAttack = 3,
    OnHit = 4,
    HpBelow50 = 5,
    HpBelow30 = 6,
    OnBreakdown = 7,
    Passive = 8,
};
ENGINE_ENUM_NAMES(TalentTrigger, BattleStart, TurnStart, OnRoll, OnAttack, OnHit, HpBelow50, HpBelow30,
                  OnBreakdown, Passive)

enum class TalentEffect : int32_t {
    DamageReduction = 0,
    DamageBoost = 1,
    CritRateBoost = 2,
    ExtraDice = 3,
    HealHpPercent = 4,
    HealMpPercent = 5,
    AddBuff = 6,
    LifeSteal = 7,
    CounterAttack = 8,
    Dodge = 9,
    CleanseAllDebuff = 10,
    WeaponResist = 11,
    ReduceEnemyDice = 12,
    Revive = 13,
};
ENGINE_ENUM_NAMES(TalentEffect, DamageReduction, DamageBoost, CritRateBoost, ExtraDice, HealHpPercent,
                  HealMpPercent, AddBuff, LifeSteal, CounterAttack, Dodge, CleanseAllDebuff, WeaponResist,
                  ReduceEnemyDice, Revive)

// The fifteen positive buff kinds; the code of value v is "b_" and 001 + v.
enum class positivebuff : int32_t {
    b_001連擊 = 0,
    b_002極意 = 1,
    b_003沉穩 = 2,
    b_004冥想 = 3,
    b_005賭徒 = 4,
    b_006增傷 = 5,
    b_007護體 = 6,
    b_008回春 = 7,
    b_009回氣 = 8,
    b_010順勢 = 9,
    b_011狂氣 = 10,
    b_012劍勢 = 11,
    b_013隨風 = 12,
    b_014鷹眼 = 13,
    b_015利牙 = 14,
};
ENGINE_ENUM_NAMES(positivebuff, b_001連擊, b_002極意, b_003沉穩, b_004冥想, b_005賭徒, b_006增傷, b_007護體,
                  b_008回春, b_009回氣, b_010順勢, b_011狂氣, b_012劍勢, b_013隨風, b_014鷹眼, b_015利牙)

// The six debuff kinds; the code of value v is "b_" and 050 + v. 破綻 here is a buff, not the
// stance breakdown.
enum class negativebuff : int32_t {
    b_050破綻 = 0,
    b_051中毒 = 1,
    b_052虛弱 = 2,
    b_053緩速 = 3,
    b_054內傷 = 4,
    b_055窒息 = 5,
};
ENGINE_ENUM_NAMES(negativebuff, b_050破綻, b_051中毒, b_052虛弱, b_053緩速, b_054內傷, b_055窒息)

// A skill's buff entry: a buff and the side it goes to, seen from the side using the skill.
enum class allskillbuff : int32_t {
    none = 0,
    賦予敵人_破綻 = 1,
    賦予敵人_中毒 = 2,
    賦予敵人_虛弱 = 3,
    賦予敵人_緩速 = 4,
    賦予敵人_內傷 = 5,
    賦予敵人_窒息 = 6,
    賦予自身_連擊 = 7,
    賦予自身_極意 = 8,
    賦予自身_沉穩 = 9,
    賦予自身_冥想 = 10,
    賦予自身_賭徒 = 11,
    賦予自身_增傷 = 12,
    賦予自身_護體 = 13,
    賦予自身_回春 = 14,
    賦予自身_回氣 = 15,
    賦予自身_順勢 = 16,
    賦予自身_狂氣 = 17,
    賦予自身_劍勢 = 18,
    賦予自身_隨風 = 19,
    賦予自身_鷹眼 = 20,
    賦予自身_利牙 = 21,
};
ENGINE_ENUM_NAMES(allskillbuff, none, 賦予敵人_破綻, 賦予敵人_中毒, 賦予敵人_虛弱, 賦予敵人_緩速,
                  賦予敵人_內傷, 賦予敵人_窒息, 賦予自身_連擊, 賦予自身_極意, 賦予自身_沉穩, 賦予自身_冥想,
                  賦予自身_賭徒, 賦予自身_增傷, 賦予自身_護體, 賦予自身_回春, 賦予自身_回氣, 賦予自身_順勢,
                  賦予自身_狂氣, 賦予自身_劍勢, 賦予自身_隨風, 賦予自身_鷹眼, 賦予自身_利牙)

// Whose turn it is; Processing is never set.
enum class BattlePhase : int32_t { PlayerTurn = 0, EnemyTurn = 1, Processing = 2 };
ENGINE_ENUM_NAMES(BattlePhase, PlayerTurn, EnemyTurn, Processing)

// Which command a command button is; skill buttons 技能_1..技能_4 use skill index value - 6.
enum class buttonstate : int32_t {
    idle = 0,
    普通攻擊 = 1,
    強擊 = 2,
    切換武功 = 3,
    格擋 = 4,
    休息 = 5,
    技能_1 = 6,
    技能_2 = 7,
    技能_3 = 8,
    技能_4 = 9,
    防禦 = 10,
};
ENGINE_ENUM_NAMES(buttonstate, idle, 普通攻擊, 強擊, 切換武功, 格擋, 休息, 技能_1, 技能_2, 技能_3, 技能_4,
                  防禦)
