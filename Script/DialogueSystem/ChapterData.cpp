#include "Script/DialogueSystem/ChapterData.h"

#include <fmt/format.h>

#include "Script/DialogueSystem/ContentAssetReader.h"
#include "platform/io/Resources.h"

const std::array<std::string, 5> ChapterData::ChapterLabels = {"序章", "第一章", "第二章", "第三章",
                                                               "第四章"};

engine::TextAssetRef ChapterData::GetDialogueAsset(std::string_view lang) const {
    const engine::TextAssetRef& own = lang == "tc" ? dialogueAsset_tc : dialogueAsset_cn;
    return own ? own : dialogueAsset;
}

engine::TextAssetRef ChapterData::GetSelectionAsset(std::string_view lang) const {
    const engine::TextAssetRef& own = lang == "tc" ? selectionAsset_tc : selectionAsset_cn;
    return own ? own : selectionAsset;
}

std::string ChapterData::GetChapterLabel(int n) {
    if (n >= 0 && n < static_cast<int>(ChapterLabels.size())) return ChapterLabels[n];
    return fmt::format("第{0}章", n);
}

std::string ChapterData::GetDisplayName() const {
    std::string label = GetChapterLabel(chapterIndex);
    if (chapterName.empty()) return label;
    return label + "：" + chapterName;
}

std::shared_ptr<ChapterData> ChapterData::FromJson(std::string_view json, std::string_view assetName) {
    engine::OrderedJson root;
    if (!ContentAssetReader::Parse(json, assetName, root)) return nullptr;
    auto chapter = std::make_shared<ChapterData>();
    ContentAssetReader::Int(root, "chapterIndex", chapter->chapterIndex);
    ContentAssetReader::String(root, "chapterName", chapter->chapterName);
    ContentAssetReader::String(root, "chapterDescription", chapter->chapterDescription);
    chapter->dialogueAsset = ContentAssetReader::Script(root, "dialogueAsset", assetName);
    chapter->selectionAsset = ContentAssetReader::Script(root, "selectionAsset", assetName);
    chapter->dialogueAsset_tc = ContentAssetReader::Script(root, "dialogueAsset_tc", assetName);
    chapter->selectionAsset_tc = ContentAssetReader::Script(root, "selectionAsset_tc", assetName);
    chapter->dialogueAsset_cn = ContentAssetReader::Script(root, "dialogueAsset_cn", assetName);
    chapter->selectionAsset_cn = ContentAssetReader::Script(root, "selectionAsset_cn", assetName);
    ContentAssetReader::Int(root, "startGroupId", chapter->startGroupId);
    return chapter;
}

std::shared_ptr<ChapterData> ChapterData::Load(const std::string& resourcePath) {
    std::string text;
    if (!engine::Resources::LoadText(resourcePath, text)) return nullptr;
    return FromJson(text, resourcePath);
}
