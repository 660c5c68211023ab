#pragma once
// The desktop's textures: PNG files decoded by SDL2_image into SDL textures, cached by resource
// path, plus the textures made elsewhere (glyph pages). Maps the engine's texture ids to them.
#include <SDL.h>

#include <map>
#include <vector>

#include "platform/render/TextureLoader.h"

namespace engine {

class SdlTextureLoader : public TextureLoader {
public:
    explicit SdlTextureLoader(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlTextureLoader() override;
    SdlTextureLoader(const SdlTextureLoader&) = delete;
    SdlTextureLoader& operator=(const SdlTextureLoader&) = delete;

    // Null (with a warning) when the file is missing or not an image.
    std::shared_ptr<const Texture> Load(const std::string& resourcePath) override;
    // Takes ownership of a texture made by other code and gives it an id.
    TextureId Register(SDL_Texture* texture);
    // The texture behind an id; null for 0 (plain white) and unknown ids.
    SDL_Texture* Find(TextureId id) const;

private:
    SDL_Renderer* renderer_;
    std::vector<SDL_Texture*> textures_;  // id - 1
    std::map<std::string, std::shared_ptr<const Texture>> cache_;
};

}  // namespace engine
