#pragma once
// Turns a resource path into a texture; the host offers one (Host::textureLoader()).
#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace engine {

class TextureLoader {
public:
    virtual ~TextureLoader() = default;
    // Null when there is no such image. Paths are relative to assets/resources, extension included.
    virtual std::shared_ptr<const Texture> Load(const std::string& resourcePath) = 0;
};

}  // namespace engine
