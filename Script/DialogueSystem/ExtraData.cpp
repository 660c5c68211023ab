/*
 * Answers which script suits a language and which range a group number falls in, and builds its
 * objects from JSON. The language choice, the parsing and the loading are all handed to
 * ContentAssetReader; FromJson only names the keys and the fields they fill.
 */
#include "Script/DialogueSystem/ExtraData.h"

#include "Script/DialogueSystem/ContentAssetReader.h"

engine::TextAssetRef ExtraData::GetDialogueAsset(std::string_view lang) const {
    return ContentAssetReader::ForLanguage(lang, dialogueAsset, dialogueAsset_tc, dialogueAsset_cn);
}

engine::TextAssetRef ExtraData::GetSelectionAsset(std::string_view lang) const {
    return ContentAssetReader::ForLanguage(lang, selectionAsset, selectionAsset_tc, selectionAsset_cn);
}

bool ExtraData::IsExplorationGroup(int group) const {
    // The range is half-open: with the defaults 1000 and 2000, group 1999 is exploration and 2000
    // is already a side quest.
    return group >= explorationGroupStart && group < sideQuestGroupStart;
}

bool ExtraData::IsSideQuestGroup(int group) const { return group >= sideQuestGroupStart; }

std::shared_ptr<ExtraData> ExtraData::FromJson(std::string_view json, std::string_view assetName) {
    engine::OrderedJson root;
    // Text that does not parse gives a null pointer, not a half-filled object.
    if (!ContentAssetReader::Parse(json, assetName, root)) return nullptr;
    auto extra = std::make_shared<ExtraData>();
    ContentAssetReader::String(root, "dataName", extra->dataName);
    ContentAssetReader::String(root, "description", extra->description);
    ContentAssetReader::Scripts(root, assetName, *extra);
    ContentAssetReader::Int(root, "explorationGroupStart", extra->explorationGroupStart);
    ContentAssetReader::Int(root, "sideQuestGroupStart", extra->sideQuestGroupStart);
    return extra;
}

std::shared_ptr<ExtraData> ExtraData::Load(const std::string& resourcePath) {
    return ContentAssetReader::Load<ExtraData>(resourcePath);
}
