#pragma once
// The desktop host: an SDL2 window titled "江湖" (high-DPI aware, windowed or full screen, changeable
// at run time), a renderer that draws the engine's draw list with SDL_RenderGeometry, FreeType
// text, SDL2_image textures, SDL2_mixer sound, and the window's events turned into input, pause
// and quit notifications. The only code besides the SDL tests that includes SDL.
#include <SDL.h>

#include <atomic>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Host.h"
#include "platform/render/DrawList.h"
#include "platform/render/FramePacer.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/SdlFont.h"
#include "platform/sdl/SdlInput.h"
#include "platform/text/FixedFontMetrics.h"

namespace engine {

struct SceneInfo;
struct DrawCommand;
class SdlAudio;
class SdlLayerCache;
class SdlPictureCache;
class SdlTextureLoader;

struct SdlHostOptions {
    int width = 1280;
    int height = 720;
    WindowMode mode = WindowMode::Windowed;
    // Wait for the display's refresh; without it (or when the renderer cannot) frames are capped at 60 a
    // second.
    bool vsync = true;
    // Auto chooses by the machine (see RendererChoice); the others force one (benchmarks,
    // reference pictures). JIANGHU_RENDERER in the environment overrides all three.
    RendererKind renderer = RendererKind::Auto;
    // Point the data folder at SDL's per-user folder and log to jianghu.log there (tests keep their own).
    bool persistentData = true;
    // Shrink a window larger than the display to fit it (tests on the offscreen display, which
    // is 1024 × 768, keep the sizes they ask for).
    bool fitToDisplay = true;
    std::string fontPath = SdlFont::kDefaultPath;
};

class SdlHost : public Host {
public:
    explicit SdlHost(const SdlHostOptions& options = {});
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // False when there is no window or renderer (the error is logged): the game cannot run.
    bool ok() const { return renderer_ != nullptr; }

    Vector2Int ScreenSize() const override;
    // A window larger than the display's usable area is made smaller, keeping its shape, so that
    // all of it shows; the picture scales with it.
    void SetResolution(int width, int height, WindowMode mode) override;
    WindowMode windowMode() const override { return mode_; }
    std::vector<Vector2Int> resolutions() const override;
    Vector2Int displaySize() const override;
    void Quit() override { quit_ = true; }
    const FontMetrics& fontMetrics() const override;
    GlyphSource* glyphSource() override;
    TextureLoader* textureLoader() override;
    AudioBackend& audio() override;
    // Draws the frame's draw list and presents it, unless no pixel of the window's picture would
    // change (an idle title or a fully shown line then costs no drawing); idle motion alone is
    // drawn at its own low rate (FramePacer).
    void EndFrame(Engine& engine) override;

    // Reopens the font from another file (a setting); false when it cannot be read.
    bool SetFontPath(const std::string& path);
    // Handles the events waiting: input for the engine, pause on minimise or background, quit on
    // close. False once the game should end.
    bool PumpEvents(Engine& engine);
    // Runs frames on the real clock until quit, then tells the engine (OnApplicationQuit).
    void Run(Engine& engine);
    // The same frames for a while of real time, without the quit at the end (measurements).
    void RunFor(Engine& engine, double seconds);
    // Ends the run at the next frame, as closing the window does; safe to call from a signal
    // handler (a terminate signal should still let the game write its files).
    static void QuitFromSignal();

    // The last frame drawn, drawn whole again and read back from the renderer (RGBA bytes); the
    // caller frees it. Null before the first frame. Valid while the engine that drew it lives.
    SDL_Surface* CaptureFrame();
    // What the window shows, as it was drawn there (RGBA bytes; the caller frees it): the
    // software path's window pixels, null on the accelerated path.
    SDL_Surface* WindowPixels();
    // The same written as a PNG file.
    bool SaveScreenshot(const std::string& path);

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    bool vsync() const { return vsync_; }
    // Frames drawn and presented, and frames whose drawing was skipped (unchanged, or idle motion
    // between its own frames).
    long framesDrawn() const { return framesDrawn_; }
    long framesSkipped() const { return framesSkipped_; }
    // Pixels drawn over all frames (a partial frame counts only the part drawn again).
    long long pixelsDrawn() const { return pixelsDrawn_; }
    // Frames drawn as idle motion under the kept layer of what stays put above it.
    long layerFrames() const { return layerFrames_; }
    bool softwareRenderer() const { return software_; }

private:
    void CreateRenderer(const SdlHostOptions& options);
    // The largest size of that shape that fits the display's usable area (the size itself if it fits).
    Vector2Int FitToDisplay(int width, int height) const;
    // The window's frame: its left and top edges as x and y, both sides' sums as w and h; the
    // window manager's when it has told it, else a guess. True when told.
    bool Frame(SDL_Rect& frame) const;
    // Places a window of that inside size with its frame in the middle of the display's usable area.
    void Centre(Vector2Int size);
    // A windowed size fitted by a guessed frame is fitted again, once, when the real frame is
    // known (or the wait runs out): the window then fills what it may of the display.
    void RefitWhenTheFrameIsKnown();
    void UseDataFolder();
    // Draws the list's indices from `beginIndex` to `endIndex` within `area` (pixels: the whole
    // screen or the part that changed); the screen is cleared first when drawing from the start.
    void Render(const DrawList& list, const SDL_Rect& area, int beginIndex = 0, int endIndex = INT_MAX);
    // A frame on the software path: only the pixels that changed, or the idle motion under the
    // kept layer; false when nothing on screen changes.
    bool DrawChanges(FrameChange change, float now);
    bool DrawOverLayer(float now);
    // A part of a stretched picture drawn as it is samples it a little off from drawing it
    // whole: `area` grows to take in every such picture it cuts.
    void GrowOverStretches(const DrawList& list, SDL_Rect& area);
    bool DrawWhole(const DrawList& frame, bool withAmbient, float now);
    // Notes `frame` as the picture on screen.
    void Shown(const DrawList& frame, bool withAmbient, float now, long long pixels);
    // The software renderer's way through a run of indices: axis-aligned single-colour quads are
    // blitted (several times faster there than its triangle rasteriser), runs of other
    // triangles go to SDL_RenderGeometry; stretched pictures and large tinted ones go through
    // the picture cache.
    void RenderBlits(const DrawList& list, int beginIndex, int endIndex, SDL_Texture* texture);
    // Where a textured quad is blitted: its rect's pixels, or a glyph's own size at its corner.
    SDL_Rect BlitRect(const SDL_Rect& src, const SDL_FRect& dst) const;
    // A picture at `at` is cut by the clip of its own command (a scrolled list's mask): it is
    // stretched as it is, never through a copy, so that a frame drawn whole and one drawn in
    // parts cut it alike.
    bool CutByOwnClip(const SDL_Rect& at) const;
    // An untextured rect, within the clip of the command being drawn.
    void FillRect(const SDL_FRect& rect, Color32 color);
    // Each quad before `endIndex` that blits a rect of a texture (those under a clip only with
    // `withClip`).
    struct Picture {
        const DrawCommand& cmd;
        int index;  // of the quad's first index
        SDL_Texture* texture;
        SDL_FRect dst{};
        SDL_Rect src{};
        Color32 color;
    };
    template <class Visit>
    void ForEachPicture(const DrawList& list, int endIndex, bool withClip, Visit visit) const;
    // The first index worth drawing before `endIndex`: that of the last opaque picture covering
    // the whole window.
    int FirstVisibleIndex(const DrawList& list, int endIndex) const;
    static bool SourceRect(SDL_Texture* texture, const float uv[4], SDL_Rect& src);
    // One SDL_RenderGeometry call for a run of indices.
    void RenderTriangles(const DrawList& list, int firstIndex, int indexCount, SDL_Texture* texture);
    void SetPaused(Engine& engine, bool paused);
    // Maps the window, made hidden, before the first frame's events.
    void ShowWindow();
    // One frame on the real clock, held to 60 a second.
    void PacedFrame(Engine& engine);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlTextureLoader> textures_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<SdlPictureCache> pictures_;  // software renderer only
    std::unique_ptr<SdlLayerCache> layers_;      // software renderer only
    SDL_Rect clip_{};                            // of the command being drawn
    bool glyphs_ = false;                        // the command draws from a glyph page
    std::optional<RectInt> ownClip_;             // the command's own clip
    SdlFont font_;
    FixedFontMetrics fallbackMetrics_;  // when the font is missing: labels draw plain boxes
    SdlInput input_;
    WindowMode mode_ = WindowMode::Windowed;
    Vector2Int asked_;  // the windowed size last asked for, before fitting to the display
    Vector2Int fitted_;  // the size the window was given for asked_
    int frameWait_ = 0;  // frames left to wait for the window manager to tell the frame
    bool windowShown_ = false;
    bool vsync_ = false;
    bool fitToDisplay_ = true;
    bool software_ = false;
    std::vector<int> scratchIndices_;
    std::vector<DrawVertex> scratchVertices_;  // a run's vertices at whole pixels (software path)
    // Set from a signal handler; the event pump turns it into a quit.
    static inline std::atomic<bool> signalQuit_{false};
    bool quit_ = false;
    bool paused_ = false;
    const DrawList* lastList_ = nullptr;
    // What the window shows now, and whether it must be drawn again anyway (exposed, resized).
    std::unique_ptr<DrawList> shown_;
    DrawList composed_;  // this frame with idle motion kept where it was shown
    bool mustRedraw_ = true;
    const SceneInfo* shownScene_ = nullptr;
    long framesDrawn_ = 0;
    long framesSkipped_ = 0;
    long long pixelsDrawn_ = 0;
    long layerFrames_ = 0;
    int ambientRun_ = 0;  // frames drawn in a row for idle motion alone
    FramePacer pacer_;
    Uint64 lastFrameStart_ = 0;
};

}  // namespace engine
