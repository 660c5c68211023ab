#pragma once
// One enemy: names, pictures, music, HP and MP, stance, skills, result actions, speech lines and
// talents. A data asset; the battle copies what it changes.
#include <optional>
#include <string>
#include <vector>

#include "Script/battle/data/BattleEnums.h"
#include "Script/battle/data/BattleResultAction.h"
#include "Script/battle/data/EnemySkillData.h"
#include "Script/battle/data/LocalizedText.h"
#include "platform/audio/AudioClip.h"
#include "platform/io/DataAsset.h"
#include "platform/render/Sprite.h"

struct EnemyData {
    std::string enemyId;
    std::string enemyName;
    std::string enemyName_cn;
    std::string enemyTitle;
    std::string enemyTitle_cn;
    engine::AssetRef<engine::Sprite> enemySprite;
    skillState enemyState = skillState::none;
    engine::AssetRef<engine::Sprite> enemyBackground;
    // None keeps the music already playing.
    engine::AssetRef<engine::AudioClip> battleBGM;
    int maxHP = 100;
    int maxMP = 50;
    int basicAttack = 10;  // copied into the enemy fighter, read by no formula
    int basicDefend = 5;   // likewise
    // Starting stance points (架勢).
    int basicShield = 2;
    // Enemy attacks made in breakdown before the stance returns.
    int basicShieldRecover = 2;
    std::vector<EnemySkillData> Skills;
    std::optional<BattleResultAction> onPlayerWin;
    std::optional<BattleResultAction> onPlayerLose;
    std::vector<std::string> battleStartDialogue;  // said while HP is above half
    std::vector<std::string> halfdeathDialogue;    // said at or below half
    std::vector<std::string> deathDialogue;        // read by nothing
    std::vector<std::string> victoryDialogue;      // read by nothing
    std::vector<std::string> talentIds;

    const std::string& GetName() const { return LocalizedText::Pick(enemyName, enemyName_cn); }
    const std::string& GetTitle() const { return LocalizedText::Pick(enemyTitle, enemyTitle_cn); }
    bool IsValid() const { return !enemyId.empty() && !enemyName.empty() && maxHP > 0; }
};
JSON_RECORD(EnemyData, enemyId, enemyName, enemyName_cn, enemyTitle, enemyTitle_cn, enemySprite, enemyState,
            enemyBackground, battleBGM, maxHP, maxMP, basicAttack, basicDefend, basicShield,
            basicShieldRecover, Skills, onPlayerWin, onPlayerLose, battleStartDialogue, halfdeathDialogue,
            deathDialogue, victoryDialogue, talentIds)
