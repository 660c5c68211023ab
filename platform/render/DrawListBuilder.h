#pragma once
// Builds each frame's draw list: sprite renderers through the main camera, then every sorting
// canvas by sortingOrder, its graphics depth-first in sibling order, faded by canvas groups and
// clipped by the nearest RectMask2D (graphics wholly outside the clip are skipped).
namespace engine {

class DrawList;
class Engine;

class DrawListBuilder {
public:
    static void Build(Engine& engine, DrawList& out);
};

}  // namespace engine
