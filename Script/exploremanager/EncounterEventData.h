#pragma once
// An encounter on the timeline: a dialogue, a battle or a choice tied to a round, with the
// groups to play, the enemy to fight and the flags it needs and sets. A data asset the game
// keeps for its authors; no scene uses one yet.
#include <string>

#include "platform/app/EnumNames.h"
#include "platform/io/Json.h"

// 遭遇事件類型
enum class EncounterType { Dialogue = 0, Battle = 1, Choice = 2 };
ENGINE_ENUM_NAMES(EncounterType, Dialogue, Battle, Choice)

struct EncounterEventData {
    // === 基本資訊 ===
    // 事件唯一 ID
    std::string encounterId;
    // 事件名稱
    std::string encounterName;
    // 事件描述
    std::string description;
    // 事件圖片: a resource path ("" none).
    std::string encounterSprite;
    // === 觸發設定 ===
    // 觸發的回合 (0-29)
    int triggerRound = 0;
    // 遭遇事件類型
    EncounterType encounterType = EncounterType::Dialogue;
    // === 對話設定 ===
    // 點擊後播放的 ExtraDialogue Group ID
    int dialogueGroupId = 0;
    // 戰鬥結束後播放的 ExtraDialogue Group ID (僅限戰鬥事件)
    int postBattleDialogueGroupId = 0;
    // === 戰鬥設定 ===
    // 戰鬥敵人 ID (僅限戰鬥事件)
    std::string battleEnemyId;
    // === 條件設定 ===
    // 需要的旗標名稱 (可選)
    std::string requiredFlag;
    // 需要的旗標值
    int requiredFlagValue = 0;
    // === 完成設定 ===
    // 完成後設置的旗標名稱
    std::string setFlagName;
    // 完成後設置的旗標值
    int setFlagValue = 0;

    bool IsBattleEncounter() const { return encounterType == EncounterType::Battle; }
    bool IsValid() const { return !encounterId.empty() && !encounterName.empty(); }
};
JSON_RECORD(EncounterEventData, encounterId, encounterName, description, encounterSprite, triggerRound,
            encounterType, dialogueGroupId, postBattleDialogueGroupId, battleEnemyId, requiredFlag,
            requiredFlagValue, setFlagName, setFlagValue)
