#pragma once
// An image the host has uploaded; owned by the host's texture cache and shared by sprites.
#include <cstdint>
#include <string>

namespace engine {

// 0 is the plain white texture every host provides (untextured quads).
using TextureId = uint32_t;

struct Texture {
    TextureId id = 0;
    int width = 0;
    int height = 0;
    // Resource path it was loaded from (for logs and tests).
    std::string path;
};

}  // namespace engine
