#include "tests/sdl/SdlTestDriver.h"

#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/io/Files.h"

namespace engine {

SdlTestDriver::SdlTestDriver(int width, int height, RendererKind renderer, bool fitToDisplay) {
    // No window on the desk and no sound from the speakers, also when run by hand.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto folder = std::filesystem::temp_directory_path() / ("jianghu-sdl-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    dataFolder_ = folder.string();
    Files::SetDataFolder(dataFolder_);
    SdlHostOptions options;
    options.width = width;
    options.height = height;
    options.persistentData = false;
    options.vsync = false;
    options.fitToDisplay = fitToDisplay;
    options.renderer = renderer;
    host_ = std::make_unique<SdlHost>(options);
    engine_ = std::make_unique<Engine>(*host_);
}

SdlTestDriver::~SdlTestDriver() {
    engine_.reset();
    host_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder_, ignored);
}

void SdlTestDriver::Run(std::function<void()> build) {
    engine_->RegisterScene(0, "TestScene", std::move(build));
    engine_->Boot(0);
}

void SdlTestDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        host_->PumpEvents(*engine_);
        engine_->Frame(1.0f / 60.0f);
    }
}

SDL_Point SdlTestDriver::ToWindow(Vector2 pixels) const {
    int winW = 0, winH = 0;
    SDL_GetWindowSize(host_->window(), &winW, &winH);
    Vector2Int draw = host_->ScreenSize();
    float sx = static_cast<float>(winW) / static_cast<float>(draw.x);
    float sy = static_cast<float>(winH) / static_cast<float>(draw.y);
    return {static_cast<int>(pixels.x * sx), static_cast<int>((static_cast<float>(draw.y) - pixels.y) * sy)};
}

void SdlTestDriver::MoveMouse(Vector2 pixels) {
    SDL_Point p = ToWindow(pixels);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(host_->window());
    e.motion.x = p.x;
    e.motion.y = p.y;
    SDL_PushEvent(&e);
}

void SdlTestDriver::PushButton(Uint32 type, Vector2 pixels) {
    SDL_Point p = ToWindow(pixels);
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(host_->window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = p.x;
    e.button.y = p.y;
    SDL_PushEvent(&e);
}

void SdlTestDriver::PressMouse(Vector2 pixels) { PushButton(SDL_MOUSEBUTTONDOWN, pixels); }
void SdlTestDriver::ReleaseMouse(Vector2 pixels) { PushButton(SDL_MOUSEBUTTONUP, pixels); }

void SdlTestDriver::Click(Vector2 pixels) {
    MoveMouse(pixels);
    Step();
    PressMouse(pixels);
    Step();
    ReleaseMouse(pixels);
    Step(3);
}

SdlTestDriver::Frame SdlTestDriver::Capture() { return Frame(host_->CaptureFrame()); }

int SdlTestDriver::WindowAgainstWholeFrame() {
    Frame shown(host_->WindowPixels());
    if (!shown) return -1;
    Frame whole = Capture();
    if (!whole || shown->w != whole->w || shown->h != whole->h) return -1;
    int differing = 0;
    for (int y = 0; y < shown->h; ++y) {
        for (int x = 0; x < shown->w; ++x) {
            const Color32 a = Pixel(*shown, x, y), b = Pixel(*whole, x, y);
            if (std::abs(a.r - b.r) > 3 || std::abs(a.g - b.g) > 3 || std::abs(a.b - b.b) > 3) ++differing;
        }
    }
    return differing;
}

std::string SdlTestDriver::Shot(const std::string& name) {
    // Every picture taken is also a check of the software path's partial frames.
    EXPECT_LE(WindowAgainstWholeFrame(), 0) << name << ": pixels where the window differs from a whole redraw";
    std::filesystem::create_directories(JIANGHU_SHOTS);
    std::string path = std::string(JIANGHU_SHOTS) + "/" + name + ".png";
    return host_->SaveScreenshot(path) ? path : std::string();
}

Color32 SdlTestDriver::Pixel(const SDL_Surface& frame, int x, int yDown) {
    const auto* row = static_cast<const Uint8*>(frame.pixels) + yDown * frame.pitch;
    const Uint8* p = row + x * 4;  // RGBA32: bytes R, G, B, A
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine

// The display and audio drivers that SDL loads keep allocations of their own until exit, which
// the leak checker of a sanitizer build would report as ours; the rest of the checks stay on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
