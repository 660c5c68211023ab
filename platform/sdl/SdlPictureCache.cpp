#include "platform/sdl/SdlPictureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
// Pictures below this many pixels draw fast enough as they are; a few screens' worth at most are kept.
constexpr float kMinArea = 512.0f * 512.0f;
// One: a screen has one large picture that moves (its background), and each costs 8 MB at 1080p.
constexpr size_t kMaxEntries = 1;
constexpr Uint64 kKeepFrames = 60;

// Every pixel of the render target opaque; read a band of rows at a time, not the whole picture.
bool AllOpaque(SDL_Renderer* renderer, int width, int height) {
    constexpr int kBand = 32;
    std::vector<Uint32> band(static_cast<size_t>(width) * kBand);
    for (int y = 0; y < height; y += kBand) {
        const SDL_Rect rows{0, y, width, std::min(kBand, height - y)};
        if (SDL_RenderReadPixels(renderer, &rows, SDL_PIXELFORMAT_ARGB8888, band.data(), width * 4) != 0)
            return false;
        const auto end = band.begin() + static_cast<std::ptrdiff_t>(rows.w) * rows.h;
        if (!std::all_of(band.begin(), end, [](Uint32 p) { return (p >> 24) == 0xFF; })) return false;
    }
    return true;
}

int Px(float v) { return static_cast<int>(std::lround(v)); }
}  // namespace

bool SdlPictureCache::Worth(const SDL_Rect& src, const SDL_FRect& dst, Color32 color) {
    if (dst.w * dst.h < kMinArea) return false;
    const bool stretched = Px(dst.w) != src.w || Px(dst.h) != src.h;
    const bool tinted = !(color == Color32(255, 255, 255, 255));
    return stretched || tinted;
}

const SdlPictureCache::Entry* SdlPictureCache::Find(const std::vector<Entry>& in, SDL_Texture* texture,
                                                    const SDL_Rect& src, const SDL_FRect& dst, Color32 color) {
    // A size within a pixel of the prepared one draws that one: a slow tilt or drift changes the
    // size on screen by fractions of a pixel, and the picture by less than one.
    for (const Entry& e : in) {
        if (e.source == texture && SDL_RectEquals(&e.src, &src) && e.color == color &&
            std::abs(e.width - Px(dst.w)) <= 1 && std::abs(e.height - Px(dst.h)) <= 1)
            return &e;
    }
    return nullptr;
}

bool SdlPictureCache::Opaque(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, Color32 color) const {
    const Entry* e = Find(entries_, texture, src, dst, color);
    return e && e->opaque;
}

SdlPictureCache::Entry* SdlPictureCache::Make(SDL_Texture* texture, const SDL_Rect& src, int width, int height,
                                              Color32 color) {
    // A picture still in use stays: two large ones taking turns would be prepared every frame.
    if (entries_.size() >= kMaxEntries &&
        std::all_of(entries_.begin(), entries_.end(), [this](const Entry& e) { return e.lastUse + 1 >= frame_; }))
        return nullptr;
    // The one let go goes first, so two pictures of 8 MB are never held at once.
    if (entries_.size() >= kMaxEntries) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        SDL_DestroyTexture(oldest->picture);
        entries_.erase(oldest);
    }
    SDL_Texture* picture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!picture) return nullptr;
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, picture);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // The texture's own pixels, tint applied, alpha kept as it is (blending here would darken it).
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopy(renderer_, texture, &src, nullptr);
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    Entry e{texture, src, width, height, color, picture, AllOpaque(renderer_, width, height), frame_};
    SDL_SetRenderTarget(renderer_, before);
    SDL_SetTextureBlendMode(picture, e.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    entries_.push_back(e);
    prepared_ = true;
    return &entries_.back();
}

bool SdlPictureCache::Draw(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, Color32 color) {
    if (!texture || !Worth(src, dst, color)) return false;
    auto* entry = const_cast<Entry*>(Find(entries_, texture, src, dst, color));
    if (!entry) {
        if (!Find(seenBefore_, texture, src, dst, color)) {
            seenNow_.push_back(Entry{texture, src, Px(dst.w), Px(dst.h), color, nullptr, false, 0});
            return false;
        }
        entry = Make(texture, src, Px(dst.w), Px(dst.h), color);
    }
    if (!entry) return false;
    entry->lastUse = frame_;
    const SDL_Rect at{Px(dst.x), Px(dst.y), entry->width, entry->height};
    SDL_RenderCopy(renderer_, entry->picture, nullptr, &at);
    return true;
}

void SdlPictureCache::NextFrame() {
    ++frame_;
    prepared_ = false;
    seenBefore_.swap(seenNow_);
    seenNow_.clear();
    std::erase_if(entries_, [this](const Entry& e) {
        if (frame_ - e.lastUse <= kKeepFrames) return false;
        SDL_DestroyTexture(e.picture);
        return true;
    });
}

void SdlPictureCache::Clear() {
    for (Entry& e : entries_) SDL_DestroyTexture(e.picture);
    entries_.clear();
}

}  // namespace engine
