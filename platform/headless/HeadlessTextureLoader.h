#pragma once
// Textures for headless runs: every image file that exists under the resource folder loads as a
// 64x64 texture with an id of its own, without decoding it. Cached by path.
#include <map>

#include "platform/render/TextureLoader.h"

namespace engine {

class HeadlessTextureLoader : public TextureLoader {
public:
    static constexpr int kSize = 64;
    std::shared_ptr<const Texture> Load(const std::string& resourcePath) override;

private:
    std::map<std::string, std::shared_ptr<const Texture>> cache_;
    TextureId nextId_ = 1;
};

}  // namespace engine
