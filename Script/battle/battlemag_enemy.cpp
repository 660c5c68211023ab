// The enemy's turn: speech, its buff ticks, its turn-start talents, the skill choice by
// cooldown, condition and priority, the attack and the hand-over; and the battle's result.
#include <charconv>

#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/battle/battlemag.h"
#include "Script/playerdata_.h"
#include "platform/app/Log.h"
#include "platform/app/Random.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/math/Mathf.h"
#include "platform/routine/Waits.h"

using engine::Log;
using engine::Mathf;

namespace {
int R(float x) { return Mathf::RoundToInt(x); }
float F(int i) { return static_cast<float>(i); }
}  // namespace

void battlemag::enemy_startTurn() { StartRoutine(enemy_startTurn_()); }

// Runs the enemy's turn up to the skill choice, then starts a second routine for the attack or the
// pass; that second routine hands over to the player. Both early returns leave without a
// hand-over, because a battle result has been started by then.
engine::Routine battlemag::enemy_startTurn_() {
    currentPhase = BattlePhase::EnemyTurn;
    Log::Info("敵人回合開始");
    const bool speaks = presentation && presentation->HasSpeechBubble();
    // The warning comes once, and only when there is a presentation without a bubble; Start has
    // its own warning for a missing presentation.
    if (!speaks && !warnedNoSpeechBubble_ && presentation) {
        warnedNoSpeechBubble_ = true;
        Log::Warning("[battlemag] 找不到 enemy_dialogue，敵人不說話");
    }
    if (speaks) {
        engine::Routine thinking = presentation->SpeechTypeText(enemy->name_ + "正在思考……");
        co_await thinking;
        const std::vector<std::string>* lines = nullptr;
        // Without edata the pointer stays null and the default line is spoken. The half is an
        // integer division: with maxHP 101 the limit is 50, so 51 HP still takes
        // battleStartDialogue and 50 HP takes halfdeathDialogue.
        if (edata)
            lines = enemy->curHp > enemy->maxHP / 2 ? &edata->battleStartDialogue : &edata->halfdeathDialogue;
        std::string line = "……";
        if (lines && !lines->empty())
            // The line is a look: it draws from the cosmetic stream, so a battle plays the same
            // whether or not a bubble shows it.
            line = (*lines)[static_cast<size_t>(
                engine::CosmeticRandom::Range(0, static_cast<int>(lines->size())))];
        engine::Routine say = presentation->SpeechTypeText(line);
        co_await say;
        engine::Routine close = presentation->SpeechClose(0.5f);
        co_await close;
    }
    // The buff ticks are awaited to their end before the death check, so an enemy found dead after
    // them neither runs turn-start talents nor attacks.
    engine::Routine ticks = enemybuff_effect();
    co_await ticks;
    if (checkenemydead()) {
        HandleBattleResult(true);
        co_return;
    }
    bool anyReady = false;
    for (const skill_& s : enemy->enemy_skill_list) anyReady |= s.currentCD <= 0;
    // This branch only logs and lets a frame pass. Whether the enemy really passes is settled
    // below, when ChooseEnemySkill returns -1 after the talents have run.
    if (!anyReady) {
        Log::Info("敵人沒有技能可用，跳過或使用預設攻擊");
        co_await engine::NextFrame{};
    }
    if (talentManager) {
        talentManager->TriggerTalents(talentManager->enemyTalents, TalentTrigger::TurnStart, false);
        talentManager->CheckHpThresholds();
        player_statecheck();
        enemy_statecheck();
    }
    // Once a result has been started its routine owns the ending, so no attack may follow and the
    // player must not get another turn.
    if (battleResultStarted) co_return;
    const int chosen = ChooseEnemySkill();
    if (chosen < 0)
        StartRoutine(enemy_skipAttack_());
    else
        enemy_attack(chosen);
}

// The HP conditions divide by the maximum, which must be above zero; insertdata raises the enemy's
// to at least 1. The comparisons are strict: 50 of 100 HP gives 0.5 and does not count as below
// half.
bool battlemag::CheckEnemyUseCondition(UseCondition cond) const {
    switch (cond) {
        case UseCondition::Always:
            return true;
        case UseCondition::SelfHpBelow50:
            return F(enemy->curHp) / F(enemy->maxHP) < 0.5f;
        case UseCondition::SelfHpBelow30:
            return F(enemy->curHp) / F(enemy->maxHP) < 0.3f;
        case UseCondition::SelfBreakdown:
            return enemy->isBreakdown;
        case UseCondition::SelfHasNegBuff:
            return !enemy->negative_buff_list.empty();
        case UseCondition::PlayerHpBelow30:
            return F(player->curHp) / F(player->maxHP) < 0.3f;
        case UseCondition::PlayerHasBuff_護體:
            return PlayerHasBuff(positivebuff::b_007護體);
        case UseCondition::PlayerHasBuff_極意:
            return PlayerHasBuff(positivebuff::b_002極意);
        case UseCondition::PlayerNoBuff:
            return player->positive_buff_list.empty();
        // The counter starts at 0 in startbattle and nextround adds one, so this holds from the
        // value 5 on.
        case UseCondition::TurnGte5:
            return current_round_note > 4;
    }
    return true;
}

// Returns an index into enemy_skill_list, or -1 if every skill is cooling down or the list is
// empty. The kind of condition outranks priority: at 40 of 100 HP a ready SelfHpBelow50 skill of
// priority 1 beats a ready Always skill of priority 9.
int battlemag::ChooseEnemySkill() const {
    const auto& list = enemy->enemy_skill_list;
    // Ready skills with a true condition first, then the Always ones, then any ready skill.
    auto pick = [&](auto accept) {
        // The strict comparison in the loop keeps the earlier entry on a tie: ready skills with
        // priorities 3, 5 and 5 give index 1.
        int best = -1;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].currentCD > 0 || !accept(list[i])) continue;
            if (best < 0 || list[i].priority > list[static_cast<size_t>(best)].priority)
                best = static_cast<int>(i);
        }
        return best;
    };
    // Always is left out here although it would pass the check; otherwise its priority would
    // compete with the skills whose special condition has just come true.
    int chosen = pick([&](const skill_& s) {
        return s.useCondition != UseCondition::Always && CheckEnemyUseCondition(s.useCondition);
    });
    if (chosen < 0) chosen = pick([](const skill_& s) { return s.useCondition == UseCondition::Always; });
    // The last pass ignores conditions, so an enemy with a ready skill attacks even if that
    // skill's condition is false.
    if (chosen < 0) chosen = pick([](const skill_&) { return true; });
    return chosen;
}

void battlemag::enemy_attack(int skillIndex) { StartRoutine(enemy_attack_(skillIndex)); }

// Needs a valid index, as ChooseEnemySkill gives it. The skill's buffs are handed out before the
// damage is worked out, so any change they make to the lists and multipliers read below already
// counts for this hit.
engine::Routine battlemag::enemy_attack_(int skillIndex) {
    // A copy for this attack; the cooldown goes on the enemy's own entry.
    const skill_ s = enemy->enemy_skill_list[static_cast<size_t>(skillIndex)];
    Log::Info("使用了{0}造成{1}傷害。", s.skillname, s.basicdamage);
    for (const skillbuff& sb : s.theskillbuff_) {
        Log::Info("{0}造成幾 {1}回合。", engine::EnumName(sb.skillbuff_), sb.skillbuff_time_);
        enemy_callbuff(sb);
    }
    // The used skill is exempt from the reduction at the end of this same turn, so the full cdtime
    // lies ahead: a value of 2 falls to 1 and 0 in the next two enemy turns, and the skill can be
    // chosen again in the third.
    enemy->enemy_skill_list[static_cast<size_t>(skillIndex)].currentCD = s.cdtime;
    // The roll covers 80 % to 120 % of the basic damage, so 100 gives a value between 80 and 120
    // before the factors below.
    const float base = F(s.basicdamage);
    // Truncated, and held at the int range for authored bases past about 1.79e9.
    int damage = Mathf::TruncToInt(engine::Random::Range(0.8f * base, 1.2f * base));
    // Debuffs multiply one after another, each scaled by its stacks: 100 damage with two stacks of
    // 虛弱 becomes 60, and one stack of 窒息 then makes it 42.
    for (const negative_buff_state& b : enemy->negative_buff_list) {
        if (b.buffstate == negativebuff::b_052虛弱) damage = R(F(damage) * (1.0f - 0.2f * F(b.stacks)));
        if (b.buffstate == negativebuff::b_055窒息) damage = R(F(damage) * (1.0f - 0.3f * F(b.stacks)));
    }
    if (talentManager) {
        damage = R(F(damage) * talentManager->enemyDamageBoostMult);
        talentManager->TriggerTalents(talentManager->playerTalents, TalentTrigger::OnHit, true);
        // The reduction is read only after the OnHit talents were triggered, so a change they make
        // to it applies to this very hit.
        damage = R(F(damage) * talentManager->playerDamageReductionMult);
    }
    // Reductions past 100 % stop at nothing; they never heal.
    damage = std::max(0, damage);
    // Kept for the player's ScalePrevDamage skills, which take a percentage of it. It is the
    // figure after talents and the floor at zero.
    lastEnemyDamage = damage;
    if (presentation) {
        engine::Routine lunge = presentation->EnemyAttackLunge();
        co_await lunge;
    }
    PlaySkillSFX(edata ? edata->enemyState : skillState::none);
    player_gethurt(damage, s.skillname, damage, DamageNumberPlace::OverPlayer);
    if (presentation) presentation->CameraShake(0.2f, 0.3f);
    Flash({1, 0, 0, 1}, 0.25f, 0.3f);
    reduce_enemy_cooldowns(skillIndex);
    // Counts the attacks made while broken. With basicShieldRecover at 2, the second such attack
    // brings the stance back, after its own damage is done. A passed turn does not count.
    if (enemy->isBreakdown && edata) {
        enemy->breakdownActionCount += 1;
        if (enemy->breakdownActionCount >= edata->basicShieldRecover) RecoverEnemyShield();
    }
    co_await engine::WaitSeconds(1.0f);
    // The death check stands before the round counter and the hand-over, so a dead player gets no
    // further turn.
    if (checkplayerdead()) {
        HandlePlayerDeath();
        co_return;
    }
    nextround();
    co_await engine::WaitSeconds(1.0f);
    // The rounds in the lists and those on the icons are lowered at the same point, so that the
    // display stays in step with the rules.
    DecreaseInternalEnemyBuffRounds();
    if (presentation) presentation->CountDownBuffIcons(false);
    player_startTurn();
}

engine::Routine battlemag::enemy_skipAttack_() {
    // No skill is ready (all on cooldown, or none at all): the enemy passes, and the turn's tail
    // runs as after an attack so cooldowns can fall and the battle goes on.
    Log::Info("[battlemag] 敵人沒有可用技能，本回合不攻擊");
    // With -1 no skill is exempt, so each running cooldown falls by one and a passing enemy gets a
    // skill back in time.
    reduce_enemy_cooldowns(-1);
    co_await engine::WaitSeconds(1.0f);
    nextround();
    co_await engine::WaitSeconds(1.0f);
    DecreaseInternalEnemyBuffRounds();
    if (presentation) presentation->CountDownBuffIcons(false);
    player_startTurn();
}

void battlemag::reduce_enemy_cooldowns(int skill_notinclude) {
    auto& list = enemy->enemy_skill_list;
    // An index outside the list means that no skill was used; then neither the index test nor the
    // name test below holds anything back.
    const bool used = skill_notinclude >= 0 && skill_notinclude < static_cast<int>(list.size());
    // A namesake of the used skill keeps its cooldown too, but only for a real name: skills whose
    // name is empty in this language (authored in the other one only) are not namesakes.
    const std::string name = used ? list[static_cast<size_t>(skill_notinclude)].skillname : std::string();
    for (size_t i = 0; i < list.size(); ++i) {
        skill_& s = list[i];
        if (s.currentCD <= 0 || (used && static_cast<int>(i) == skill_notinclude)) continue;
        if (!name.empty() && s.skillname == name) continue;
        s.currentCD -= 1;
    }
}

void battlemag::nextround() {
    current_round_note += 1;
    if (round__note_TMP) round__note_TMP->setText(std::to_string(current_round_note));
}

// The first caller decides the outcome. Later calls return at the flag, which startbattle clears,
// so two death checks in a row cannot play two endings.
void battlemag::HandleBattleResult(bool playerWin) {
    if (battleResultStarted) return;
    battleResultStarted = true;
    if (presentation) presentation->BattleResultShown(playerWin);
    const BattleResultAction* action = playerWin ? enemy->GetWinAction() : enemy->GetLoseAction();
    if (action) {
        // The routine takes the action by value and keeps its own copy across the waits, so it
        // does not depend on the enemy's object after this call.
        StartRoutine(ExecuteBattleResult(*action, playerWin));
    } else {
        Log::Info("[battlemag] 未設定戰鬥結果動作，使用預設行為");
        StartRoutine(DefaultBattleResult(playerWin));
    }
}

engine::Routine battlemag::ExecuteBattleResult(BattleResultAction action, bool playerWin) {
    if (Scene_anim) Scene_anim->Play(playerWin ? "win_battle" : "lose_battle");
    co_await engine::WaitSeconds(1.5f);
    // The delay comes on top of the animation's 1.5 seconds: a resultDelay of 2 makes it 3.5
    // seconds before the action runs.
    if (action.showResultScreen) co_await engine::WaitSeconds(action.resultDelay);
    switch (action.resultType) {
        case BattleResultType::ReturnToPrevious:
            ReturnToPreviousLocation();
            break;
        case BattleResultType::GameOver:
            Log::Info("[battlemag] 遊戲結束");
            break;
        case BattleResultType::LoadScene: {
            if (action.targetScene.empty()) break;
            int index = 0;
            const std::string& t = action.targetScene;
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), index);
            // The whole string must be a number. For "12a" the parse reads 12 and stops at the
            // letter, so end is short of the string's end and no scene is loaded.
            if (ec != std::errc() || end != t.data() + t.size()) {
                Log::Warning("[battlemag] 目標場景不是整數: {0}", t);
                break;
            }
            // The story position is written before the load is requested, so the record already
            // holds it when the next scene starts.
            setGO_Chapter(action.targetChapterIndex, action.targetGroupId);
            goScene(index);
            break;
        }
    }
}

engine::Routine battlemag::DefaultBattleResult(bool playerWin) {
    if (Scene_anim) Scene_anim->Play(playerWin ? "win_battle" : "lose_battle");
    co_await engine::WaitSeconds(1.5f);
    goScene(1);
}

void battlemag::setGO_Chapter(int chapterIndex, int groupId) {
    if (!pdata) return;
    pdata->story_chapter = chapterIndex;
    pdata->story_group = groupId;
}

void battlemag::ReturnToPreviousLocation() {
    if (auto* story = engine::FindObjectOfType<dialogue_system>()) story->ReturnToMainChapter(-1);
    engine::SceneManager::LoadSceneAsync(1);
}

void battlemag::goScene(int sceneid) { engine::SceneManager::LoadSceneAsync(sceneid); }
