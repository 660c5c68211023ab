#pragma once
// Stretched pictures (a background scaled to the window, a panel piece stretched along its edge)
// and large tinted ones prepared once at their size on screen, for the software renderer: a plain
// copy of the prepared picture costs a few milliseconds where stretching and tinting every frame
// costs tens. A copy also draws the same pixels when only a part of it is drawn again, where
// SDL's stretch of a clipped part samples the picture a little off. A large picture whose every
// pixel is opaque is copied without blending, and one that covers the window lets what lies
// beneath go undrawn.
#include <SDL.h>

#include <vector>

#include "platform/math/Color32.h"

namespace engine {

class SdlPictureCache {
public:
    explicit SdlPictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlPictureCache() { Clear(); }
    SdlPictureCache(const SdlPictureCache&) = delete;
    SdlPictureCache& operator=(const SdlPictureCache&) = delete;

    // Draws `src` of `texture` stretched over `dst` and tinted by `color` through a prepared copy;
    // false when the picture is not worth one or has none yet (the caller draws it itself).
    bool Draw(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, Color32 color);
    // A stretched picture drawn now would be drawn as it is, not through a copy: drawing only a
    // part of it would not give the pixels that drawing it whole gives.
    bool StretchedWithoutCopy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, Color32 color) const;
    // The prepared copy for these arguments exists and is wholly opaque.
    bool Opaque(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, Color32 color) const;
    void Clear();
    // Called before each frame: a picture is prepared only when it was also drawn, unchanged, in
    // the frame before (a fade changes its tint every frame and is drawn as it is).
    // Pictures not drawn for a second are let go (a screen left behind keeps no memory).
    void NextFrame();
    // A copy was prepared since NextFrame that may draw otherwise than the stretch drawn before
    // it (by a level, or by smoothing: blended stretches sample the nearest pixel).
    bool PreparedThisFrame() const { return prepared_; }
    // Where those copies are drawn.
    const SDL_Rect& preparedArea() const { return preparedArea_; }

private:
    struct Entry {
        SDL_Texture* source = nullptr;
        SDL_Rect src{};
        int width = 0, height = 0;
        Color32 color;
        SDL_Texture* picture = nullptr;
        bool opaque = false;
        Uint64 lastUse = 0;
    };
    static bool Worth(const SDL_Rect& src, const SDL_FRect& dst, Color32 color);
    static bool Stretched(const SDL_Rect& src, const SDL_FRect& dst);
    bool MakeRoom(size_t bytes);
    static const Entry* Find(const std::vector<Entry>& in, SDL_Texture* texture, const SDL_Rect& src,
                             const SDL_FRect& dst, Color32 color);
    Entry* Make(SDL_Texture* texture, const SDL_Rect& src, int width, int height, Color32 color);

    SDL_Renderer* renderer_;
    std::vector<Entry> entries_;
    std::vector<Entry> seenBefore_, seenNow_;  // candidates: source, rect, size and tint only
    Uint64 frame_ = 0;
    size_t bytes_ = 0;  // of the prepared copies
    bool prepared_ = false;
    bool preparedSolid_ = false;
    SDL_Rect preparedArea_{0, 0, 0, 0};
};

}  // namespace engine
