/*
 * Turns JSON text into an object and copies single fields out of it. Parse comes first and is the
 * step that can reject an asset; the field readers after it tolerate missing or mistyped keys,
 * leaving the target as it was or the script unset.
 */
#include "Script/DialogueSystem/ContentAssetReader.h"

#include "platform/app/Log.h"
#include "platform/io/ContentCheck.h"
#include "platform/io/Resources.h"

using engine::Log;
using engine::OrderedJson;

bool ContentAssetReader::Parse(std::string_view json, std::string_view assetName, OrderedJson& out) {
    engine::ContentCheck::NotEmpty("DialogueSystem", assetName, json);
    std::string error;
    if (!engine::Json::Parse(json, out, &error) || !out.is_object()) {
        // An empty error here means the text parsed but its top level is something else, such as
        // an array.
        Log::Error("[DialogueSystem] 無法讀取資料 {0}: {1}", assetName,
                   error.empty() ? "not an object" : error);
        return false;
    }
    // Chapter numbers and group ranges start at 0.
    engine::ContentCheck::NegativeNumbers("DialogueSystem", assetName, out);
    return true;
}

engine::TextAssetRef ContentAssetReader::Script(const OrderedJson& json, const char* key,
                                                std::string_view assetName) {
    auto it = json.find(key);
    // A key that is absent, not a string or empty counts as no script and stays silent; only a
    // path that fails to load is worth a warning.
    if (it == json.end() || !it->is_string()) return nullptr;
    const std::string& path = it->get_ref<const std::string&>();
    if (path.empty()) return nullptr;
    std::string text;
    if (!engine::Resources::LoadText(path, text)) {
        Log::Warning("[DialogueSystem] {0}: 找不到文字資源 {1} ({2})", assetName, path, key);
        return nullptr;
    }
    return engine::TextAsset::Make(path, std::move(text));
}

void ContentAssetReader::Int(const OrderedJson& json, const char* key, int& out) {
    auto it = json.find(key);
    // Only whole JSON numbers are taken: 3 is stored, while 3.5 or "3" leaves out at the caller's
    // default.
    if (it != json.end() && it->is_number_integer()) out = it->get<int>();
}

void ContentAssetReader::String(const OrderedJson& json, const char* key, std::string& out) {
    auto it = json.find(key);
    if (it != json.end() && it->is_string()) out = it->get<std::string>();
}
