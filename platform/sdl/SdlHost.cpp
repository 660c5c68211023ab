#include "platform/sdl/SdlHost.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/app/Log.h"
#include "platform/core/Engine.h"
#include "platform/io/Files.h"
#include "platform/io/Resources.h"
#include "platform/render/DrawDamage.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/PixelEdges.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlLayerCache.h"
#include "platform/sdl/SdlPictureCache.h"
#include "platform/sdl/SdlTextureLoader.h"
#include "platform/sdl/SurfaceBlend.h"

namespace engine {

namespace {

// Texture coordinates as finely as a change of them is judged (DrawList::ChangeFrom).
constexpr float kUvGrid = 4096.0f;
// Translucent fills of at least this many pixels are blended by SurfaceBlend.
constexpr int kDirectFillArea = 256 * 256;
// A window manager's frame before it tells its size (a window not mapped yet, or one just out of
// full screen): a title bar and thin edges, on the large side, so that a window fitted by the
// guess is wholly on the display.
constexpr SDL_Rect kGuessedFrame{8, 40, 16, 48};  // left and top edges, then both sides' sums
// Frames to wait for the window manager to tell the frame after a windowed size is set.
constexpr int kFrameWaitFrames = 120;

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

SdlHost::SdlHost(const SdlHostOptions& options) : mode_(options.mode), fitToDisplay_(options.fitToDisplay) {
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error("[Host] SDL could not start: {0}", SDL_GetError());
        return;
    }
    if (options.persistentData) UseDataFolder();
    IMG_Init(IMG_INIT_PNG);
    // Hidden until the first frame: the stored window mode is applied before the window maps, where
    // changing a mapped one waits on the window manager (a tenth of a second each without one).
    Uint32 flags =
        SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | FullScreenFlags(options.mode);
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
    pictures_.reset();
    layers_.reset();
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

namespace {

// The OpenGL renderer string behind an OpenGL SDL renderer ("" for other back ends).
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

void SdlHost::CreateRenderer(const SdlHostOptions& options) {
    Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    RendererChoice choice = RendererChoice::Decide(options.renderer);
    if (choice.kind == RendererKind::Accelerated) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
        const std::string gl = renderer_ ? GlRendererName(renderer_) : "";
        if (!renderer_) {
            choice.reason = std::string("no accelerated renderer: ") + SDL_GetError();
        } else if (!choice.forced && RendererChoice::IsSoftwareGl(gl)) {
            // A GPU device but no driver for it: Mesa fell back to rasterising on the CPU.
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            choice.reason = "OpenGL is " + gl + ", a software rasteriser";
        }
    }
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
        Log::Info("[Host] renderer {0}{1} ({2})", info.name, vsync_ ? ", vsync" : ", 60 fps cap", choice.reason);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (software_) {
        pictures_ = std::make_unique<SdlPictureCache>(renderer_);
        layers_ = std::make_unique<SdlLayerCache>(renderer_);
    }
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
        const Vector2Int fit = FitToDisplay(width, height);
        if (fit.x != width || fit.y != height)
            Log::Info("[Host] a {0}×{1} window does not fit the display; shown at {2}×{3}", width, height, fit.x,
                      fit.y);
        SDL_SetWindowSize(window_, fit.x, fit.y);
        Centre(fit);
        fitted_ = fit;
    }
    mode_ = mode;
    asked_ = {width, height};
    mustRedraw_ = true;
    // Fitted by a guessed frame: fit again by the real one once the window manager tells it.
    SDL_Rect frame;
    frameWait_ = mode == WindowMode::Windowed && !Frame(frame) ? kFrameWaitFrames : 0;
}

Vector2Int SdlHost::displaySize() const {
    SDL_Rect usable;
    int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return {0, 0};
    // The window's frame and title bar take a little of it too.
    SDL_Rect frame;
    Frame(frame);
    return {usable.w - frame.w, usable.h - frame.h};
}

bool SdlHost::Frame(SDL_Rect& frame) const {
    int top = 0, left = 0, bottom = 0, right = 0;
    const bool known = window_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) &&
                       SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
                       top + left + bottom + right > 0;
    frame = known ? SDL_Rect{left, top, left + right, top + bottom} : kGuessedFrame;
    return known;
}

void SdlHost::Centre(Vector2Int size) {
    SDL_Rect usable, frame;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        return;
    }
    // SDL places the inside of the window: centre the frame, title bar and all, instead.
    Frame(frame);
    SDL_SetWindowPosition(window_, usable.x + (usable.w - size.x - frame.w) / 2 + frame.x,
                          usable.y + (usable.h - size.y - frame.h) / 2 + frame.y);
}

void SdlHost::RefitWhenTheFrameIsKnown() {
    if (frameWait_ <= 0) return;
    SDL_Rect frame;
    const bool known = Frame(frame);
    if (!known && --frameWait_ > 0) return;
    frameWait_ = 0;
    if (!fitToDisplay_ || mode_ != WindowMode::Windowed || asked_.x <= 0) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (Vector2Int{w, h} != fitted_) return;  // the player has shaped it since: theirs to keep
    const Vector2Int fit = FitToDisplay(asked_.x, asked_.y);
    if (fit == fitted_) return;
    fitted_ = fit;
    SDL_SetWindowSize(window_, fit.x, fit.y);
    Centre(fit);
}

Vector2Int SdlHost::FitToDisplay(int width, int height) const {
    const Vector2Int display = displaySize();
    if (!fitToDisplay_ || display.x <= 0 || display.y <= 0 || (width <= display.x && height <= display.y)) return {width, height};
    const double scale = std::min(static_cast<double>(display.x) / width, static_cast<double>(display.y) / height);
    return {std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale))};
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

bool SdlHost::SetFontPath(const std::string& path) {
    mustRedraw_ = true;  // every glyph page is new
    return font_.Open(path);
}

void SdlHost::Render(const DrawList& list, const SDL_Rect& area, int beginIndex, int endIndex) {
    const Vector2Int screen = ScreenSize();
    const bool whole = area.x <= 0 && area.y <= 0 && area.x + area.w >= screen.x && area.y + area.h >= screen.y;
    endIndex = std::min(endIndex, static_cast<int>(list.indices.size()));
    // On the software path an opaque picture over the whole window hides all before it: start there.
    const int firstIndex = std::max(beginIndex, software_ ? FirstVisibleIndex(list, endIndex) : 0);
    SDL_RenderSetClipRect(renderer_, whole ? nullptr : &area);
    if (firstIndex == 0) {
        SDL_SetRenderDrawColor(renderer_, list.clearColor.r, list.clearColor.g, list.clearColor.b,
                               list.clearColor.a);
        if (whole) {
            SDL_RenderClear(renderer_);
        } else {  // a clear ignores the clip rect
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, &area);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
    }
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.indexCount <= 0 || cmd.firstIndex + cmd.indexCount <= firstIndex) continue;
        if (cmd.firstIndex >= endIndex) break;
        clip_ = area;
        ownClip_ = cmd.clip ? std::optional(cmd.clipRect) : std::nullopt;
        if (cmd.clip) {
            const SDL_Rect own{cmd.clipRect.x, cmd.clipRect.y, cmd.clipRect.width, cmd.clipRect.height};
            if (!SDL_IntersectRect(&own, &area, &clip_)) continue;  // clipped away entirely
        }
        SDL_RenderSetClipRect(renderer_, whole && !cmd.clip ? nullptr : &clip_);
        SDL_Texture* texture = textures_->Find(cmd.texture);
        glyphs_ = font_.HoldsPage(cmd.texture);
        const int from = std::max(cmd.firstIndex, firstIndex);
        const int to = std::min(cmd.firstIndex + cmd.indexCount, endIndex);
        if (software_) {
            RenderBlits(list, from, to, texture);
        } else {
            RenderTriangles(list, from, to - from, texture);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

namespace {

// The rect a quad's two triangles cover, when they do: four corners on two x and two y values
// (each within a pixel, so a picture tilted by a fraction of a degree still counts: its blit
// lands a pixel away at most, and SDL's software triangles go wrong on large textured ones),
// split along a diagonal, one colour, and texture coordinates that grow with x and y (no flip or
// rotation), so that a blit draws what the triangles would. Corners count at whole pixels, as a
// change of them is judged (DrawList::ChangeFrom): two frames whose corners differ by less are
// drawn alike.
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
    Vector2 at[4];  // the corners at whole pixels
    for (int k = 0; k < 4; ++k)
        at[k] = {std::round(v[corners[k]].position.x), std::round(v[corners[k]].position.y)};
    float x0 = at[0].x, x1 = x0, y0 = at[0].y, y1 = y0;
    for (const Vector2& p : at) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    if (x1 <= x0 || y1 <= y0) return false;
    // A hairline's corners must line up exactly: a pixel's slack would not tell its sides apart.
    const float slack = x1 - x0 > 2 && y1 - y0 > 2 ? 1.0f : 0.0f;
    const auto near = [slack](float p, float edge) { return std::fabs(p - edge) <= slack; };
    color = v[a].color;
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    int seen = 0;
    for (int k = 0; k < 4; ++k) {
        const DrawVertex& corner = v[corners[k]];
        const bool left = near(at[k].x, x0), top = near(at[k].y, y0);
        if ((!left && !near(at[k].x, x1)) || (!top && !near(at[k].y, y1)) || !(corner.color == color)) return false;
        seen |= 1 << (left * 2 + top);
        (left ? u0 : u1) = corner.uv.x;
        (top ? v0 : v1) = corner.uv.y;
    }
    if (seen != 15) return false;  // every corner once: the shared pair is a diagonal
    for (int k = 0; k < 4; ++k) {  // each coordinate follows its axis only
        const DrawVertex& corner = v[corners[k]];
        if (corner.uv.x != (near(at[k].x, x0) ? u0 : u1) || corner.uv.y != (near(at[k].y, y0) ? v0 : v1))
            return false;
    }
    if (u1 < u0 || v1 < v0) return false;
    dst = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
    uv[0] = u0, uv[1] = v0, uv[2] = u1, uv[3] = v1;
    return true;
}

}  // namespace


bool SdlHost::SourceRect(SDL_Texture* texture, const float uv[4], SDL_Rect& src) {
    int texW = 1, texH = 1;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    src.x = static_cast<int>(std::lround(uv[0] * static_cast<float>(texW)));
    src.y = static_cast<int>(std::lround(uv[1] * static_cast<float>(texH)));
    src.w = static_cast<int>(std::lround(uv[2] * static_cast<float>(texW))) - src.x;
    src.h = static_cast<int>(std::lround(uv[3] * static_cast<float>(texH))) - src.y;
    return src.w > 0 && src.h > 0;
}

template <class Visit>
void SdlHost::ForEachPicture(const DrawList& list, int endIndex, bool withClip, Visit visit) const {
    for (const DrawCommand& cmd : list.commands) {
        SDL_Texture* texture = cmd.clip && !withClip ? nullptr : textures_->Find(cmd.texture);
        if (!texture) continue;
        for (int i = cmd.firstIndex; i + 6 <= std::min(cmd.firstIndex + cmd.indexCount, endIndex); i += 6) {
            Picture p{cmd, i, texture, {}, {}, {}};
            float uv[4];
            if (QuadAsRect(list.vertices.data(), &list.indices[i], p.dst, uv, p.color) &&
                SourceRect(texture, uv, p.src))
                visit(p);
        }
    }
}

int SdlHost::FirstVisibleIndex(const DrawList& list, int endIndex) const {
    const Vector2Int screen = ScreenSize();
    int first = 0;
    ForEachPicture(list, endIndex, false, [&](const Picture& p) {
        const bool covers = std::lround(p.dst.x) <= 0 && std::lround(p.dst.y) <= 0 &&
                            std::lround(p.dst.x + p.dst.w) >= screen.x && std::lround(p.dst.y + p.dst.h) >= screen.y;
        if (covers && pictures_ && pictures_->Opaque(p.texture, p.src, p.dst, p.color)) first = p.index;
    });
    return first;
}

bool SdlHost::CutByOwnClip(const SDL_Rect& at) const {
    if (!ownClip_) return false;
    const SDL_Rect clip{ownClip_->x, ownClip_->y, ownClip_->width, ownClip_->height};
    SDL_Rect inside;
    return !SDL_IntersectRect(&at, &clip, &inside) || !SDL_RectEquals(&inside, &at);
}

SDL_Rect SdlHost::BlitRect(const SDL_Rect& src, const SDL_FRect& dst) const {
    SDL_Rect at = PixelEdges(dst);
    // A glyph is rasterised at its size on screen; its quad may round a pixel wider or
    // narrower than the glyph, and stretching it by that pixel only blurs it.
    if (glyphs_ && std::abs(at.w - src.w) <= 1 && std::abs(at.h - src.h) <= 1) at.w = src.w, at.h = src.h;
    return at;
}

void SdlHost::FillRect(const SDL_FRect& rect, Color32 c) {
    const SDL_Rect at = PixelEdges(rect);
    // A large translucent fill (a dim over the screen) blends two channels at a time straight
    // into the window's pixels, when it is the target; SDL blends one channel at a time.
    SDL_Surface* window = c.a < 255 && at.w * at.h >= kDirectFillArea && !SDL_GetRenderTarget(renderer_)
                              ? SDL_GetWindowSurface(window_)
                              : nullptr;
    if (SurfaceBlend::Supports(window)) {
        SDL_RenderFlush(renderer_);
        SurfaceBlend::Fill(window, at, clip_, c);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &at);
}

void SdlHost::RenderBlits(const DrawList& list, int beginIndex, int endIndex, SDL_Texture* texture) {
    const DrawVertex* v = list.vertices.data();
    int i = beginIndex;
    int runStart = i;  // triangles not yet drawn
    for (; i + 6 <= endIndex; i += 6) {
        SDL_FRect dst;
        float uv[4];
        Color32 c;
        if (!QuadAsRect(v, &list.indices[i], dst, uv, c)) continue;
        RenderTriangles(list, runStart, i - runStart, texture);
        runStart = i + 6;
        if (!texture) {
            FillRect(dst, c);
            continue;
        }
        SDL_Rect src;
        if (!SourceRect(texture, uv, src)) continue;
        const SDL_Rect at = BlitRect(src, dst);
        if (at.w == src.w && at.h == src.h) {
            // As it is: the same pixels whether drawn whole or a part of it.
        } else if (!CutByOwnClip(at) && pictures_->Draw(texture, src, dst, c)) {
            continue;
        }
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        // A picture without an alpha channel, drawn at full alpha, covers what is beneath: a
        // plain copy, several times cheaper than blending it (a stretched background's first
        // frames, before its copy is prepared).
        Uint32 format = 0;
        SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
        const bool solid = c.a == 255 && !SDL_ISPIXELFORMAT_ALPHA(format);
        if (solid) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, texture, &src, &at);
        if (solid) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    RenderTriangles(list, runStart, endIndex - runStart, texture);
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
    if (software_) {
        // A frame is drawn only when a vertex moves to another whole pixel (DrawList::ChangeFrom),
        // so the window may keep a tilted quad drawn from positions a fraction of a pixel off the
        // latest. Drawn from whole pixels, as the change is judged, it rasterises the same either way.
        scratchVertices_.assign(v, v + (*hi - *lo + 1));
        for (DrawVertex& w : scratchVertices_) {
            w.position = {std::round(w.position.x), std::round(w.position.y)};
            w.uv = {std::round(w.uv.x * kUvGrid) / kUvGrid, std::round(w.uv.y * kUvGrid) / kUvGrid};
        }
        v = scratchVertices_.data();
    }
    constexpr int stride = sizeof(DrawVertex);
    SDL_RenderGeometryRaw(renderer_, texture, &v->position.x, stride,
                          reinterpret_cast<const SDL_Color*>(&v->color), stride, &v->uv.x, stride,
                          *hi - *lo + 1, scratchIndices_.data(), indexCount, sizeof(int));
}

void SdlHost::EndFrame(Engine& engine) {
    if (!renderer_) return;
    const bool glyphsChanged = font_.Upload();
    lastList_ = &engine.drawList();
    const float now = engine.time().unscaledTime;
    // New glyphs go to unused parts of their pages, so only the quads that show them (new
    // quads, in the damage) need drawing.
    const bool forced = mustRedraw_ || !shown_ || engine.activeScene() != shownScene_;
    const FrameChange change = forced ? FrameChange::Visible : lastList_->ChangeFrom(*shown_);
    if (!pacer_.ShouldDraw(change, now, forced || glyphsChanged)) {
        ++framesSkipped_;
        return;
    }
    const bool drawn = software_ && !forced ? DrawChanges(change, now) : DrawWhole(*lastList_, true, now);
    if (!drawn) {
        ++framesSkipped_;
        return;
    }
    ambientRun_ = change == FrameChange::Ambient ? ambientRun_ + 1 : 0;
    // Start-up time as the player sees it, per scene: when its first picture reached the window.
    if (engine.activeScene() != shownScene_) {
        shownScene_ = engine.activeScene();
        if (layers_) layers_->Clear();  // a screen left behind keeps no memory
        if (shownScene_)
            Log::Info("[Host] {0} first shown {1} ms after start", shownScene_->name, SDL_GetTicks64());
    }
    mustRedraw_ = false;
    ++framesDrawn_;
}

bool SdlHost::DrawChanges(FrameChange change, float now) {
    // The window keeps its pixels between frames: a frame drawn for something else leaves idle
    // motion where it was (it moves at its own rate), and only the pixels that change are drawn.
    const DrawList* frame = lastList_;
    bool withAmbient = true;
    if (change == FrameChange::Visible && !pacer_.AmbientDue(now)) {
        composed_ = *lastList_;
        withAmbient = !DrawDamage::KeepAmbientFrom(*shown_, composed_);
        frame = &composed_;
    }
    const Vector2Int screen = ScreenSize();
    const std::optional<RectInt> damage = DrawDamage::Between(*shown_, *frame, screen);
    if (!damage) return false;
    if (damage->width >= screen.x && damage->height >= screen.y) {
        if (change == FrameChange::Ambient && DrawOverLayer(now)) return true;
        return DrawWhole(*frame, withAmbient, now);
    }
    SDL_Rect area{damage->x, damage->y, damage->width, damage->height};
    GrowOverStretches(*frame, area);
    pictures_->NextFrame();
    Render(*frame, area);
    if (pictures_->PreparedThisFrame()) {
        // A copy prepared just now may draw otherwise than the stretch beside it: all of it again.
        SDL_Rect grown;
        SDL_UnionRect(&area, &pictures_->preparedArea(), &grown);
        if (grown.w >= screen.x && grown.h >= screen.y) return DrawWhole(*frame, withAmbient, now);
        if (!SDL_RectEquals(&grown, &area)) {
            area = grown;
            pictures_->NextFrame();
            Render(*frame, area);
        }
    }
    SDL_RenderFlush(renderer_);
    if (SDL_UpdateWindowSurfaceRects(window_, &area, 1) != 0) SDL_RenderPresent(renderer_);
    Shown(*frame, withAmbient, now, static_cast<long long>(area.w) * area.h);
    return true;
}

void SdlHost::GrowOverStretches(const DrawList& list, SDL_Rect& area) {
    for (int pass = 0; pass < 4; ++pass) {
        bool grew = false;
        ForEachPicture(list, INT_MAX, true, [&](const Picture& p) {
            glyphs_ = font_.HoldsPage(p.cmd.texture);
            SDL_Rect at = BlitRect(p.src, p.dst), both;
            if (at.w == p.src.w && at.h == p.src.h) return;  // drawn as it is: a part is exact
            if (p.cmd.clip) {
                const SDL_Rect own{p.cmd.clipRect.x, p.cmd.clipRect.y, p.cmd.clipRect.width, p.cmd.clipRect.height};
                if (!SDL_IntersectRect(&own, &at, &at)) return;
            }
            if (!SDL_HasIntersection(&at, &area)) return;
            SDL_UnionRect(&at, &area, &both);
            ownClip_ = p.cmd.clip ? std::optional(p.cmd.clipRect) : std::nullopt;
            const bool direct = CutByOwnClip(BlitRect(p.src, p.dst)) ||
                                pictures_->StretchedWithoutCopy(p.texture, p.src, p.dst, p.color);
            if (SDL_RectEquals(&both, &area) || !direct) return;
            area = both;
            grew = true;
        });
        if (!grew) break;
    }
    const Vector2Int screen = ScreenSize();
    const SDL_Rect all{0, 0, screen.x, screen.y};
    SDL_IntersectRect(&area, &all, &area);
}

bool SdlHost::DrawOverLayer(float now) {
    // While only idle motion moves, what is drawn after it is one kept layer.
    const int split = DrawDamage::AmbientEnd(*lastList_);
    const int quads = static_cast<int>(lastList_->vertices.size() / 4);
    const Vector2Int screen = ScreenSize();
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (!layers_ || split <= 0 || split >= quads || !SurfaceBlend::Supports(window) || window->w != screen.x ||
        window->h != screen.y)
        return false;
    const SDL_Rect all{0, 0, screen.x, screen.y};
    if (!layers_->Holds(*lastList_, split, screen)) {
        // Made once the layer has stood still for two idle frames, and not while input is
        // coming in (the making costs two whole frames).
        if (ambientRun_ < 1 || pacer_.InputRecent(now)) return false;
        if (!layers_->Make(*lastList_, split, screen, [&] { Render(*lastList_, all, split * 6); })) return false;
        window = SDL_GetWindowSurface(window_);
    }
    pictures_->NextFrame();
    Render(*lastList_, all, 0, split * 6);
    SDL_RenderFlush(renderer_);
    layers_->Compose(window);
    SDL_RenderPresent(renderer_);
    ++layerFrames_;
    Shown(*lastList_, true, now, static_cast<long long>(screen.x) * screen.y);
    return true;
}

bool SdlHost::DrawWhole(const DrawList& frame, bool withAmbient, float now) {
    const Vector2Int screen = ScreenSize();
    if (pictures_) pictures_->NextFrame();
    Render(frame, SDL_Rect{0, 0, screen.x, screen.y});
    SDL_RenderPresent(renderer_);
    Shown(frame, withAmbient, now, static_cast<long long>(screen.x) * screen.y);
    return true;
}

void SdlHost::Shown(const DrawList& frame, bool withAmbient, float now, long long pixels) {
    pacer_.Drawn(now, withAmbient);
    if (!shown_) shown_ = std::make_unique<DrawList>();
    if (&frame != shown_.get()) *shown_ = frame;
    pixelsDrawn_ += pixels;
}

void SdlHost::SetPaused(Engine& engine, bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    engine.NotifyPause(paused);
}

void SdlHost::QuitFromSignal() { signalQuit_ = true; }

void SdlHost::ShowWindow() {
    windowShown_ = true;
    if (!window_) return;
    SDL_ShowWindow(window_);
    // The window's frame is known only once it maps, and under X11 a little later still.
    if (mode_ == WindowMode::Windowed && asked_.x > 0) {
        SDL_GetWindowSize(window_, &fitted_.x, &fitted_.y);
        frameWait_ = kFrameWaitFrames;
    }
}

bool SdlHost::PumpEvents(Engine& engine) {
    if (!windowShown_) ShowWindow();
    RefitWhenTheFrameIsKnown();
    if (audio_) audio_->Update();  // music decoded since it was asked for starts now
    if (signalQuit_) quit_ = true;
    input_.BeginEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (window_ && input_.Handle(e, window_, engine.input())) {
            pacer_.NoteInput(engine.time().unscaledTime);
            continue;
        }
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
                if (pictures_) pictures_->Clear();
                if (layers_) layers_->Clear();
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

void SdlHost::PacedFrame(Engine& engine) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 frameTicks = frequency / 60;
    Uint64 start = SDL_GetPerformanceCounter();
    if (lastFrameStart_ == 0) lastFrameStart_ = start - frameTicks;
    engine.Frame(static_cast<float>(static_cast<double>(start - lastFrameStart_) / static_cast<double>(frequency)));
    lastFrameStart_ = start;
    // Hold to 60 frames a second whenever the present did not wait for the display: no vsync,
    // a minimised or offscreen window, a driver that returns at once, or a skipped redraw. A
    // present that waited took most of a frame; delaying it further would miss the next one.
    Uint64 spent = SDL_GetPerformanceCounter() - start;
    if (vsync_ && !paused_ && spent >= frameTicks / 2) return;
    if (spent < frameTicks) SDL_Delay(static_cast<Uint32>((frameTicks - spent) * 1000 / frequency));
}

void SdlHost::Run(Engine& engine) {
    while (PumpEvents(engine)) PacedFrame(engine);
    Log::Info("[Host] {0} frames drawn, {1} unchanged frames not drawn again", framesDrawn_, framesSkipped_);
    engine.NotifyQuit();
}

void SdlHost::RunFor(Engine& engine, double seconds) {
    const Uint64 end = SDL_GetPerformanceCounter() +
                       static_cast<Uint64>(seconds * static_cast<double>(SDL_GetPerformanceFrequency()));
    while (SDL_GetPerformanceCounter() < end && PumpEvents(engine)) PacedFrame(engine);
}

SDL_Surface* SdlHost::CaptureFrame() {
    if (!renderer_ || !lastList_) return nullptr;
    font_.Upload();
    const Vector2Int size = ScreenSize();
    // Drawn whole again: the presented frame may be gone from the back buffer.
    Render(shown_ ? *shown_ : *lastList_, SDL_Rect{0, 0, size.x, size.y});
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

SDL_Surface* SdlHost::WindowPixels() {
    if (!software_ || !window_) return nullptr;
    SDL_RenderFlush(renderer_);
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    return window ? SDL_ConvertSurfaceFormat(window, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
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
