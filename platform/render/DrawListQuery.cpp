/*
 * Answers questions by scanning a finished list without changing it. Point queries go through the
 * commands, to honour their clips, and test the two triangles of each quad; source queries need
 * only quadSources and the vertices. Both depend on the list's fixed layout of four vertices and
 * six indices per quad, all stored in the same order.
 */
#include "platform/render/DrawListQuery.h"

#include <algorithm>
#include <cmath>

#include "platform/math/PointBounds.h"

namespace engine {

namespace {
Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

// Twice the signed area of triangle abp; the sign tells on which side of the line ab the point
// lies.
float Cross(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Barycentric weights of p in triangle abc; false when p is outside (or the triangle is flat).
bool Weights(Vector2 a, Vector2 b, Vector2 c, Vector2 p, float w[3]) {
    float area = Cross(a, b, c);
    if (area == 0) return false;
    // Dividing by the signed area cancels the winding, so either vertex order works. For (0,0),
    // (4,0), (0,4) and p = (1,1) the area term is 16 and the weights are 8/16, 4/16 and 4/16.
    w[0] = Cross(b, c, p) / area;
    w[1] = Cross(c, a, p) / area;
    w[2] = Cross(a, b, p) / area;
    // Zero is accepted, so points exactly on an edge count as covered.
    return w[0] >= 0 && w[1] >= 0 && w[2] >= 0;
}

// The weights sum to one, so the unclamped additions stay within the range of the corner colours,
// apart from rounding.
Color32 Mix(const DrawVertex* v[3], const float w[3]) {
    Color c = static_cast<Color>(v[0]->color) * w[0] + static_cast<Color>(v[1]->color) * w[1] +
              static_cast<Color>(v[2]->color) * w[2];
    return c;
}
}  // namespace

std::vector<DrawHit> DrawListQuery::At(const DrawList& list, Vector2 point) {
    std::vector<DrawHit> hits;
    for (const DrawCommand& cmd : list.commands) {
        // Floor rather than a plain cast, which would round -0.5 to pixel 0 instead of -1.
        if (cmd.clip && !cmd.clipRect.Contains(static_cast<int>(std::floor(point.x)),
                                               static_cast<int>(std::floor(point.y))))
            continue;
        for (int i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; i += 6) {
            // Holds only while each command starts on a multiple of six indices, as whole quads
            // ensure.
            int quad = i / 6;
            for (int t = 0; t < 2; ++t) {
                const DrawVertex* v[3];
                for (int k = 0; k < 3; ++k)
                    v[k] =
                        &list.vertices[static_cast<size_t>(list.indices[static_cast<size_t>(i + t * 3 + k)])];
                float w[3];
                if (!Weights(v[0]->position, v[1]->position, v[2]->position, point, w)) continue;
                hits.push_back({list.quadSources[static_cast<size_t>(quad)], Mix(v, w), cmd.texture});
                // A point on the shared diagonal lies in both triangles; stopping here reports the
                // quad once.
                break;
            }
        }
    }
    return hits;
}

std::optional<DrawHit> DrawListQuery::TopAt(const DrawList& list, Vector2 point) {
    std::vector<DrawHit> hits = At(list, point);
    if (hits.empty()) return std::nullopt;
    return hits.back();
}

std::optional<Rect> DrawListQuery::Bounds(const DrawList& list, int sourceId) {
    PointBounds bounds;
    for (size_t q = 0; q < list.quadSources.size(); ++q) {
        if (list.quadSources[q] != sourceId) continue;
        // Reads the vertices directly, so clipped or fully transparent quads still widen the box.
        for (size_t k = 0; k < 4; ++k) bounds.Add(list.vertices[q * 4 + k].position);
    }
    return bounds.Box();
}

int DrawListQuery::QuadCount(const DrawList& list, int sourceId) {
    return static_cast<int>(std::count(list.quadSources.begin(), list.quadSources.end(), sourceId));
}

int DrawListQuery::FirstQuad(const DrawList& list, int sourceId) {
    auto it = std::find(list.quadSources.begin(), list.quadSources.end(), sourceId);
    return it == list.quadSources.end() ? -1 : static_cast<int>(it - list.quadSources.begin());
}

}  // namespace engine
