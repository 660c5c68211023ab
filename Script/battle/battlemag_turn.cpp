// The player's side of the turn loop: the turn start, the dice pool and its reveal, face costs,
// the rest, the turn end, damage taken and the fighters' refresh.
#include <algorithm>

#include "Script/SettingPanel.h"
#include "Script/battle/BuffHelper.h"
#include "Script/battle/battlemag.h"
#include "Script/playerdata_.h"
#include "platform/app/Input.h"
#include "platform/app/Log.h"
#include "platform/app/Random.h"
#include "platform/app/Time.h"
#include "platform/math/Mathf.h"
#include "platform/routine/Waits.h"

using engine::Log;
using engine::Mathf;

// Rolls the pool and starts its reveal. A second call returns at once while isPlayerTurnStarting
// is still set, so one turn cannot be counted or rolled twice; player_endTurn clears the flag for
// the next round.
void battlemag::player_startTurn() {
    if (isPlayerTurnStarting || battleResultStarted) return;
    isTurnTransitioning = false;
    isPlayerTurnStarting = true;
    restbutton_clicked = isResolvingPlayerAction = hasSwitchedThisTurn = false;
    // Shield left over from the last round ends here, before the new turn begins.
    player->basic_shield = 0;
    if (shield_slot) shield_slot->SetActive(false);
    // This must come before GenerateDicePool, which derives the base dice count from the index.
    player->playerTurnIndex += 1;
    GenerateDicePool();
    currentPhase = BattlePhase::PlayerTurn;
    if (talentManager) {
        // The talents fire after the roll, and both state checks follow them so that the HP they
        // leave is clamped, shown and tested for death before the reveal starts.
        talentManager->TriggerPlayerTurnStart();
        talentManager->CheckHpThresholds();
        player_statecheck();
        enemy_statecheck();
    }
    StartRoutine(ShowDicePoolAnimation());
}

// Two more dice than the turn index, up to the cap: turn 1 gives 3 and turn 2 gives 4, unless
// BASE_DICE_CAP is lower.
int battlemag::GetBaseDiceCount(int turnIndex) { return std::min(turnIndex + 2, BASE_DICE_CAP); }

// Adds all bonuses to one count before rolling. On turn 1, 2 carried dice and 1 slow stack on the
// enemy make 3 + 2 + 1 = 6 rolled dice, and an equipped book that is found adds a seventh.
void battlemag::GenerateDicePool() {
    std::vector<DieFace>& pool = player->dicePool;
    pool.clear();
    int count = GetBaseDiceCount(player->playerTurnIndex);
    if (extraDiceNextTurn >= 1) {
        count += extraDiceNextTurn;
        // The carried bonus is spent once added; without the reset it would be paid again on each
        // later turn.
        extraDiceNextTurn = 0;
    }
    if (talentManager) count += talentManager->TriggerOnRoll();
    for (const negative_buff_state& b : enemy->negative_buff_list) {
        if (b.buffstate != negativebuff::b_053緩速) continue;
        count += b.stacks;
        Log::Info("[骰池] 敵人緩速，玩家額外+{0}顆骰子", b.stacks);
        // The first matching entry alone counts, here and in the player's loop below.
        break;
    }
    for (const positive_buff_state& b : player->positive_buff_list) {
        if (b.buffstate != positivebuff::b_013隨風) continue;
        count += b.stacks;
        Log::Info("[骰池] 隨風buff，玩家額外+{0}顆骰子", b.stacks);
        break;
    }
    for (int i = 0; i < count; ++i) pool.push_back(RollDie());
    if (skillLibrary && !current裝備秘笈ID.empty()) {
        // The book's die is not rolled and goes in last. As ConsumeFaces pays ANY from the back of
        // the pool, this die is the first to go for such a cost.
        if (const SkillBookData* book = skillLibrary->GetBookById(current裝備秘笈ID))
            pool.push_back(book->passiveDie);
    }
    player->maxDice = player->currentDice = static_cast<int>(pool.size());
}

// A face's odds come from how many entries of DICE_DISTRIBUTION hold it. The table's size is
// passed as the upper bound, so the index relies on Range leaving that bound out.
DieFace battlemag::RollDie() {
    return DICE_DISTRIBUTION[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(DICE_DISTRIBUTION.size())))];
}

std::string battlemag::DieFaceToText(DieFace face) {
    // The same rule as every other battle text: Traditional only when the setting says so.
    const bool cn = !SettingPanel::IsTraditional();
    switch (face) {
        case DieFace::JIN:
            return cn ? "劲" : "勁";
        case DieFace::QI:
            return cn ? "气" : "氣";
        case DieFace::DING:
            return "定";
        case DieFace::BIAN:
            return cn ? "变" : "變";
        case DieFace::ANY:
            return "全";
    }
    // Reached only by a value outside the enumeration, since each named face returns above.
    return "?";
}

namespace {
// Any key, mouse button or tap went down this frame.
bool AnyPressDown() {
    if (engine::Input::anyKeyDown()) return true;
    for (int b = 0; b < 3; ++b)
        if (engine::Input::GetMouseButtonDown(b)) return true;
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) return true;
    return false;
}
}  // namespace

// Stops the dice one by one, each on a press or after 0.3 seconds, then keeps the panel open until
// one more press. isDiceRevealing stays set for that whole time.
engine::Routine battlemag::ShowDicePoolAnimation() {
    isDiceRevealing = true;
    dices_go.clear();
    const int count = static_cast<int>(player->dicePool.size());
    if (presentation) {
        presentation->ShowDicePanel(count);
        if (count > 0) presentation->StartRollingDie(0);
    }
    // The pool is read again at every step: a die it no longer holds is never shown.
    for (int i = 0; i < count; ++i) {
        float timer = 0;
        while (true) {
            co_await engine::NextFrame{};
            timer += engine::Time::deltaTime();
            if (AnyPressDown() || timer >= 0.3f) break;
        }
        // Lets the frame of the press pass. Without this, the press that stops the last die could
        // also satisfy the wait below and close the panel at once.
        co_await engine::NextFrame{};
        if (i < static_cast<int>(player->dicePool.size()) && presentation)
            presentation->StopRollingDie(i, DieFaceToText(player->dicePool[static_cast<size_t>(i)]));
        if (i + 1 < count && presentation) presentation->StartRollingDie(i + 1);
    }
    auto pressed = [] { return AnyPressDown(); };
    // This wait has no time limit, unlike the ones for the single dice.
    co_await engine::WaitUntil(pressed);
    if (presentation) presentation->HideDicePanel();
    isDiceRevealing = false;
    if (presentation && pdata && pdata->battletutorial == 0) presentation->ShowTutorialFirstStep();
    checkdice();
    checkbutton();
}

// Tests a cost on a copy, so the pool is untouched. Named faces take one die each and ANY is
// settled last from what remains, whatever the order in the cost. Pool JIN, JIN, QI with cost ANY,
// JIN, ANY leaves two dice for two ANY and passes; a cost of three JIN fails.
bool battlemag::HasRequiredFaces(const std::vector<DieFace>& pool, const std::vector<DieFace>& cost) {
    if (cost.empty()) return true;
    std::vector<DieFace> left = pool;
    size_t any = 0;
    for (DieFace f : cost) {
        if (f == DieFace::ANY) {
            ++any;
            continue;
        }
        auto it = std::find(left.begin(), left.end(), f);
        if (it == left.end()) return false;
        left.erase(it);
    }
    return left.size() >= any;
}

// Expects a cost that HasRequiredFaces has accepted: a named face that is not in the pool is
// passed over without a report.
void battlemag::ConsumeFaces(const std::vector<DieFace>& cost) {
    std::vector<DieFace>& pool = player->dicePool;
    size_t any = 0;
    for (DieFace f : cost) {
        if (f == DieFace::ANY) {
            ++any;
            continue;
        }
        if (auto it = std::find(pool.begin(), pool.end(), f); it != pool.end()) pool.erase(it);
    }
    // ANY is paid from the back after the named faces. Pool QI, JIN, DING with cost ANY, QI loses
    // QI, then DING, and keeps JIN.
    for (size_t i = 0; i < any && !pool.empty(); ++i) pool.pop_back();
    player->currentDice = static_cast<int>(pool.size());
}

// Gives the positions ConsumeFaces would remove for the same cost, without removing them. Both
// must keep the same choice, first match for a named face and last free die for ANY, or the dice
// reported differ from those spent. Positions refer to the pool before payment.
std::vector<int> battlemag::GetConsumeIndices(const std::vector<DieFace>& cost) const {
    const std::vector<DieFace>& pool = player->dicePool;
    std::vector<int> taken;
    std::vector<bool> used(pool.size(), false);
    size_t any = 0;
    for (DieFace f : cost) {
        if (f == DieFace::ANY) {
            ++any;
            continue;
        }
        for (size_t i = 0; i < pool.size(); ++i) {
            if (!used[i] && pool[i] == f) {
                used[i] = true;
                taken.push_back(static_cast<int>(i));
                break;
            }
        }
    }
    // The index is tested before it is lowered, so the body sees size - 1 down to 0 and the
    // unsigned value never wraps inside it.
    for (size_t i = pool.size(); i-- > 0 && any > 0;) {
        if (used[i]) continue;
        used[i] = true;
        taken.push_back(static_cast<int>(i));
        --any;
    }
    return taken;
}

// Refused while another action resolves or the turn is passing, so one turn cannot start two
// rests.
void battlemag::player_click_rest() {
    if (isTurnTransitioning || isResolvingPlayerAction) return;
    StartRoutine(playerhealing());
}

engine::Routine battlemag::playerhealing() {
    // Set before the first wait, so that a further click during the pauses is turned away.
    restbutton_clicked = isResolvingPlayerAction = lastTurnWasRest = true;
    player->dicePool.clear();
    player->currentDice = 0;
    checkdice();
    co_await engine::WaitSeconds(0.1f);
    // Without a player record the rest is computed with an attribute of 1.
    const float a = pdata ? pdata->悟性 : 1.0f;
    const int hp = BattleStats::RestAmount(a, player->maxHP, REST_HP_RATE);
    const int mp = BattleStats::RestAmount(a, player->maxMp, REST_MP_RATE);
    spawnHealPrefab(false, hp);
    spawnHealPrefab(true, mp);
    player->curHp = BattleStats::Healed(player->curHp, hp, player->maxHP);
    player->curMp = BattleStats::Healed(player->curMp, mp, player->maxMp);
    // The rest takes a stack of the first debuff; once that debuff no longer acts, its icon goes
    // with it rather than promising an effect that has ended.
    auto& debuffs = player->negative_buff_list;
    // An empty list is left alone by the short circuit. A debuff with 2 stacks drops to 1 and
    // stays; one with 1 stack drops to 0 and is erased.
    if (!debuffs.empty() && --debuffs.front().stacks <= 0) {
        // Copied first, because the erase destroys the entry that front() refers to.
        const negativebuff kind = debuffs.front().buffstate;
        debuffs.erase(debuffs.begin());
        if (presentation) presentation->RemoveBuffIcon(true, BuffHelper::Code(kind));
    }
    player_statecheck();
    co_await engine::WaitSeconds(1.5f);
    isResolvingPlayerAction = false;
    player_endTurn();
}

// Guards the end of the turn against a second call: isTurnTransitioning stays set until
// player_startTurn clears it.
void battlemag::player_endTurn() {
    if (isTurnTransitioning || battleResultStarted) return;
    isPlayerTurnStarting = false;
    isTurnTransitioning = true;
    StartRoutine(player_endTurn_());
}

engine::Routine battlemag::player_endTurn_() {
    if (tipspanel) tipspanel->SetActive(false);
    // The buffs act before their rounds are lowered, so the countdown cannot remove one ahead of
    // its effect this turn.
    playerbuff_effect();
    DecreaseInternalPlayerBuffRounds();
    if (presentation) presentation->CountDownBuffIcons(true);
    player->dicePool.clear();
    player->currentDice = 0;
    player_statecheck();
    // The state check may have ended the battle; the enemy's turn must not start after that.
    if (battleResultStarted) co_return;
    if (checkplayerdead())
        HandlePlayerDeath();
    else
        enemy_startTurn();
    co_return;
}

// Takes damage straight from HP; basic_shield is not subtracted here. Each stack of the guard buff
// removes 20 percent: 50 damage with 2 stacks becomes 0.6 * 50 = 30.
void battlemag::player_gethurt(int damage, const std::string& skillname, int dmgg, DamageNumberPlace goo) {
    for (const positive_buff_state& b : player->positive_buff_list) {
        if (b.buffstate != positivebuff::b_007護體) continue;
        damage = Mathf::RoundToInt((1.0f - 0.2f * static_cast<float>(b.stacks)) * static_cast<float>(damage));
        // The number shown must follow the reduced damage, so the caller's dmgg is replaced as
        // well.
        dmgg = damage;
        break;
    }
    Log::Info("沒有護盾這裡出錯接。");
    // A result below zero is raised to 0 by player_statecheck before the display is refreshed.
    player->curHp = Mathf::SubtractSaturated(player->curHp, damage);
    spawnDamagePrefab(skillname, dmgg, goo);
    player_statecheck();
}

void battlemag::enemy_gethurt(int damage) {
    if (presentation) presentation->SetEnemyHurtLook(true);
    enemy->curHp = Mathf::SubtractSaturated(enemy->curHp, damage);
    enemy_statecheck();
}

// Brings shield and HP back into range, then redraws and tests for death, so it belongs after each
// change to either value. Clamping comes first so that no negative number is shown.
void battlemag::player_statecheck() {
    playercontrol& p = *player;
    if (p.basic_shield <= 0) {
        p.basic_shield = 0;
        if (shield_slot) shield_slot->SetActive(false);
    } else {
        if (shield_slot) shield_slot->SetActive(true);
        if (shield_ugui) shield_ugui->setText(std::to_string(p.basic_shield));
    }
    p.curHp = std::max(0, p.curHp);
    RefreshPlayerDisplay();
    if (checkplayerdead()) HandlePlayerDeath();
}

// The enemy's counterpart, with no revival: HP at 0 goes directly to the battle result as a win.
void battlemag::enemy_statecheck() {
    enemy->curHp = std::max(0, enemy->curHp);
    RefreshEnemyDisplay();
    if (enemy->curHp <= 0) {
        if (!battleResultStarted) Log::Info("敵人已經死亡。");
        HandleBattleResult(true);
    }
}

// Not a plain query: at 0 HP it may use up a revival. It then calls player_statecheck, which calls
// back here; that ends because the revived HP is above 0 and the first line returns.
bool battlemag::checkplayerdead() {
    if (player->curHp > 0) return false;
    if (talentManager && talentManager->TryRevive()) {
        player_statecheck();
        return false;
    }
    return true;
}

void battlemag::HandlePlayerDeath() {
    if (!battleResultStarted) Log::Info("玩家已經死亡。");
    HandleBattleResult(false);
}

// Unlike checkplayerdead, this only reads HP and changes nothing.
bool battlemag::checkenemydead() const { return enemy->curHp <= 0; }
