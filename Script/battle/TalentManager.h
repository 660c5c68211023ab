#pragma once
// The talents of one battle, for both sides: copies from the talent library, the standing
// modifiers folded from the Passive ones, and the firing of the others at their moments (battle
// start, turn starts, the roll, attacks, hits, low HP, the enemy's breakdown). The battle reads
// the modifiers where it counts dice, critical chance and damage.
#include <memory>
#include <string>
#include <vector>

#include "Script/battle/data/PassiveTalent.h"
#include "Script/battle/data/TalentLibrary.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

class battlemag;
class playercontrol;
class enemycontrol;
class buffmanager;

class TalentManager : public engine::Behaviour {
public:
    std::shared_ptr<TalentLibrary> talentLibrary;
    // This battle's talents (copies; the library is never changed).
    std::vector<PassiveTalent> playerTalents;
    std::vector<PassiveTalent> enemyTalents;
    engine::Ref<engine::Transform> playerTalentParent;
    engine::Ref<engine::Transform> enemyTalentParent;
    engine::Template talentIconPrefab;
    engine::Ref<battlemag> battle;
    engine::Ref<playercontrol> player;
    engine::Ref<enemycontrol> enemy;
    engine::Ref<buffmanager> buffUI;

    float playerDamageReductionMult = 1;  // multiplies enemy attacks on the player
    float playerDamageBoostMult = 1;      // multiplies the player's attacks
    float playerExtraCritRate = 0;
    int playerExtraDice = 0;  // added at every roll
    float playerLifeStealRate = 0;
    float enemyDamageReductionMult = 1;  // multiplies player attacks on the enemy
    float enemyDamageBoostMult = 1;      // multiplies the enemy's attacks
    float enemyExtraDice = 0;            // read by nothing
    bool playerReviveAvailable = false;
    int playerReviveShieldRounds = 0;
    float enemyDodgeRate = 0;
    // Player turn starts left before the dodge chance ends.
    int enemyDodgeRoundsLeft = 0;

    void LoadPlayerTalents(const std::vector<std::string>& talentIds);
    void LoadEnemyTalents(const std::vector<std::string>& talentIds);
    void CalculatePassiveModifiers();
    void ApplyPassiveEffect(const PassiveTalent& t, bool isPlayer);
    void TriggerTalents(std::vector<PassiveTalent>& talents, TalentTrigger trigger, bool isPlayer);
    void ExecuteTalentEffect(const PassiveTalent& t, bool isPlayer);

    void TriggerBattleStart();
    void TriggerPlayerTurnStart();
    void TriggerEnemyTurnStart();
    // Fires the OnRoll talents; the player's extra dice after them.
    int TriggerOnRoll();
    // Fires the OnAttack talents and heals by life steal from `damage`; returns the damage
    // boost as it stood before they fired.
    float TriggerPlayerOnAttack(int damage);
    // The enemy's reduction for this weapon, or 0 for a dodge.
    float TriggerEnemyOnHit(skillState attackWeapon);
    // Fires the player's OnHit talents; the player's reduction after them.
    float TriggerPlayerOnHit();
    void TriggerOnBreakdown();
    void CheckHpThresholds();
    // Saves a fallen player once: 1 HP and 護體.
    bool TryRevive();
    // The side's talent icons, through the battle's presentation (none without one).
    void RefreshTalentUI(bool playerSide, const std::vector<PassiveTalent>& talents);
    float GetExtraCritRate() const { return playerExtraCritRate; }
    float GetEnemyDamageBoost() const { return enemyDamageBoostMult; }

protected:
    void Awake() override;

private:
    void Load(std::vector<PassiveTalent>& list, const std::vector<std::string>& talentIds, bool isPlayer);
    // False, with a warning, for a trigger or effect number outside its enumeration.
    static bool IsKnown(const PassiveTalent& t);
    void HealPercent(bool isPlayer, bool mp, float percent);
};
