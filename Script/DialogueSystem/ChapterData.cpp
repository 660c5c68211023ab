/*
 * Builds a chapter from JSON through ContentAssetReader and answers which script and which title
 * to use. FromJson fills a fresh object field by field, so a key that is missing or of the wrong
 * type leaves the member's default. The script getters choose by language at each call.
 */
#include "Script/DialogueSystem/ChapterData.h"

#include <fmt/format.h>

#include "Script/DialogueSystem/ContentAssetReader.h"

const std::array<std::string, 5> ChapterData::ChapterLabels = {"序章", "第一章", "第二章", "第三章",
                                                               "第四章"};

engine::TextAssetRef ChapterData::GetDialogueAsset(std::string_view lang) const {
    // Any code but "tc" takes the _cn script, so "en" gets it too, and the base script only if _cn
    // is unset.
    return ContentAssetReader::ForLanguage(lang, dialogueAsset, dialogueAsset_tc, dialogueAsset_cn);
}

engine::TextAssetRef ChapterData::GetSelectionAsset(std::string_view lang) const {
    return ContentAssetReader::ForLanguage(lang, selectionAsset, selectionAsset_tc, selectionAsset_cn);
}

std::string ChapterData::GetChapterLabel(int n) {
    // The bounds check covers both ends: 4 gives 第四章, while 5 gives 第5章 with a digit.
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
    // Only unreadable JSON gives null here. A chapter whose base script is missing is still
    // returned, and IsValid is what tells it apart.
    if (!ContentAssetReader::Parse(json, assetName, root)) return nullptr;
    auto chapter = std::make_shared<ChapterData>();
    ContentAssetReader::Int(root, "chapterIndex", chapter->chapterIndex);
    ContentAssetReader::String(root, "chapterName", chapter->chapterName);
    ContentAssetReader::String(root, "chapterDescription", chapter->chapterDescription);
    ContentAssetReader::Scripts(root, assetName, *chapter);
    ContentAssetReader::Int(root, "startGroupId", chapter->startGroupId);
    return chapter;
}

std::shared_ptr<ChapterData> ChapterData::Load(const std::string& resourcePath) {
    return ContentAssetReader::Load<ChapterData>(resourcePath);
}
