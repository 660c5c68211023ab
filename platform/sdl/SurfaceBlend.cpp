/*
 * Lays premultiplied colours over rows of 32-bit pixels in memory. Fill cuts its rectangle down to
 * the clip and the surface, then gives each row to OverRow.
 */
#include "platform/sdl/SurfaceBlend.h"

namespace engine {

bool SurfaceBlend::Supports(const SDL_Surface* surface) {
    if (!surface || !surface->pixels) return false;
    const Uint32 f = surface->format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888;
}

Uint32 SurfaceBlend::Premultiply(Color32 color) {
    // Adding 127 rounds to nearest: 255 at alpha 128 gives 32767 / 255 = 128. No channel exceeds
    // alpha, so the sum in Over cannot carry into the next channel.
    auto times = [a = static_cast<Uint32>(color.a)](Uint32 c) { return (c * a + 127) / 255; };
    return static_cast<Uint32>(color.a) << 24 | times(color.r) << 16 | times(color.g) << 8 | times(color.b);
}

void SurfaceBlend::Fill(SDL_Surface* surface, const SDL_Rect& rect, const SDL_Rect& clip, Color32 color) {
    const SDL_Rect all{0, 0, surface->w, surface->h};
    SDL_Rect within, area;
    if (!SDL_IntersectRect(&clip, &all, &within) || !SDL_IntersectRect(&rect, &within, &area)) return;
    const Uint32 top = Premultiply(color);
    for (int y = area.y; y < area.y + area.h; ++y) {
        // The pitch counts bytes and may include padding.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        OverRow(row + area.x, top, area.w);
    }
}

void SurfaceBlend::OverRow(Uint32* __restrict row, const Uint32* __restrict top, int count) {
    for (int x = 0; x < count; ++x) row[x] = Over(top[x], row[x]);
}

void SurfaceBlend::OverRow(Uint32* __restrict row, Uint32 top, int count) {
    for (int x = 0; x < count; ++x) row[x] = Over(top, row[x]);
}

}  // namespace engine
