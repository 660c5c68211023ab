// Decoding the pictures on the way from launch to the prologue's first line (the title's
// background, the frames, the opening page's background and the first scene's), through the
// desktop host's texture loader into textures of a software renderer (offscreen video).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <SDL.h>

#include "platform/sdl/SdlTextureLoader.h"

namespace {

using namespace engine;

const char* kStartPath[] = {"background/title.png", "ui/button.png",       "ui/panel.png",
                            "ui/white.png",         "background/rain.png", "background/village_night.png"};

void BM_DecodeStartPathPictures(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no offscreen video");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        state.SkipWithError("no software renderer");
    } else {
        for (auto _ : state) {
            SdlTextureLoader loader(renderer);  // a fresh cache: every picture decoded again
            for (const char* path : kStartPath) benchmark::DoNotOptimize(loader.Load(path));
        }
        SDL_DestroyRenderer(renderer);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
}
BENCHMARK(BM_DecodeStartPathPictures)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
