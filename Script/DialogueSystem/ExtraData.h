#pragma once
// The exploration and side-quest content: one story and selection script pair per interface
// language, with a base pair to fall back on, and the group ranges that word the load log.
#include <memory>
#include <string>
#include <string_view>

#include "platform/io/TextAsset.h"

class ExtraData {
public:
    // 探索/支線基本資訊 (not read by the game)
    std::string dataName = "探索與支線";
    std::string description;
    // 內容資源: the base scripts; without dialogueAsset the content is invalid.
    engine::TextAssetRef dialogueAsset;
    engine::TextAssetRef selectionAsset;
    // 多語系（可留空，自動 fallback 到上方）
    engine::TextAssetRef dialogueAsset_tc;
    engine::TextAssetRef selectionAsset_tc;
    engine::TextAssetRef dialogueAsset_cn;
    engine::TextAssetRef selectionAsset_cn;
    // Group 範圍設定: first exploration group and first side-quest group.
    int explorationGroupStart = 1000;
    int sideQuestGroupStart = 2000;

    engine::TextAssetRef GetDialogueAsset(std::string_view lang) const;
    engine::TextAssetRef GetSelectionAsset(std::string_view lang) const;
    bool IsValid() const { return dialogueAsset != nullptr; }
    bool IsExplorationGroup(int group) const;
    bool IsSideQuestGroup(int group) const;

    // As ChapterData::FromJson and ChapterData::Load.
    static std::shared_ptr<ExtraData> FromJson(std::string_view json, std::string_view assetName);
    static std::shared_ptr<ExtraData> Load(const std::string& resourcePath);
};
