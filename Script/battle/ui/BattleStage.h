#pragma once
// The battle scene's side of the battle: it carries out what the rules ask to show (hit
// effects, flashes, camera shake, numbers, the speech bubble, the rolling dice, buff and talent
// icons, the tutorial, the book panel) on the scene's objects, and closes the book switch
// panels when the turn they belong to is over.
#include <vector>

#include "Script/battle/BattlePresentation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/text/Label.h"
#include "platform/ui/RectTransform.h"

class battlemag;
class enemy_dialogue;
class rollingdice;
class TalentTooltip;

class BattleStage : public BattlePresentation {
public:
    engine::Ref<battlemag> battle;
    // The enemy picture's rect, which the hit effects move.
    engine::Ref<engine::RectTransform> enemyPicture;
    engine::Ref<enemy_dialogue> speech;
    // The dice reveal: the panel and the parent its rolling dice are made under.
    engine::Ref<engine::Transform> diceRow;
    // The talent tooltip panel every talent icon shares.
    engine::Ref<engine::GameObject> talentTipPanel;
    engine::Ref<engine::Label> talentTipName, talentTipDesc;

    void ScreenFlash(engine::Color color, float duration, float maxAlpha) override;
    void CameraShake(float duration, float magnitude) override;
    void EnemyHitEffects(bool criticalLook) override;
    void SetEnemyHurtLook(bool hurt) override;
    engine::Routine EnemyAttackLunge() override;
    void SpawnDamageNumber(const std::string& label, int damage, DamageNumberPlace place) override;
    void SpawnHealNumber(bool mp, int amount) override;
    bool HasSpeechBubble() override;
    engine::Routine SpeechTypeText(std::string line) override;
    engine::Routine SpeechClose(float seconds) override;
    void ShowDicePanel(int dice) override;
    void StartRollingDie(int index) override;
    void StopRollingDie(int index, const std::string& faceSymbol) override;
    void HideDicePanel() override;
    void ShowTutorialFirstStep() override;
    void AddBuffIcon(bool playerSide, const std::string& code, int rounds) override;
    void CountDownBuffIcons(bool playerSide) override;
    void RemoveBuffIcon(bool playerSide, const std::string& code) override;
    void ClearDebuffIcons(bool playerSide) override;
    void ShowTalentIcons(bool playerSide, const std::vector<PassiveTalent>& talents) override;
    void RefreshBookPanel() override;
    void OpenBookSwitchPanel() override;

    // The rolling dice of the reveal now showing, in pool order.
    const std::vector<engine::Ref<rollingdice>>& rollingDice() const { return rolling_; }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Transform* BuffStrip(bool playerSide) const;
    std::vector<engine::Ref<rollingdice>> rolling_;
};
