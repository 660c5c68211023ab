#include "platform/sdl/SdlHost.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/app/Log.h"
#include "platform/core/Engine.h"
#include "platform/io/Files.h"
#include "platform/io/Resources.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlTextureLoader.h"

namespace engine {

namespace {

// The draw list's vertices go to SDL as they are: positions and uvs as float pairs, colours as bytes.
static_assert(sizeof(Color32) == sizeof(SDL_Color), "Color32 must match SDL_Color");

Uint32 FullScreenFlags(WindowMode mode) {
    switch (mode) {
        case WindowMode::FullScreenWindow:
            return SDL_WINDOW_FULLSCREEN_DESKTOP;
        case WindowMode::ExclusiveFullScreen:
            return SDL_WINDOW_FULLSCREEN;
        case WindowMode::Windowed:
            break;
    }
    return 0;
}

}  // namespace

SdlHost::SdlHost(const SdlHostOptions& options) : mode_(options.mode) {
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error("[Host] SDL could not start: {0}", SDL_GetError());
        return;
    }
    if (options.persistentData) UseDataFolder();
    IMG_Init(IMG_INIT_PNG);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | FullScreenFlags(options.mode);
    window_ = SDL_CreateWindow("江湖", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        Log::Error("[Host] cannot open a window: {0}", SDL_GetError());
        return;
    }
    CreateRenderer(options);
    if (!renderer_) return;
    textures_ = std::make_unique<SdlTextureLoader>(renderer_);
    font_.SetTextureTarget(renderer_, textures_.get());
    font_.Open(options.fontPath);
    audio_ = std::make_unique<SdlAudio>();
}

SdlHost::~SdlHost() {
    Resources::ClearCache();  // sprites and clips that point at this host's textures and chunks
    audio_.reset();
    font_.SetTextureTarget(nullptr, nullptr);
    textures_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    IMG_Quit();
    SDL_Quit();
}

void SdlHost::UseDataFolder() {
    char* pref = SDL_GetPrefPath("jianghu", "jianghu");
    if (!pref) {
        Log::Warning(
            "[Host] no per-user data folder ({0}): saves, settings and achievements are not kept "
            "this time",
            SDL_GetError());
        return;
    }
    std::string folder(pref);
    SDL_free(pref);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    Files::SetDataFolder(folder);
    Log::StartNewFile(folder + "/jianghu.log", 4);  // this run's, and the last four runs' beside it
}

void SdlHost::CreateRenderer(const SdlHostOptions& options) {
    Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.softwareRenderer)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!renderer_) {
        // Straight into the window's pixels, not through a GL texture of them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsync);
    }
    if (!renderer_) {
        Log::Error("[Host] cannot create a renderer: {0}", SDL_GetError());
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        Log::Info("[Host] renderer {0}{1}", info.name, vsync_ ? ", vsync" : ", 60 fps cap");
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Vector2Int SdlHost::ScreenSize() const {
    Vector2Int size;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &size.x, &size.y);
    return size;
}

void SdlHost::SetResolution(int width, int height, WindowMode mode) {
    if (!window_) return;
    if (mode == WindowMode::ExclusiveFullScreen) {
        SDL_DisplayMode want{0, width, height, 0, nullptr};
        SDL_DisplayMode closest;
        int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        if (SDL_GetClosestDisplayMode(display, &want, &closest)) SDL_SetWindowDisplayMode(window_, &closest);
    }
    if (SDL_SetWindowFullscreen(window_, FullScreenFlags(mode)) != 0) {
        Log::Warning("[Host] cannot change the window mode: {0}", SDL_GetError());
        return;
    }
    if (mode == WindowMode::Windowed) {
        SDL_SetWindowSize(window_, width, height);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    mode_ = mode;
    mustRedraw_ = true;
}

std::vector<Vector2Int> SdlHost::resolutions() const {
    std::vector<Vector2Int> out;
    int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) == 0) out.push_back({m.w, m.h});
    }
    auto smaller = [](Vector2Int a, Vector2Int b) {
        return a.x * a.y != b.x * b.y ? a.x * a.y < b.x * b.y : a.x < b.x;
    };
    std::sort(out.begin(), out.end(), smaller);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    if (out.empty()) out.push_back(ScreenSize());
    return out;
}

const FontMetrics& SdlHost::fontMetrics() const {
    if (font_.isOpen()) return font_;
    return fallbackMetrics_;
}

GlyphSource* SdlHost::glyphSource() { return font_.isOpen() ? &font_ : nullptr; }

TextureLoader* SdlHost::textureLoader() { return textures_.get(); }

AudioBackend& SdlHost::audio() {
    if (!audio_) audio_ = std::make_unique<SdlAudio>();  // silent without a device
    return *audio_;
}

bool SdlHost::SetFontPath(const std::string& path) { return font_.Open(path); }

void SdlHost::Render(const DrawList& list) {
    SDL_SetRenderDrawColor(renderer_, list.clearColor.r, list.clearColor.g, list.clearColor.b,
                           list.clearColor.a);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    if (list.vertices.empty()) return;
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.indexCount <= 0) continue;
        if (cmd.clip) {
            if (cmd.clipRect.width <= 0 || cmd.clipRect.height <= 0) continue;  // clipped away entirely
            SDL_Rect clip{cmd.clipRect.x, cmd.clipRect.y, cmd.clipRect.width, cmd.clipRect.height};
            SDL_RenderSetClipRect(renderer_, &clip);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        SDL_Texture* texture = textures_->Find(cmd.texture);
        if (software_) {
            RenderBlits(list, cmd, texture);
        } else {
            RenderTriangles(list, cmd.firstIndex, cmd.indexCount, texture);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

namespace {

// The rect a quad's two triangles cover, when they do: four corners on two x and two y values,
// split along a diagonal, one colour, and texture coordinates that grow with x and y (no
// flip or rotation), so that a blit draws exactly what the triangles would.
bool QuadAsRect(const DrawVertex* v, const int* idx, SDL_FRect& dst, float uv[4], Color32& color) {
    const int a = idx[0], b = idx[1], c = idx[2];
    // Two triangles sharing two corners: (a b c) and (a c d) in any rotation.
    int shared = 0, d = -1;
    for (int k = 3; k < 6; ++k) {
        if (idx[k] == a || idx[k] == b || idx[k] == c) {
            ++shared;
        } else {
            d = idx[k];
        }
    }
    if (shared != 2 || d < 0) return false;
    const int corners[4] = {a, b, c, d};
    float x0 = v[a].position.x, x1 = x0, y0 = v[a].position.y, y1 = y0;
    for (int k : corners) {
        x0 = std::min(x0, v[k].position.x), x1 = std::max(x1, v[k].position.x);
        y0 = std::min(y0, v[k].position.y), y1 = std::max(y1, v[k].position.y);
    }
    if (x1 <= x0 || y1 <= y0) return false;
    color = v[a].color;
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    int seen = 0;
    for (int k : corners) {
        const DrawVertex& p = v[k];
        bool left = p.position.x == x0, top = p.position.y == y0;
        if ((!left && p.position.x != x1) || (!top && p.position.y != y1) || !(p.color == color))
            return false;
        seen |= 1 << (left * 2 + top);
        (left ? u0 : u1) = p.uv.x;
        (top ? v0 : v1) = p.uv.y;
    }
    if (seen != 15) return false;  // every corner once: the shared pair is a diagonal
    for (int k : corners) {        // each coordinate follows its axis only
        const DrawVertex& p = v[k];
        if (p.uv.x != (p.position.x == x0 ? u0 : u1) || p.uv.y != (p.position.y == y0 ? v0 : v1))
            return false;
    }
    if (u1 < u0 || v1 < v0) return false;
    dst = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
    uv[0] = u0, uv[1] = v0, uv[2] = u1, uv[3] = v1;
    return true;
}

}  // namespace

void SdlHost::RenderBlits(const DrawList& list, const DrawCommand& cmd, SDL_Texture* texture) {
    int texW = 1, texH = 1;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    const DrawVertex* v = list.vertices.data();
    const int end = cmd.firstIndex + cmd.indexCount;
    int runStart = cmd.firstIndex;  // triangles not yet drawn
    int i = cmd.firstIndex;
    for (; i + 6 <= end; i += 6) {
        SDL_FRect dst;
        float uv[4];
        Color32 c;
        if (!QuadAsRect(v, &list.indices[i], dst, uv, c)) continue;
        RenderTriangles(list, runStart, i - runStart, texture);
        runStart = i + 6;
        if (!texture) {
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &dst);
            continue;
        }
        SDL_Rect src{static_cast<int>(std::lround(uv[0] * texW)), static_cast<int>(std::lround(uv[1] * texH)),
                     0, 0};
        src.w = static_cast<int>(std::lround(uv[2] * texW)) - src.x;
        src.h = static_cast<int>(std::lround(uv[3] * texH)) - src.y;
        if (src.w <= 0 || src.h <= 0) continue;
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
    }
    RenderTriangles(list, runStart, end - runStart, texture);
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
}

void SdlHost::RenderTriangles(const DrawList& list, int firstIndex, int indexCount, SDL_Texture* texture) {
    if (indexCount <= 0) return;
    // Only the vertices the run uses: SDL's work grows with the vertex count it is given.
    const int* idx = list.indices.data() + firstIndex;
    auto [lo, hi] = std::minmax_element(idx, idx + indexCount);
    scratchIndices_.assign(idx, idx + indexCount);
    for (int& k : scratchIndices_) k -= *lo;
    const DrawVertex* v = list.vertices.data() + *lo;
    constexpr int stride = sizeof(DrawVertex);
    SDL_RenderGeometryRaw(renderer_, texture, &v->position.x, stride,
                          reinterpret_cast<const SDL_Color*>(&v->color), stride, &v->uv.x, stride,
                          *hi - *lo + 1, scratchIndices_.data(), indexCount, sizeof(int));
}

void SdlHost::EndFrame(Engine& engine) {
    if (!renderer_) return;
    const bool glyphsChanged = font_.Upload();
    lastList_ = &engine.drawList();
    if (!mustRedraw_ && !glyphsChanged && shown_ && lastList_->DrawsSameAs(*shown_)) {
        ++framesSkipped_;
        return;
    }
    Render(*lastList_);
    SDL_RenderPresent(renderer_);
    // Start-up time as the player sees it, per scene: when its first picture reached the window.
    if (engine.activeScene() != shownScene_) {
        shownScene_ = engine.activeScene();
        if (shownScene_)
            Log::Info("[Host] {0} first shown {1} ms after start", shownScene_->name, SDL_GetTicks64());
    }
    if (!shown_) shown_ = std::make_unique<DrawList>();
    *shown_ = *lastList_;
    mustRedraw_ = false;
    ++framesDrawn_;
}

void SdlHost::SetPaused(Engine& engine, bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    engine.NotifyPause(paused);
}

void SdlHost::QuitFromSignal() { signalQuit_ = true; }

bool SdlHost::PumpEvents(Engine& engine) {
    if (signalQuit_) quit_ = true;
    input_.BeginEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (window_ && input_.Handle(e, window_, engine.input())) continue;
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                SetPaused(engine, true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetPaused(engine, false);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                mustRedraw_ = true;
                break;
            case SDL_WINDOWEVENT:
                // The window's pixels may be gone or stale: the next frame draws whatever it shows.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                    mustRedraw_ = true;
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) SetPaused(engine, true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) SetPaused(engine, false);
                break;
            default:
                break;
        }
    }
    input_.EndEvents(engine.input());
    return !quit_;
}

void SdlHost::Run(Engine& engine) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 frameTicks = frequency / 60;
    Uint64 last = SDL_GetPerformanceCounter();
    while (PumpEvents(engine)) {
        Uint64 start = SDL_GetPerformanceCounter();
        engine.Frame(static_cast<float>(static_cast<double>(start - last) / static_cast<double>(frequency)));
        last = start;
        // Hold to 60 frames a second whenever the present did not wait for the display: no vsync,
        // a minimised or offscreen window, a driver that returns at once, or a skipped redraw. A
        // present that waited took most of a frame; delaying it further would miss the next one.
        Uint64 spent = SDL_GetPerformanceCounter() - start;
        if (vsync_ && !paused_ && spent >= frameTicks / 2) continue;
        if (spent < frameTicks) SDL_Delay(static_cast<Uint32>((frameTicks - spent) * 1000 / frequency));
    }
    Log::Info("[Host] {0} frames drawn, {1} unchanged frames not drawn again", framesDrawn_, framesSkipped_);
    engine.NotifyQuit();
}

SDL_Surface* SdlHost::CaptureFrame() {
    if (!renderer_ || !lastList_) return nullptr;
    font_.Upload();
    Render(*lastList_);  // the presented frame may be gone from the back buffer
    Vector2Int size = ScreenSize();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) !=
        0) {
        Log::Warning("[Host] cannot read the frame: {0}", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

bool SdlHost::SaveScreenshot(const std::string& path) {
    SDL_Surface* frame = CaptureFrame();
    if (!frame) return false;
    bool saved = IMG_SavePNG(frame, path.c_str()) == 0;
    if (!saved) Log::Warning("[Host] cannot write the screenshot {0}: {1}", path, IMG_GetError());
    SDL_FreeSurface(frame);
    return saved;
}

}  // namespace engine
