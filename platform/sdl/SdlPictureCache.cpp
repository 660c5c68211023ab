#include "platform/sdl/SdlPictureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/sdl/PixelEdges.h"

namespace engine {

namespace {
// Pictures of this many pixels: worth a copy when only tinted (smaller ones tint fast enough as
// they are), checked for opacity (a background may hide what lies beneath).
constexpr int kLargeArea = 512 * 512;
// What the copies may take: a background at 1080p (8 MB) and a screen's stretched panel pieces.
constexpr size_t kBudget = 12u << 20;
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

bool Large(int width, int height) { return width * height >= kLargeArea; }
}  // namespace

bool SdlPictureCache::Stretched(const SDL_Rect& src, const SDL_FRect& dst) {
    const SDL_Rect at = PixelEdges(dst);
    return at.w != src.w || at.h != src.h;
}

bool SdlPictureCache::Worth(const SDL_Rect& src, const SDL_FRect& dst, Color32 color) {
    const SDL_Rect at = PixelEdges(dst);
    if (at.w <= 0 || at.h <= 0) return false;
    const bool tinted = !(color == Color32(255, 255, 255, 255));
    return Stretched(src, dst) || (tinted && Large(at.w, at.h));
}

bool SdlPictureCache::StretchedWithoutCopy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst,
                                           Color32 color) const {
    return Stretched(src, dst) && !Find(entries_, texture, src, dst, color);
}

bool SdlPictureCache::MakeRoom(size_t bytes) {
    // The least lately used copies go first; one drawn in this frame or the last stays (two
    // pictures taking turns would be prepared every frame).
    while (bytes_ + bytes > kBudget) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        if (oldest == entries_.end() || oldest->lastUse + 1 >= frame_) return false;
        bytes_ -= static_cast<size_t>(oldest->width) * static_cast<size_t>(oldest->height) * 4;
        SDL_DestroyTexture(oldest->picture);
        entries_.erase(oldest);
    }
    return true;
}

const SdlPictureCache::Entry* SdlPictureCache::Find(const std::vector<Entry>& in, SDL_Texture* texture,
                                                    const SDL_Rect& src, const SDL_FRect& dst, Color32 color) {
    // A large picture within a pixel of the prepared size draws that one: a slow tilt or drift
    // changes the size on screen by fractions of a pixel, and the picture by less than one. A
    // smaller one (a panel piece) keeps its edges where its neighbours' are.
    const SDL_Rect at = PixelEdges(dst);
    const int slack = Large(at.w, at.h) ? 1 : 0;
    for (const Entry& e : in) {
        if (e.source == texture && SDL_RectEquals(&e.src, &src) && e.color == color &&
            std::abs(e.width - at.w) <= slack && std::abs(e.height - at.h) <= slack)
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
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (!MakeRoom(bytes)) return nullptr;
    // A picture without alpha at full alpha is drawn as a plain copy; its prepared copy keeps its
    // format, so the stretch into it is the very stretch a direct draw makes.
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    const bool solid = color.a == 255 && !SDL_ISPIXELFORMAT_ALPHA(format) && SDL_BYTESPERPIXEL(format) == 4;
    const Uint32 copyFormat = solid ? format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* picture = SDL_CreateTexture(renderer_, copyFormat,
                                             SDL_TEXTUREACCESS_TARGET, width, height);
    if (!picture) return nullptr;
    // Switching targets drops the clip of the command being drawn: it is put back after.
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderGetClipRect(renderer_, &clip);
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
    const bool opaque = solid || (Large(width, height) && AllOpaque(renderer_, width, height));
    Entry e{texture, src, width, height, color, picture, opaque, frame_};
    SDL_SetRenderTarget(renderer_, before);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(picture, e.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    entries_.push_back(e);
    bytes_ += bytes;
    if (!solid) {
        prepared_ = true;
        preparedSolid_ = false;
    }
    return &entries_.back();
}

bool SdlPictureCache::Draw(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, Color32 color) {
    if (!texture || !Worth(src, dst, color)) return false;
    const SDL_Rect edges = PixelEdges(dst);
    auto* entry = const_cast<Entry*>(Find(entries_, texture, src, dst, color));
    if (!entry) {
        if (!Find(seenBefore_, texture, src, dst, color)) {
            seenNow_.push_back(Entry{texture, src, edges.w, edges.h, color, nullptr, false, 0});
            return false;
        }
        preparedSolid_ = true;
        entry = Make(texture, src, edges.w, edges.h, color);
        if (entry && !preparedSolid_) SDL_UnionRect(&preparedArea_, &edges, &preparedArea_);
    }
    if (!entry) return false;
    entry->lastUse = frame_;
    const SDL_Rect at{edges.x, edges.y, entry->width, entry->height};
    SDL_RenderCopy(renderer_, entry->picture, nullptr, &at);
    return true;
}

void SdlPictureCache::NextFrame() {
    ++frame_;
    prepared_ = false;
    preparedArea_ = SDL_Rect{0, 0, 0, 0};
    seenBefore_.swap(seenNow_);
    seenNow_.clear();
    std::erase_if(entries_, [this](const Entry& e) {
        if (frame_ - e.lastUse <= kKeepFrames) return false;
        bytes_ -= static_cast<size_t>(e.width) * static_cast<size_t>(e.height) * 4;
        SDL_DestroyTexture(e.picture);
        return true;
    });
}

void SdlPictureCache::Clear() {
    for (Entry& e : entries_) SDL_DestroyTexture(e.picture);
    entries_.clear();
    bytes_ = 0;
}

}  // namespace engine
