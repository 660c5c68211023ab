#pragma once
// What lies above a screen's idle motion, kept as one picture for the software renderer: while
// only a drifting background moves, a frame draws the background and lays this picture over it
// instead of drawing every panel, label and dim above it again. The picture is premultiplied
// (each colour already times its coverage), so laying it over is one multiply-add a pixel.
#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/math/Vector2Int.h"
#include "platform/render/DrawList.h"

namespace engine {

class SdlLayerCache {
public:
    explicit SdlLayerCache(SDL_Renderer* renderer) : renderer_(renderer) {}

    // The kept layer is the one `list` draws from quad `fromQuad` to its end, on a screen of `size`.
    bool Holds(const DrawList& list, int fromQuad, Vector2Int size) const;
    // Keeps that layer; `draw` draws those quads into the renderer's current target, which is
    // cleared to opaque black and then to opaque white (the two pictures give each pixel's
    // colour and coverage). False when the renderer cannot.
    bool Make(const DrawList& list, int fromQuad, Vector2Int size, const std::function<void()>& draw);
    // Lays the kept layer over the window's pixels (same size, a format SurfaceBlend supports).
    void Compose(SDL_Surface* surface) const;
    void Clear();
    bool empty() const { return runs_.empty(); }

private:
    bool DrawOn(SDL_Texture* target, Uint8 level, Vector2Int size, const std::function<void()>& draw,
                Uint32* out);

    SDL_Renderer* renderer_;
    DrawList list_;
    int from_ = 0;
    Vector2Int size_;
    // The layer row by row as runs: a run of one pixel value (a dim, an empty stretch) is laid over
    // without reading a pixel per pixel; other pixels are read from `literal_`.
    struct Run {
        Uint32 value = 0;  // the pixel of a plain run
        int length = 0;
        int literal = -1;  // where a run of differing pixels starts in literal_
    };
    void Encode(const std::vector<Uint32>& layer);

    std::vector<Run> runs_;
    std::vector<Uint32> literal_;
};

}  // namespace engine
