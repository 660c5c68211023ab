/*
 * Keeps the nesting count behind the depth guards and sends sprite and sound references to
 * Resources.
 */
#include "platform/io/DataAsset.h"

#include "platform/audio/AudioClip.h"
#include "platform/render/Sprite.h"

namespace engine {

namespace {
int depth = 0;
}  // namespace

DataAsset::DepthGuard::DepthGuard() { ++depth; }
DataAsset::DepthGuard::~DepthGuard() { --depth; }
// The guard has already counted itself, so the eighth nested load passes and the ninth is refused.
bool DataAsset::DepthGuard::ok() const { return depth <= kMaxDepth; }

std::shared_ptr<Sprite> AssetLoader<Sprite>::Load(const std::string& path) {
    return Resources::LoadSprite(path);
}

std::shared_ptr<AudioClip> AssetLoader<AudioClip>::Load(const std::string& path) {
    return Resources::LoadAudioClip(path);
}

}  // namespace engine
