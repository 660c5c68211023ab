#pragma once
// Text assets of the content pack (scripts, tables, seed files) under assets/resources/text/, as
// the scene builders hand them to components.
#include <string>

#include "platform/io/TextAsset.h"

class ContentAssets {
public:
    // The asset at text/<relativePath> (extension included), or null with a warning.
    static engine::TextAssetRef Text(const std::string& relativePath);
};
