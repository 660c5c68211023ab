#include "Script/DialogueSystem/ExtraData.h"

#include "Script/DialogueSystem/ContentAssetReader.h"
#include "platform/io/Resources.h"

engine::TextAssetRef ExtraData::GetDialogueAsset(std::string_view lang) const {
    const engine::TextAssetRef& own = lang == "tc" ? dialogueAsset_tc : dialogueAsset_cn;
    return own ? own : dialogueAsset;
}

engine::TextAssetRef ExtraData::GetSelectionAsset(std::string_view lang) const {
    const engine::TextAssetRef& own = lang == "tc" ? selectionAsset_tc : selectionAsset_cn;
    return own ? own : selectionAsset;
}

bool ExtraData::IsExplorationGroup(int group) const {
    return group >= explorationGroupStart && group < sideQuestGroupStart;
}

bool ExtraData::IsSideQuestGroup(int group) const { return group >= sideQuestGroupStart; }

std::shared_ptr<ExtraData> ExtraData::FromJson(std::string_view json, std::string_view assetName) {
    engine::OrderedJson root;
    if (!ContentAssetReader::Parse(json, assetName, root)) return nullptr;
    auto extra = std::make_shared<ExtraData>();
    ContentAssetReader::String(root, "dataName", extra->dataName);
    ContentAssetReader::String(root, "description", extra->description);
    extra->dialogueAsset = ContentAssetReader::Script(root, "dialogueAsset", assetName);
    extra->selectionAsset = ContentAssetReader::Script(root, "selectionAsset", assetName);
    extra->dialogueAsset_tc = ContentAssetReader::Script(root, "dialogueAsset_tc", assetName);
    extra->selectionAsset_tc = ContentAssetReader::Script(root, "selectionAsset_tc", assetName);
    extra->dialogueAsset_cn = ContentAssetReader::Script(root, "dialogueAsset_cn", assetName);
    extra->selectionAsset_cn = ContentAssetReader::Script(root, "selectionAsset_cn", assetName);
    ContentAssetReader::Int(root, "explorationGroupStart", extra->explorationGroupStart);
    ContentAssetReader::Int(root, "sideQuestGroupStart", extra->sideQuestGroupStart);
    return extra;
}

std::shared_ptr<ExtraData> ExtraData::Load(const std::string& resourcePath) {
    std::string text;
    if (!engine::Resources::LoadText(resourcePath, text)) return nullptr;
    return FromJson(text, resourcePath);
}
