// Blending straight into window pixels: the two-channels-at-once arithmetic against plain
// rounding, and a fill that stays inside its clip.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/sdl/SurfaceBlend.h"

using namespace engine;

TEST(SurfaceBlend, OverRoundsLikeThePlainFormulaInEveryChannel) {
    int worst = 0;
    for (int a = 0; a <= 255; ++a) {
        // Steps of 3 still reach both ends, since 255 = 3 × 85.
        for (int below = 0; below <= 255; below += 3) {
            const Color32 colour{200, 100, 30, static_cast<uint8_t>(a)};
            const Uint32 top = SurfaceBlend::Premultiply(colour);
            // Copies `below` into all four bytes, alpha included: 3 becomes 0x03030303.
            const Uint32 under = static_cast<Uint32>(below) * 0x01010101u;
            const Uint32 out = SurfaceBlend::Over(top, under);
            const int channel[3] = {200, 100, 30};
            for (int k = 0; k < 3; ++k) {
                // With a = 128 over 255, the 200 channel gives 100.39 + 127 = 227.39, so 226 to
                // 228 pass.
                const double exact = channel[k] * a / 255.0 + below * (255 - a) / 255.0;
                const int got = static_cast<int>((out >> (16 - 8 * k)) & 0xFF);
                worst = std::max(worst, std::abs(got - static_cast<int>(std::lround(exact))));
            }
            // Alpha gets no tolerance, unlike the colours: it must equal the rounded value.
            EXPECT_EQ(out >> 24, static_cast<Uint32>(std::lround(a + below * (255 - a) / 255.0)));
        }
    }
    EXPECT_LE(worst, 1) << "a level of rounding at most";
    EXPECT_EQ(SurfaceBlend::Over(0, 0x00123456u), 0x00123456u) << "nothing over a pixel keeps it";
}

TEST(SurfaceBlend, AFillStaysInsideItsClipAndTheSurface) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(SurfaceBlend::Supports(surface));
    SDL_FillRect(surface, nullptr, 0x00FFFFFFu);
    // Columns -4 to 5 meet the clip from 2, and rows -4 to 5 meet its 0 to 2, leaving 4 × 3 black
    // pixels.
    SurfaceBlend::Fill(surface, SDL_Rect{-4, -4, 10, 10}, SDL_Rect{2, 0, 100, 3}, Color32{0, 0, 0, 255});
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The pitch is in bytes, hence the division by 4; the mask drops the top byte, which
            // this format leaves unused.
            const Uint32 p = static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFFu;
            const bool filled = x >= 2 && x < 6 && y < 3;
            EXPECT_EQ(p, filled ? 0u : 0xFFFFFFu) << x << "," << y;
        }
    }
    SDL_FreeSurface(surface);
}
