/*
 * Collects a frame's quads as vertices, indices and commands, and compares two such lists. The Add
 * methods end in AddQuads, which extends the last command while texture and clip stay the same and
 * otherwise starts a new one. Two kinds of comparison exist: DrawsSameAs wants identical vertex
 * bytes, while ChangeFrom and QuadLooksSame accept differences that vanish in rounding. Both rely
 * on four vertices and one quadAmbient entry per quad, in the same order.
 */
#include "platform/render/DrawList.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace engine {

namespace {

// Vertices compare as bytes (the same bits draw the same pixels; a -0 against a 0 only costs a
// redraw), which needs a layout without padding.
static_assert(sizeof(DrawVertex) == 2 * sizeof(Vector2) + sizeof(Color32), "DrawVertex must have no padding");
static_assert(std::has_unique_object_representations_v<Color32>, "Color32 must have no padding");

// Sizes are compared first so memcmp stays inside both arrays; empty vectors skip it because their
// data() may be null.
bool SameVertices(const std::vector<DrawVertex>& a, const std::vector<DrawVertex>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(DrawVertex)) == 0);
}

// The sourceId is not compared, so commands that differ in nothing else count as the same;
// clipRect counts when clipping is on.
bool SameCommand(const DrawCommand& a, const DrawCommand& b) {
    return a.texture == b.texture && a.firstIndex == b.firstIndex && a.indexCount == b.indexCount &&
           a.clip == b.clip && (!a.clip || a.clipRect == b.clipRect);
}

template <class T, class Same>
bool SameRange(const std::vector<T>& a, const std::vector<T>& b, Same same) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same(a[i], b[i])) return false;
    }
    return true;
}

// Positions compare as whole pixels: 9.6 and 10.4 both give 10 and match, while 10.4 and 10.6 give
// 10 and 11 and do not.
long Snap(float pixels) { return std::lround(pixels); }
// Texture coordinates compare in steps of 1/4096, so 0.5 and 0.5001 both give 2048.
long SnapUv(float uv) { return std::lround(uv * 4096.0f); }

bool LooksSame(const DrawVertex& a, const DrawVertex& b) {
    return a.color == b.color && Snap(a.position.x) == Snap(b.position.x) &&
           Snap(a.position.y) == Snap(b.position.y) && SnapUv(a.uv.x) == SnapUv(b.uv.x) &&
           SnapUv(a.uv.y) == SnapUv(b.uv.y);
}

}  // namespace

FrameChange DrawList::ChangeFrom(const DrawList& shown) const {
    // Another shape (a quad more or less, another texture or clip) is always visible.
    if (!(clearColor == shown.clearColor) || vertices.size() != shown.vertices.size() ||
        indices != shown.indices || !SameRange(commands, shown.commands, SameCommand))
        return FrameChange::Visible;
    FrameChange change = FrameChange::None;
    const int quads = static_cast<int>(vertices.size() / 4);
    for (int q = 0; q < quads; ++q) {
        if (QuadLooksSame(q, shown, q)) continue;
        const auto at = static_cast<std::size_t>(q);
        // The quad must be marked ambient in both lists; a quad beyond the end of either flag list
        // counts as not ambient.
        const bool idle = at < quadAmbient.size() && at < shown.quadAmbient.size() && quadAmbient[at] &&
                          shown.quadAmbient[at];
        if (!idle) return FrameChange::Visible;
        // Provisional: a later quad that differs without being ambient still makes the result
        // Visible.
        change = FrameChange::Ambient;
    }
    return change;
}

// Compares corners in order, and q and r may differ so that callers can pair shifted quads. Both
// must be existing quads, and texture and clip are left for the caller to compare.
bool DrawList::QuadLooksSame(int q, const DrawList& other, int r) const {
    const DrawVertex* a = &vertices[static_cast<std::size_t>(q) * 4];
    const DrawVertex* b = &other.vertices[static_cast<std::size_t>(r) * 4];
    return LooksSame(a[0], b[0]) && LooksSame(a[1], b[1]) && LooksSame(a[2], b[2]) && LooksSame(a[3], b[3]);
}

bool DrawList::DrawsSameAs(const DrawList& other) const {
    return clearColor == other.clearColor && indices == other.indices &&
           SameRange(commands, other.commands, SameCommand) && SameVertices(vertices, other.vertices);
}

void DrawList::Clear() {
    // Clearing a vector keeps its capacity, so refilling the list can reuse the memory.
    vertices.clear();
    indices.clear();
    commands.clear();
    quadSources.clear();
    quadAmbient.clear();
    // Quads added from here on are unmarked until the flag is set again, as AddQuads copies it to
    // each quad.
    ambient = false;
    clearColor = Color32(0, 0, 0, 255);
}

void DrawList::AddQuad(TextureId texture, const Vector2 corners[4], const Vector2 uv[4], Color32 color,
                       int sourceId, const std::optional<RectInt>& clip) {
    const Color32 colors[4] = {color, color, color, color};
    AddQuad(texture, corners, uv, colors, sourceId, clip);
}

void DrawList::AddQuad(TextureId texture, const Vector2 corners[4], const Vector2 uv[4],
                       const Color32 colors[4], int sourceId, const std::optional<RectInt>& clip) {
    DrawVertex quad[4];
    for (int k = 0; k < 4; ++k) quad[k] = {corners[k], colors[k], uv[k]};
    AddQuads(texture, quad, 1, sourceId, clip);
}

void DrawList::AddQuads(TextureId texture, const DrawVertex* quadVertices, int quadCount, int sourceId,
                        const std::optional<RectInt>& clip) {
    if (quadCount <= 0) return;
    // Merging looks no further back than the last command, which preserves draw order. The source
    // is not part of the test, so a merged command keeps the sourceId of its first quad and
    // quadSources holds the rest.
    bool sameRun = !commands.empty() && commands.back().texture == texture &&
                   commands.back().clip == clip.has_value() && (!clip || commands.back().clipRect == *clip);
    if (!sameRun) {
        DrawCommand cmd;
        cmd.texture = texture;
        cmd.firstIndex = static_cast<int>(indices.size());
        cmd.clip = clip.has_value();
        if (clip) cmd.clipRect = *clip;
        cmd.sourceId = sourceId;
        commands.push_back(cmd);
    }
    // Sized once and written in place: this runs for every character on screen.
    size_t count = static_cast<size_t>(quadCount);
    size_t v = vertices.size(), i = indices.size();
    vertices.insert(vertices.end(), quadVertices, quadVertices + count * 4);
    indices.resize(i + count * 6);
    int* idx = &indices[i];
    for (size_t q = 0; q < count; ++q, idx += 6) {
        // Two triangles share the diagonal from corner 0 to corner 2. With 8 vertices already in
        // the list, the first new quad gets 8, 9, 10 and 8, 10, 11.
        int base = static_cast<int>(v + q * 4);
        idx[0] = base;
        idx[1] = base + 1;
        idx[2] = base + 2;
        idx[3] = base;
        idx[4] = base + 2;
        idx[5] = base + 3;
    }
    commands.back().indexCount += quadCount * 6;
    quadSources.insert(quadSources.end(), count, sourceId);
    quadAmbient.insert(quadAmbient.end(), count, ambient);
}

void DrawList::AddRect(float x, float y, float width, float height, Color32 color, int sourceId,
                       const std::optional<RectInt>& clip) {
    // A rect at (10, 20) sized 30 by 40 gives (10, 60), (10, 20), (40, 20), (40, 60); the uv list
    // follows the same order.
    const Vector2 corners[4] = {{x, y + height}, {x, y}, {x + width, y}, {x + width, y + height}};
    const Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    AddQuad(0, corners, uv, color, sourceId, clip);
}

}  // namespace engine
