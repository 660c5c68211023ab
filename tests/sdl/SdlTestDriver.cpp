#include "tests/sdl/SdlTestDriver.h"

#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/app/Random.h"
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
    // The same looks (rolling dice faces, shakes) every run, so that a picture that fails fails
    // again; a test may sweep other seeds.
    CosmeticRandom::InitState(kLooksSeed);
}

SdlTestDriver::~SdlTestDriver() {
    // The engine was built on a reference to the host, so it must go first.
    engine_.reset();
    host_.reset();
    std::error_code ignored;
    // With the error code, a failed removal is not thrown out of the destructor.
    std::filesystem::remove_all(dataFolder_, ignored);
}

void SdlTestDriver::Run(std::function<void()> build) {
    engine_->RegisterScene(0, "TestScene", std::move(build));
    engine_->Boot(0);
}

void SdlTestDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        host_->PumpEvents(*engine_);
        // Time advances by a fixed step whatever the real clock says: three frames are always 0.05
        // s.
        engine_->Frame(1.0f / 60.0f);
    }
}

SDL_Point SdlTestDriver::ToWindow(Vector2 pixels) const {
    int winW = 0, winH = 0;
    SDL_GetWindowSize(host_->window(), &winW, &winH);
    Vector2Int draw = host_->ScreenSize();
    float sx = static_cast<float>(winW) / static_cast<float>(draw.x);
    float sy = static_cast<float>(winH) / static_cast<float>(draw.y);
    // Engine pixels are the game's view, which lies within the window (bars beside it).
    const Vector2 screen = engine_->ViewToScreen(pixels);
    return {static_cast<int>(screen.x * sx), static_cast<int>((static_cast<float>(draw.y) - screen.y) * sy)};
}

void SdlTestDriver::PushMotion(SDL_Point p) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(host_->window());
    e.motion.x = p.x;
    e.motion.y = p.y;
    SDL_PushEvent(&e);
}

void SdlTestDriver::PushButton(Uint32 type, SDL_Point p) {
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

void SdlTestDriver::PushFinger(Uint32 type, SDL_Point p) {
    int winW = 0, winH = 0;
    SDL_GetWindowSize(host_->window(), &winW, &winH);
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 1;
    e.tfinger.x = (static_cast<float>(p.x) + 0.5f) / static_cast<float>(winW);
    e.tfinger.y = (static_cast<float>(p.y) + 0.5f) / static_cast<float>(winH);
    SDL_PushEvent(&e);
}

void SdlTestDriver::MoveMouse(Vector2 pixels) { PushMotion(ToWindow(pixels)); }
void SdlTestDriver::PressMouse(Vector2 pixels) { PushButton(SDL_MOUSEBUTTONDOWN, ToWindow(pixels)); }
void SdlTestDriver::ReleaseMouse(Vector2 pixels) { PushButton(SDL_MOUSEBUTTONUP, ToWindow(pixels)); }

void SdlTestDriver::Click(Vector2 pixels) { ClickWindow(ToWindow(pixels)); }

void SdlTestDriver::ClickWindow(SDL_Point at) {
    PushMotion(at);
    Step();
    PushButton(SDL_MOUSEBUTTONDOWN, at);
    Step();
    PushButton(SDL_MOUSEBUTTONUP, at);
    Step(3);
}

void SdlTestDriver::TapWindow(SDL_Point at) {
    PushFinger(SDL_FINGERDOWN, at);
    Step();
    PushFinger(SDL_FINGERUP, at);
    Step(3);
}

SdlTestDriver::Frame SdlTestDriver::Capture() { return Frame(host_->CaptureFrame()); }

namespace {
// Pixels differing by more than a few levels in a channel; rows alike byte for byte are skipped.
int Differing(const SDL_Surface& a, const SDL_Surface& b) {
    int differing = 0;
    for (int y = 0; y < a.h; ++y) {
        // Rows advance by pitch, which may exceed the four bytes per pixel that are compared. Both
        // surfaces must have the same size, which the caller checks.
        const auto* rowA = static_cast<const Uint8*>(a.pixels) + y * a.pitch;
        const auto* rowB = static_cast<const Uint8*>(b.pixels) + y * b.pitch;
        if (std::memcmp(rowA, rowB, static_cast<size_t>(a.w) * 4) == 0) continue;
        for (int x = 0; x < a.w * 4; x += 4) {
            for (int k = 0; k < 3; ++k) {
                // A difference of 3 passes and 4 counts; the break counts a pixel once, and the
                // fourth byte is ignored.
                if (std::abs(rowA[x + k] - rowB[x + k]) > 3) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return differing;
}
}  // namespace

int SdlTestDriver::WindowAgainstWholeFrame(Frame* whole) {
    Frame shown(host_->WindowPixels());
    Frame redrawn = Capture();
    // -1 means no comparison was possible: a picture is missing or the sizes differ.
    const int differing = !shown || !redrawn || shown->w != redrawn->w || shown->h != redrawn->h
                              ? -1
                              : Differing(*shown, *redrawn);
    // Moved only after the comparison, which still needs it.
    if (whole) *whole = std::move(redrawn);
    return differing;
}

std::string SdlTestDriver::Shot(const std::string& name) {
    // Every picture taken is also a check of the software path's partial frames; when it fails,
    // what the window showed is saved beside the whole redraw (<name>_window.png).
    Frame shown(host_->WindowPixels());
    Frame whole;
    const int differing = WindowAgainstWholeFrame(&whole);
    EXPECT_LE(differing, 0) << name << ": pixels where the window differs from a whole redraw";
    std::filesystem::create_directories(JIANGHU_SHOTS);
    std::string path = std::string(JIANGHU_SHOTS) + "/" + name + ".png";
    if (differing > 0 && shown)
        IMG_SavePNG(shown.get(), (std::string(JIANGHU_SHOTS) + "/" + name + "_window.png").c_str());
    return whole && IMG_SavePNG(whole.get(), path.c_str()) == 0 ? path : std::string();
}

// The caller keeps x and yDown inside the frame, as neither is checked.
Color32 SdlTestDriver::Pixel(const SDL_Surface& frame, int x, int yDown) {
    const auto* row = static_cast<const Uint8*>(frame.pixels) + yDown * frame.pitch;
    const Uint8* p = row + x * 4;  // RGBA32: bytes R, G, B, A
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine

// The display and audio drivers that SDL loads keep allocations of their own until exit, which
// the leak checker of a sanitizer build would report as ours; the rest of the checks stay on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
