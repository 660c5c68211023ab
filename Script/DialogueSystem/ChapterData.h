#pragma once
// A main-story chapter: its number and name, and the story and selection scripts it plays,
// one pair per interface language with a base pair to fall back on.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/io/TextAsset.h"

class ChapterData {
public:
    // 章節基本資訊
    int chapterIndex = 0;
    std::string chapterName;
    std::string chapterDescription;  // not read by the game
    // 章節內容資源: the base scripts; a chapter without dialogueAsset is invalid.
    engine::TextAssetRef dialogueAsset;
    engine::TextAssetRef selectionAsset;
    // 多語系（第一章可留空，自動 fallback 到上方）
    engine::TextAssetRef dialogueAsset_tc;
    engine::TextAssetRef selectionAsset_tc;
    engine::TextAssetRef dialogueAsset_cn;
    engine::TextAssetRef selectionAsset_cn;
    // 章節設定: not read (a chapter starts at the player record's group).
    int startGroupId = 0;

    static const std::array<std::string, 5> ChapterLabels;

    // The "_tc" script for exactly "tc", else the "_cn" one; the base script when that is unset.
    engine::TextAssetRef GetDialogueAsset(std::string_view lang) const;
    engine::TextAssetRef GetSelectionAsset(std::string_view lang) const;
    bool IsValid() const { return dialogueAsset != nullptr; }
    // 序章, 第一章 ... 第四章 for 0 to 4, otherwise "第{n}章".
    static std::string GetChapterLabel(int n);
    // The label, then "：" and the name when there is one.
    std::string GetDisplayName() const;

    // A chapter from a JSON data asset whose script fields name text resources by path
    // ("dialogueAsset": "text/chapter1_tc"). Null, with an error naming the asset, when the JSON is
    // unreadable; a named script that cannot be loaded stays unset, with a warning.
    static std::shared_ptr<ChapterData> FromJson(std::string_view json, std::string_view assetName);
    // The same, read from a resource path (assets/resources/..., see Resources).
    static std::shared_ptr<ChapterData> Load(const std::string& resourcePath);
};
