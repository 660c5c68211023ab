/*
 * Hands out numeric ids for SDL textures and owns the textures behind them until the loader is
 * destroyed. Load decodes an image on the first request for a path, passes it through Register and
 * shares the cached result afterwards.
 */
#include "platform/sdl/SdlTextureLoader.h"

#include <SDL_image.h>

#include "platform/app/Log.h"
#include "platform/io/Resources.h"

namespace engine {

SdlTextureLoader::~SdlTextureLoader() {
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
}

std::shared_ptr<const Texture> SdlTextureLoader::Load(const std::string& resourcePath) {
    if (auto it = cache_.find(resourcePath); it != cache_.end()) return it->second;
    std::string file = Resources::FullPath(resourcePath);
    SDL_Texture* sdl = IMG_LoadTexture(renderer_, file.c_str());
    if (!sdl) {
        Log::Warning("[Render] cannot load the image {0}: {1}", file, IMG_GetError());
        // A failure is not cached, so the next request tries the file again.
        return nullptr;
    }
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
    auto texture = std::make_shared<Texture>();
    SDL_QueryTexture(sdl, nullptr, nullptr, &texture->width, &texture->height);
    texture->id = Register(sdl);
    texture->path = resourcePath;
    cache_[resourcePath] = texture;
    return texture;
}

TextureId SdlTextureLoader::Register(SDL_Texture* texture) {
    textures_.push_back(texture);
    // Taken after the push, so the first texture gets id 1 and 0 stays free.
    return static_cast<TextureId>(textures_.size());
}

SDL_Texture* SdlTextureLoader::Find(TextureId id) const {
    return id == 0 || id > textures_.size() ? nullptr : textures_[id - 1];
}

}  // namespace engine
