/*
 * Keeps a run of quads as one premultiplied ARGB picture and lays it over a surface on the CPU.
 * Make draws the quads over black and over white, works out each pixel's coverage from the
 * difference and lets Encode pack the result into runs, which Compose walks. Holds compares a draw
 * list with the one stored beside the picture; an empty runs_ means that nothing is kept.
 */
#include "platform/sdl/SdlLayerCache.h"

#include <algorithm>

#include "platform/render/DrawDamage.h"
#include "platform/sdl/SurfaceBlend.h"

namespace engine {

bool SdlLayerCache::Holds(const DrawList& list, int fromQuad, Vector2Int size) const {
    return !runs_.empty() && size == size_ && DrawDamage::SameTail(list_, from_, list, fromQuad);
}

bool SdlLayerCache::DrawOn(SDL_Texture* target, Uint8 level, Vector2Int size, const std::function<void()>& draw,
                           Uint32* out) {
    SDL_SetRenderDrawColor(renderer_, level, level, level, 255);
    SDL_RenderClear(renderer_);
    draw();
    SDL_SetRenderTarget(renderer_, target);  // drawing may have switched targets and back
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out, size.x * 4) == 0;
}

// Clearing first means that a failure at any later step leaves nothing kept, so Holds answers
// false. `draw` runs twice and must produce the same quads both times.
bool SdlLayerCache::Make(const DrawList& list, int fromQuad, Vector2Int size, const std::function<void()>& draw) {
    Clear();
    size_ = size;
    if (size.x <= 0 || size.y <= 0) return false;
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    if (!target) return false;
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target);
    const size_t count = static_cast<size_t>(size.x) * static_cast<size_t>(size.y);
    std::vector<Uint32> onBlack(count), onWhite(count);
    const bool ok = DrawOn(target, 0, size, draw, onBlack.data()) && DrawOn(target, 255, size, draw, onWhite.data());
    // Restored before `ok` is tested, so a failed read-back also leaves the renderer on its former
    // target.
    SDL_SetRenderTarget(renderer_, before);
    SDL_DestroyTexture(target);
    if (!ok) return false;
    // Over black a pixel is its premultiplied colour; over white it gains what shows through.
    for (size_t i = 0; i < count; ++i) {
        const Uint32 b = onBlack[i], w = onWhite[i];
        int through = 0;
        for (int shift = 0; shift < 24; shift += 8)
            through += static_cast<int>((w >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        // The + 1 rounds the average of three channels to nearest. A half-black dim reads 0 and
        // 127: through is 381, the average 127, the coverage 128. An untouched pixel gives 765,
        // hence coverage 0.
        const Uint32 coverage = static_cast<Uint32>(std::clamp(255 - (through + 1) / 3, 0, 255));
        Uint32 pixel = coverage << 24;
        // A premultiplied channel may not exceed its coverage, or adding the background's share
        // could pass 255; read-back rounding can break that, hence the min.
        for (int shift = 0; shift < 24; shift += 8) pixel |= std::min((b >> shift) & 0xFF, coverage) << shift;
        onBlack[i] = pixel;
    }
    Encode(onBlack);
    list_ = list;
    from_ = fromQuad;
    return true;
}

// A row of 100 equal pixels, 3 differing ones and 20 equal ones becomes a plain run, a literal run
// of 3 and a plain run.
void SdlLayerCache::Encode(const std::vector<Uint32>& layer) {
    // Shorter plain runs go with the literal pixels around them.
    constexpr int kPlainRun = 16;
    const int width = size_.x;
    for (int y = 0; y < size_.y; ++y) {
        const Uint32* row = layer.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        int x = 0;
        while (x < width) {
            int same = 1;
            while (x + same < width && row[x + same] == row[x]) ++same;
            if (same >= kPlainRun) {
                runs_.push_back(Run{row[x], same, -1});
                x += same;
                continue;
            }
            // A literal run grows only while it is the last run and on the same row; x == 0 forces
            // a new one, because Compose changes rows only at a run's end.
            if (runs_.empty() || runs_.back().literal < 0 || x == 0) {
                runs_.push_back(Run{0, 0, static_cast<int>(literal_.size())});
            }
            literal_.insert(literal_.end(), row + x, row + x + same);
            runs_.back().length += same;
            x += same;
        }
    }
}

void SdlLayerCache::Compose(SDL_Surface* surface) const {
    if (runs_.empty() || surface->w != size_.x || surface->h != size_.y) return;
    int x = 0, y = 0;
    auto* row = static_cast<Uint32*>(surface->pixels);
    for (const Run& run : runs_) {
        Uint32* at = row + x;
        if (run.literal >= 0) {
            // Full coverage hides what lies beneath, so such plain runs overwrite it, and wholly
            // transparent ones (value 0) are skipped.
            SurfaceBlend::OverRow(at, literal_.data() + run.literal, run.length);
        } else if (run.value >> 24 == 255) {
            std::fill_n(at, run.length, run.value);
        } else if (run.value != 0) {
            SurfaceBlend::OverRow(at, run.value, run.length);
        }
        x += run.length;
        if (x >= size_.x) {  // runs end at each row's end
            x = 0;
            ++y;
            // The pitch counts bytes and may include padding, so the next row is found from the
            // byte address, not from the width.
            row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        }
    }
}

void SdlLayerCache::Clear() {
    runs_.clear();
    runs_.shrink_to_fit();
    literal_.clear();
    literal_.shrink_to_fit();
    list_.Clear();
}

}  // namespace engine
