#pragma once
// Reads the fields of a chapter or extra-content data asset from JSON: numbers and strings as
// they stand, scripts as resource paths of text assets. Shared by ChapterData and ExtraData.
#include <memory>
#include <string>
#include <string_view>

#include "platform/io/Json.h"
#include "platform/io/Resources.h"
#include "platform/io/TextAsset.h"

class ContentAssetReader {
public:
    // False, with an error naming the asset, when the text is not a JSON object.
    static bool Parse(std::string_view json, std::string_view assetName, engine::OrderedJson& out);
    // The text asset named by json[key]; unset for a missing or empty key, and unset with a
    // warning when the resource cannot be loaded.
    static engine::TextAssetRef Script(const engine::OrderedJson& json, const char* key,
                                       std::string_view assetName);
    static void Int(const engine::OrderedJson& json, const char* key, int& out);
    static void String(const engine::OrderedJson& json, const char* key, std::string& out);

    // The "_tc" script for exactly "tc", else the "_cn" one; the base script when that is unset.
    static engine::TextAssetRef ForLanguage(std::string_view lang, const engine::TextAssetRef& base,
                                            const engine::TextAssetRef& tc, const engine::TextAssetRef& cn) {
        const engine::TextAssetRef& own = lang == "tc" ? tc : cn;
        return own ? own : base;
    }

    // The six script fields both assets share: base, Traditional and Simplified, story and choices.
    template <class Asset>
    static void Scripts(const engine::OrderedJson& json, std::string_view assetName, Asset& out) {
        out.dialogueAsset = Script(json, "dialogueAsset", assetName);
        out.selectionAsset = Script(json, "selectionAsset", assetName);
        out.dialogueAsset_tc = Script(json, "dialogueAsset_tc", assetName);
        out.selectionAsset_tc = Script(json, "selectionAsset_tc", assetName);
        out.dialogueAsset_cn = Script(json, "dialogueAsset_cn", assetName);
        out.selectionAsset_cn = Script(json, "selectionAsset_cn", assetName);
    }

    // An asset read from a resource path through its FromJson; null when the text is missing.
    template <class Asset>
    static std::shared_ptr<Asset> Load(const std::string& resourcePath) {
        std::string text;
        if (!engine::Resources::LoadText(resourcePath, text)) return nullptr;
        return Asset::FromJson(text, resourcePath);
    }
};
