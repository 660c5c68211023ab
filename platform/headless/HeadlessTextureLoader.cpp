/*
 * Hands out placeholder textures by resource path, so repeated loads of one path share a texture
 * and its id.
 */
#include "platform/headless/HeadlessTextureLoader.h"

#include <filesystem>

#include "platform/io/Resources.h"

namespace engine {

std::shared_ptr<const Texture> HeadlessTextureLoader::Load(const std::string& resourcePath) {
    if (auto it = cache_.find(resourcePath); it != cache_.end()) return it->second;
    std::error_code ec;
    // A miss is not cached, so a file created later can still load.
    if (!std::filesystem::is_regular_file(Resources::FullPath(resourcePath), ec)) return nullptr;
    auto texture = std::make_shared<Texture>(Texture{nextId_++, kSize, kSize, resourcePath});
    cache_[resourcePath] = texture;
    return texture;
}

}  // namespace engine
