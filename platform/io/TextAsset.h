#pragma once
// A text asset: a named piece of text from the content pack (a story script, a table, a seed
// file). Components hold them by shared pointer; null means "unset".
#include <memory>
#include <string>
#include <utility>

namespace engine {

struct TextAsset {
    std::string name;
    std::string text;

    static std::shared_ptr<const TextAsset> Make(std::string name, std::string text) {
        return std::make_shared<const TextAsset>(TextAsset{std::move(name), std::move(text)});
    }
};

using TextAssetRef = std::shared_ptr<const TextAsset>;

}  // namespace engine
