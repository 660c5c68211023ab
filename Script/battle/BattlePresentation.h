#pragma once
// What the battle shows and plays, as calls the rules make at the moments the show needs them:
// flashes, hit effects, numbers, the speech bubble, the rolling dice, the buff and talent icons,
// the tutorial and the result. The battle finds one by type at its start; without one the rules
// run alone (tests, simulations). The battle scene derives its own from this and forwards each
// call to its effects, templates and panels. Every call here does nothing by default.
#include <string>
#include <vector>

#include "Script/battle/data/PassiveTalent.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/routine/Routine.h"

// Where a damage number appears.
enum class DamageNumberPlace { OverEnemy, OverPlayer, PlayerShield };

class BattlePresentation : public engine::Behaviour {
public:
    // A full-screen flash; never waited for.
    virtual void ScreenFlash(engine::Color /*color*/, float /*duration*/, float /*maxAlpha*/) {}
    virtual void CameraShake(float /*duration*/, float /*magnitude*/) {}
    // A player hit lands: knockback (critical look) or shake, and the punch scale on the enemy.
    virtual void EnemyHitEffects(bool /*criticalLook*/) {}
    // The enemy picture takes its hit material (true) or its normal one.
    virtual void SetEnemyHurtLook(bool /*hurt*/) {}
    // The enemy's lunge at the player; the attack waits for it.
    virtual engine::Routine EnemyAttackLunge() { co_return; }
    virtual void SpawnDamageNumber(const std::string& /*label*/, int /*damage*/,
                                   DamageNumberPlace /*place*/) {}
    virtual void SpawnHealNumber(bool /*mp*/, int /*amount*/) {}

    // The enemy's speech bubble. False when the scene has none (the battle warns once and goes on).
    virtual bool HasSpeechBubble() { return false; }
    virtual engine::Routine SpeechTypeText(std::string /*line*/) { co_return; }
    virtual engine::Routine SpeechClose(float /*seconds*/) { co_return; }

    // The dice reveal: the panel with one rolling die per pool die, each stopped on its face.
    virtual void ShowDicePanel(int /*dice*/) {}
    virtual void StartRollingDie(int /*index*/) {}
    virtual void StopRollingDie(int /*index*/, const std::string& /*faceSymbol*/) {}
    virtual void HideDicePanel() {}
    // After a reveal while the player record's tutorial mark is 0.
    virtual void ShowTutorialFirstStep() {}

    // Buff icons on the player's (true) or the enemy's strip.
    virtual void AddBuffIcon(bool /*playerSide*/, const std::string& /*code*/, int /*rounds*/) {}
    virtual void CountDownBuffIcons(bool /*playerSide*/) {}
    virtual void RemoveBuffIcon(bool /*playerSide*/, const std::string& /*code*/) {}
    virtual void ClearDebuffIcons(bool /*playerSide*/) {}
    virtual void ShowTalentIcons(bool /*playerSide*/, const std::vector<PassiveTalent>& /*talents*/) {}

    // The book switch panel's rows, filled at set-up; the switch button asks for the panel.
    virtual void RefreshBookPanel() {}
    virtual void OpenBookSwitchPanel() {}
    // The result was decided: the win or lose animation is about to play.
    virtual void BattleResultShown(bool /*playerWin*/) {}
};
