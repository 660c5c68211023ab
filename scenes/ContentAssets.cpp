/*
 * Loads a text file and names the asset after its bare file name, so
 * "playerCreate/talent_list.csv" gives "talent_list".
 */
#include "scenes/ContentAssets.h"

#include "platform/app/Log.h"
#include "platform/io/Resources.h"

using namespace engine;

TextAssetRef ContentAssets::Text(const std::string& relativePath) {
    std::string text;
    std::string path = "text/" + relativePath;
    if (!Resources::LoadText(path, text)) {
        Log::Warning("[Content] cannot read text asset {0}", path);
        return nullptr;
    }
    // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
    std::string name = relativePath.substr(relativePath.find_last_of('/') + 1);
    return TextAsset::Make(name.substr(0, name.find_last_of('.')), std::move(text));
}
