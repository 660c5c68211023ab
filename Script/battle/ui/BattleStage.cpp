/*
 * Turns the battle's requests for visuals into changes on scene objects, many of them reached
 * through battlemag. Flashes and hit effects are started and left to run, while the lunge and
 * speech routines are awaited, so a caller can wait for them to end. The dice reveal keeps state
 * between calls: ShowDicePanel fills rolling_, StartRollingDie and StopRollingDie address it by
 * index, and HideDicePanel empties it.
 */
#include "Script/battle/ui/BattleStage.h"

#include "Script/SettingPanel.h"
#include "Script/TutorialOverlay.h"
#include "Script/battle/BattleEffects.h"
#include "Script/battle/battlemag.h"
#include "Script/battle/ui/TalentTooltip.h"
#include "Script/battle/ui/buffmanager.h"
#include "Script/battle/ui/damageprefab.h"
#include "Script/battle/ui/enemy_dialogue.h"
#include "Script/battle/ui/rollingdice.h"
#include "Script/camera/CameraShake.h"
#include "Script/material/matmanager.h"
#include "platform/core/Find.h"

void BattleStage::Awake() {
    // A reference that is already set wins over the scene search.
    if (!battle) battle = engine::FindObjectOfType<battlemag>();
}

void BattleStage::Update() {
    if (!battle) return;
    const bool open = (battle->switchskillpanel && battle->switchskillpanel->activeSelf()) ||
                      (battle->diceSelectPanel && battle->diceSelectPanel->activeSelf());
    // The panels belong to one player turn: when it is over, they close and the preview goes
    // back to the book really equipped, so the next pool's passive die follows that book.
    if (open && !battle->CanSwitchBookNow()) battle->CloseBookSwitchPanels();
}

void BattleStage::ScreenFlash(engine::Color color, float duration, float maxAlpha) {
    if (battle && battle->screenFlashImage)
        StartRoutine(BattleEffects::ScreenFlash(battle->screenFlashImage, color, duration, maxAlpha));
}

// Inside this method the plain name CameraShake means the method, so the class needs the leading
// colons. The battle's own camshake is preferred, with the static Instance as fallback; with
// neither, nothing shakes.
void BattleStage::CameraShake(float duration, float magnitude) {
    ::CameraShake* shake = battle && battle->camshake ? battle->camshake.get() : ::CameraShake::Instance;
    if (shake) shake->Shake(duration, magnitude);
}

void BattleStage::EnemyHitEffects(bool criticalLook) {
    if (!enemyPicture) return;
    if (criticalLook)
        StartRoutine(BattleEffects::Knockback(enemyPicture, 20, 0.25f));
    else
        StartRoutine(BattleEffects::Shake(enemyPicture, 0.15f, 8));
    // The scale punch accompanies both looks, and neither effect is awaited, so they overlap.
    StartRoutine(BattleEffects::PunchScale(engine::Ref<engine::Transform>(enemyPicture.get()), 0.2f, 0.15f));
}

void BattleStage::SetEnemyHurtLook(bool hurt) {
    if (!battle || !battle->enemyImage) return;
    matmanager* mats = battle->mat ? battle->mat.get() : engine::FindObjectOfType<matmanager>();
    if (!mats) return;
    battle->enemyImage->material = hurt ? mats->gethurt : mats->normal;
}

// Finishes when the lunge does, so a caller that awaits it can time the hit to follow the
// movement.
engine::Routine BattleStage::EnemyAttackLunge() {
    engine::Routine lunge = BattleEffects::AttackLunge(enemyPicture, -30, 0.12f);
    co_await lunge;
}

namespace {
// An instance without a damageprefab component stays in the scene with its number unfilled.
void FillNumber(engine::GameObject* made, const std::string& label, const std::string& value) {
    if (!made) return;
    if (auto* number = made->GetComponent<damageprefab>()) number->setData(label, value);
}
}  // namespace

void BattleStage::SpawnDamageNumber(const std::string& label, int damage, DamageNumberPlace place) {
    if (!battle) return;
    // These defaults serve a hit on the player. OverEnemy swaps both the prefab and the parent,
    // while PlayerShield swaps just the parent and keeps the prefab used for enemy hits.
    const engine::Template* kind = &battle->damagePrefab_enemyuse;
    engine::Transform* parent = battle->damageSpawnParent_playerhurt.get();
    if (place == DamageNumberPlace::OverEnemy) {
        kind = &battle->damagePrefab_playeruse;
        parent = battle->damageSpawnParent_enemyhurt.get();
    } else if (place == DamageNumberPlace::PlayerShield) {
        parent = battle->shield_damagespawnpoint.get();
    }
    if (!kind->valid() || !parent) return;
    FillNumber(kind->Instantiate(parent), label, std::to_string(damage));
}

void BattleStage::SpawnHealNumber(bool mp, int amount) {
    if (!battle || !battle->healingparent) return;
    const engine::Template& kind = mp ? battle->mphealingPrefab : battle->hphealingPrefab;
    if (!kind.valid()) return;
    // An MP heal of 12 shows the label "MP" and the value "+12".
    FillNumber(kind.Instantiate(battle->healingparent.get()), mp ? "MP" : "HP", "+" + std::to_string(amount));
}

bool BattleStage::HasSpeechBubble() { return static_cast<bool>(speech); }

// The line is taken by value because a coroutine can outlive the caller's string. Without a bubble
// the routine ends at once, so awaiting it is harmless.
engine::Routine BattleStage::SpeechTypeText(std::string line) {
    if (!speech) co_return;
    engine::Routine typing = speech->TypeText(std::move(line));
    co_await typing;
}

engine::Routine BattleStage::SpeechClose(float seconds) {
    if (!speech) co_return;
    engine::Routine close = speech->closeDialogue(seconds);
    co_await close;
}

void BattleStage::ShowDicePanel(int dice) {
    // Emptied before the early returns, so when no dice can be made, later start and stop calls
    // find no index and do nothing.
    rolling_.clear();
    if (!battle) return;
    if (battle->dicepanel) battle->dicepanel->SetActive(true);
    if (!diceRow || !battle->diceRollingPrefab.valid()) return;
    // Going from the last child down keeps the remaining indices right even if a destroyed child
    // leaves the row at once.
    for (int i = diceRow->childCount() - 1; i >= 0; --i) engine::Destroy(diceRow->GetChild(i)->gameObject());
    for (int i = 0; i < dice; ++i) {
        engine::GameObject* made = battle->diceRollingPrefab.Instantiate(diceRow.get());
        if (!made) continue;
        battle->dices_go.push_back(made);
        // The entry is added even when no rollingdice is found, which keeps later indices in step
        // with dices_go; the null entry is skipped when dice start or stop.
        rolling_.push_back(made->GetComponentInChildren<rollingdice>(true));
    }
}

void BattleStage::StartRollingDie(int index) {
    // An index outside the current reveal is ignored, as happens after HideDicePanel has emptied
    // the list.
    if (index >= 0 && index < static_cast<int>(rolling_.size()) && rolling_[static_cast<size_t>(index)])
        rolling_[static_cast<size_t>(index)]->setroll(true, "");
}

void BattleStage::StopRollingDie(int index, const std::string& faceSymbol) {
    if (index >= 0 && index < static_cast<int>(rolling_.size()) && rolling_[static_cast<size_t>(index)])
        rolling_[static_cast<size_t>(index)]->setroll(false, faceSymbol);
}

void BattleStage::HideDicePanel() {
    if (!battle) return;
    if (battle->dicepanel) battle->dicepanel->SetActive(false);
    for (const auto& die : battle->dices_go)
        if (die) engine::Destroy(die.get());
    // Both lists refer to the dice just destroyed, so they are emptied together.
    battle->dices_go.clear();
    rolling_.clear();
}

void BattleStage::ShowTutorialFirstStep() {
    if (battle && battle->tutorialOverlay) battle->tutorialOverlay->ShowStep(0);
}

// A non-null result also proves that battle and buffUI are set, which is why the icon methods
// below use battle->buffUI without testing it again.
engine::Transform* BattleStage::BuffStrip(bool playerSide) const {
    if (!battle || !battle->buffUI) return nullptr;
    return playerSide ? battle->buffUI->playerBuffParent.get() : battle->buffUI->enemyBuffParent.get();
}

void BattleStage::AddBuffIcon(bool playerSide, const std::string& code, int rounds) {
    if (engine::Transform* strip = BuffStrip(playerSide)) battle->buffUI->AddBuff(strip, code, rounds);
}

void BattleStage::CountDownBuffIcons(bool playerSide) {
    if (engine::Transform* strip = BuffStrip(playerSide)) battle->buffUI->DecreaseBuffRounds(strip);
}

void BattleStage::RemoveBuffIcon(bool playerSide, const std::string& code) {
    if (engine::Transform* strip = BuffStrip(playerSide)) battle->buffUI->RemoveBuffByCode(strip, code);
}

void BattleStage::ClearDebuffIcons(bool playerSide) {
    if (engine::Transform* strip = BuffStrip(playerSide)) battle->buffUI->ClearAllBuffs(strip);
}

void BattleStage::ShowTalentIcons(bool playerSide, const std::vector<PassiveTalent>& talents) {
    TalentManager* manager = battle ? battle->talentManager.get() : nullptr;
    if (!manager) return;
    engine::Transform* parent =
        playerSide ? manager->playerTalentParent.get() : manager->enemyTalentParent.get();
    if (!parent || !manager->talentIconPrefab.valid()) return;
    // The old icons go first, so each call replaces the row instead of extending it; an empty
    // talent list leaves it bare.
    for (int i = parent->childCount() - 1; i >= 0; --i) engine::Destroy(parent->GetChild(i)->gameObject());
    // The language is read once per call, so icons already made keep their text until this method
    // runs again.
    const bool tc = SettingPanel::CurrentLanguage() == "tc";
    for (const PassiveTalent& t : talents) {
        engine::GameObject* icon = manager->talentIconPrefab.Instantiate(parent);
        if (!icon) continue;
        // A talent without an icon keeps the sprite the prefab came with.
        if (auto* image = icon->GetComponent<engine::Image>(); image && t.icon) image->sprite = t.icon.asset;
        if (auto* tip = icon->GetComponent<TalentTooltip>()) {
            tip->SetData(tc ? t.talentName_tc : t.talentName_cn, tc ? t.description_tc : t.description_cn);
            // Only missing references are filled in, so a prefab that brings its own tooltip
            // objects keeps them.
            if (!tip->tooltipPanel) tip->tooltipPanel = talentTipPanel;
            if (!tip->tooltipNameTMP) tip->tooltipNameTMP = talentTipName;
            if (!tip->tooltipDescTMP) tip->tooltipDescTMP = talentTipDesc;
        }
    }
}

void BattleStage::RefreshBookPanel() {
    if (battle) battle->update秘笈UI();
}

void BattleStage::OpenBookSwitchPanel() {
    if (battle) battle->callSwitchskillPanel();
}
