#pragma once
// Reads the fields of a chapter or extra-content data asset from JSON: numbers and strings as
// they stand, scripts as resource paths of text assets. Shared by ChapterData and ExtraData.
#include <string>
#include <string_view>

#include "platform/io/Json.h"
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
};
