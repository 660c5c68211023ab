#pragma once
// One frame's drawing: textured, coloured triangles in screen pixels (origin top-left, y down),
// in draw order, grouped into commands by texture and clip rect.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/Color32.h"
#include "platform/math/RectInt.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

namespace engine {

struct DrawVertex {
    Vector2 position;  // pixels, y down
    Color32 color;
    Vector2 uv;
};

// A run of indices drawn with one texture and one clip rect.
struct DrawCommand {
    TextureId texture = 0;  // 0 = plain white
    int firstIndex = 0;
    int indexCount = 0;
    bool clip = false;
    RectInt clipRect;  // pixels, y down; only when clip
    // Instance id of the object that drew the first quad (a merged command may hold several; the
    // per-quad ids are in DrawList::quadSources).
    int sourceId = 0;
};

// How a frame's picture differs from the one on screen.
enum class FrameChange {
    None,     // no pixel moves: positions agree on the pixel grid, colours to 8 bits
    Ambient,  // only quads of idle motion (drifts, sways) moved
    Visible,  // anything else: the player may be waiting for it
};

class DrawList {
public:
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    std::vector<DrawCommand> commands;
    // Instance id of the object behind each quad, in order (four vertices and six indices per quad).
    std::vector<int> quadSources;
    // Per quad: drawn by an object under idle motion (see AmbientMotion). Set `ambient` before
    // adding an object's quads; the builder does.
    std::vector<bool> quadAmbient;
    bool ambient = false;
    // What the host clears the screen with before drawing (the main camera's background).
    Color32 clearColor{0, 0, 0, 255};

    void Clear();
    // corners y down, in the order bottom-left, top-left, top-right, bottom-right; uv likewise.
    // Merges into the last command when the texture and clip match.
    void AddQuad(TextureId texture, const Vector2 corners[4], const Vector2 uv[4], Color32 color,
                 int sourceId, const std::optional<RectInt>& clip);
    // Same with a colour per corner.
    void AddQuad(TextureId texture, const Vector2 corners[4], const Vector2 uv[4], const Color32 colors[4],
                 int sourceId, const std::optional<RectInt>& clip);
    // Quads already in screen space, four vertices each (order as AddQuad), all with one texture.
    void AddQuads(TextureId texture, const DrawVertex* quadVertices, int quadCount, int sourceId,
                  const std::optional<RectInt>& clip);
    // An axis-aligned untextured rect given by its top-left corner and size (pixels, y down).
    void AddRect(float x, float y, float width, float height, Color32 color, int sourceId,
                 const std::optional<RectInt>& clip);

    int quadCount() const { return static_cast<int>(quadSources.size()); }
    // The two lists put the same pixels on the screen: same triangles, colours, textures, clips
    // and clear colour, compared exactly (who drew each quad does not matter). A host that sees
    // the frame it showed last may skip drawing it again.
    bool DrawsSameAs(const DrawList& other) const;
    // What a player could see change from `shown` to this list: vertices compare after snapping
    // positions to whole pixels (texture coordinates to a 4096th), so a drift of a tenth of a
    // pixel is no change; a change only in quads both lists mark ambient is Ambient.
    FrameChange ChangeFrom(const DrawList& shown) const;
    // Quad `q` of this list and quad `r` of `other` put the same pixels on the screen, positions
    // snapped as ChangeFrom snaps them (textures and clips are the caller's to compare).
    bool QuadLooksSame(int q, const DrawList& other, int r) const;
};

}  // namespace engine
