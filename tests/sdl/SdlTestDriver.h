#pragma once
// Runs a scene on the real desktop host (offscreen video, dummy audio) for tests: steps frames,
// injects pointer input as SDL events, reads back the rendered frame and saves it under
// JIANGHU_SHOTS. A temporary data folder and a captured log for each driver.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/app/LogCapture.h"
#include "platform/core/Engine.h"
#include "platform/math/Color32.h"
#include "platform/sdl/SdlHost.h"

namespace engine {

class SdlTestDriver {
public:
    // The cosmetic stream's seed each driver starts with.
    static constexpr uint32_t kLooksSeed = 1;

    // The offscreen display is 1024 × 768: windows keep the size asked for unless `fitToDisplay`.
    explicit SdlTestDriver(int width = 1280, int height = 720, RendererKind renderer = RendererKind::Auto,
                           bool fitToDisplay = false);
    ~SdlTestDriver();

    SdlHost& host() { return *host_; }
    Engine& engine() { return *engine_; }
    LogCapture& logs() { return logs_; }

    // Registers `build` as scene 0 and loads it.
    void Run(std::function<void()> build);
    // Handles the pending events, then runs a 60 fps frame, `frames` times.
    void Step(int frames = 1);
    // Pointer events at a point in engine pixels (the game's view: origin at its bottom-left, y
    // up), as SDL would send them.
    void MoveMouse(Vector2 pixels);
    void PressMouse(Vector2 pixels);
    void ReleaseMouse(Vector2 pixels);
    // Move, press and release at a point, a frame each, then three frames for the click to land.
    void Click(Vector2 pixels);
    // The same at a point of the window itself (SDL's window coordinates, y down), wherever the
    // game's picture lies in it; and a finger's tap there, down and up a frame apart.
    void ClickWindow(SDL_Point at);
    void TapWindow(SDL_Point at);
    // A mouse motion to a point of the window, handled at the next step.
    void PushMotion(SDL_Point at);

    // The frame last drawn, read back (RGBA).
    struct SurfaceDeleter {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    using Frame = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
    Frame Capture();
    // Pixels where what the window shows differs by more than a few levels from a whole redraw
    // of the same frame (the kept layer and the fills round a level or two apart from SDL); -1
    // on the accelerated path, which always draws whole frames. `whole`, when given, receives the
    // redrawn frame.
    int WindowAgainstWholeFrame(Frame* whole = nullptr);
    // Saves the frame as JIANGHU_SHOTS/<name>.png and returns the path ("" on failure); on the
    // software path it also expects the window to show what a whole redraw shows.
    std::string Shot(const std::string& name);
    // The pixel at (x, y) with y measured down from the top, as in the picture.
    static Color32 Pixel(const SDL_Surface& frame, int x, int yDown);

private:
    SDL_Point ToWindow(Vector2 pixels) const;
    void PushButton(Uint32 type, SDL_Point at);
    void PushFinger(Uint32 type, SDL_Point at);

    LogCapture logs_{false};
    std::string dataFolder_;
    std::unique_ptr<SdlHost> host_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine
