#include "platform/render/DrawDamage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// The command behind each quad (each quad is four vertices and six indices, in order).
std::vector<const DrawCommand*> CommandPerQuad(const DrawList& list) {
    std::vector<const DrawCommand*> out(list.vertices.size() / 4, nullptr);
    for (const DrawCommand& cmd : list.commands) {
        const auto end = std::min(out.size(), static_cast<std::size_t>(cmd.firstIndex + cmd.indexCount) / 6);
        for (auto q = static_cast<std::size_t>(cmd.firstIndex) / 6; q < end; ++q) out[q] = &cmd;
    }
    return out;
}

bool SameState(const DrawCommand* a, const DrawCommand* b) {
    if (!a || !b) return a == b;
    return a->texture == b->texture && a->clip == b->clip && (!a->clip || a->clipRect == b->clipRect);
}

bool Ambient(const DrawList& list, int q) {
    const auto at = static_cast<std::size_t>(q);
    return at < list.quadAmbient.size() && list.quadAmbient[at];
}

// Quads paired from the start (`head` of them) and from the end (`tail`), as far as `match`
// holds, never pairing one quad twice.
struct Pairs {
    int head = 0, tail = 0;
};

template <class Match>
Pairs Pair(int shownCount, int nextCount, Match match) {
    Pairs p;
    while (p.head < shownCount && p.head < nextCount && match(p.head, p.head)) ++p.head;
    while (p.tail < shownCount - p.head && p.tail < nextCount - p.head &&
           match(shownCount - 1 - p.tail, nextCount - 1 - p.tail))
        ++p.tail;
    return p;
}

int QuadCount(const DrawList& list) { return static_cast<int>(list.vertices.size() / 4); }

// The pixels a quad may touch: its corners' box, a pixel wider for rounding and edge smoothing,
// within its clip.
RectInt QuadPixels(const DrawList& list, int q, const DrawCommand* cmd) {
    const DrawVertex* v = &list.vertices[static_cast<std::size_t>(q) * 4];
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int k = 1; k < 4; ++k) {
        x0 = std::min(x0, v[k].position.x), x1 = std::max(x1, v[k].position.x);
        y0 = std::min(y0, v[k].position.y), y1 = std::max(y1, v[k].position.y);
    }
    const int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
    RectInt box{left, top, static_cast<int>(std::ceil(x1)) + 1 - left, static_cast<int>(std::ceil(y1)) + 1 - top};
    if (cmd && cmd->clip) box = RectInt::Intersect(box, cmd->clipRect);
    return box;
}

void Unite(std::optional<RectInt>& into, RectInt r) {
    if (r.empty()) return;
    if (!into) {
        into = r;
        return;
    }
    const int x0 = std::min(into->x, r.x), y0 = std::min(into->y, r.y);
    into = RectInt{x0, y0, std::max(into->xMax(), r.xMax()) - x0, std::max(into->yMax(), r.yMax()) - y0};
}

}  // namespace

std::optional<RectInt> DrawDamage::Between(const DrawList& shown, const DrawList& next, Vector2Int screen) {
    const RectInt whole{0, 0, screen.x, screen.y};
    if (!(shown.clearColor == next.clearColor)) return whole.empty() ? std::nullopt : std::optional(whole);
    const auto shownCmd = CommandPerQuad(shown), nextCmd = CommandPerQuad(next);
    const int shownCount = QuadCount(shown), nextCount = QuadCount(next);
    auto same = [&](int a, int b) {
        return a < shownCount && b < nextCount && SameState(shownCmd[a], nextCmd[b]) && shown.QuadLooksSame(a, next, b);
    };
    std::optional<RectInt> damage;
    auto lose = [&](int from, int to) {  // shown quads no longer drawn as they were
        for (int q = from; q < to; ++q) Unite(damage, QuadPixels(shown, q, shownCmd[q]));
    };
    auto gain = [&](int from, int to) {  // quads of the next frame not drawn before
        for (int q = from; q < to; ++q) Unite(damage, QuadPixels(next, q, nextCmd[q]));
    };
    // Walk both lists in order, pairing the quads that look the same. At a difference, look a few
    // quads ahead for where they agree again: a label that draws every glyph's shadow before the
    // glyphs gains a quad in two places when a character is typed. Paired quads keep their order,
    // so outside the damage the same quads cover each pixel in the same order.
    constexpr int kLookAhead = 16;
    int a = 0, b = 0;
    while (a < shownCount && b < nextCount) {
        if (same(a, b)) {
            ++a, ++b;
            continue;
        }
        int k = 1;
        for (; k <= kLookAhead; ++k) {
            if (same(a, b + k)) {
                gain(b, b + k), b += k;
                break;
            }
            if (same(a + k, b)) {
                lose(a, a + k), a += k;
                break;
            }
            if (same(a + k, b + k)) {
                lose(a, a + k), gain(b, b + k), a += k, b += k;
                break;
            }
        }
        if (k > kLookAhead) lose(a, a + 1), gain(b, b + 1), ++a, ++b;
    }
    lose(a, shownCount);
    gain(b, nextCount);
    if (!damage) return std::nullopt;
    const RectInt onScreen = RectInt::Intersect(*damage, whole);
    if (onScreen.empty()) return std::nullopt;
    return onScreen;
}

bool DrawDamage::KeepAmbientFrom(const DrawList& shown, DrawList& next) {
    const auto shownCmd = CommandPerQuad(shown), nextCmd = CommandPerQuad(next);
    const int shownCount = QuadCount(shown), nextCount = QuadCount(next);
    auto idlePair = [&](int a, int b) { return Ambient(shown, a) && Ambient(next, b); };
    const Pairs p = Pair(shownCount, nextCount, [&](int a, int b) {
        return SameState(shownCmd[a], nextCmd[b]) && (idlePair(a, b) || shown.QuadLooksSame(a, next, b));
    });
    bool moved = false;
    auto keep = [&](int a, int b) {
        if (!idlePair(a, b) || shown.QuadLooksSame(a, next, b)) return;
        std::copy_n(&shown.vertices[static_cast<std::size_t>(a) * 4], 4, &next.vertices[static_cast<std::size_t>(b) * 4]);
        moved = true;
    };
    for (int q = 0; q < p.head; ++q) keep(q, q);
    for (int k = 0; k < p.tail; ++k) keep(shownCount - 1 - k, nextCount - 1 - k);
    return moved;
}

int DrawDamage::AmbientEnd(const DrawList& list) {
    for (int q = QuadCount(list); q > 0; --q)
        if (Ambient(list, q - 1)) return q;
    return 0;
}

bool DrawDamage::SameTail(const DrawList& a, int aFrom, const DrawList& b, int bFrom) {
    const int count = QuadCount(a) - aFrom;
    if (aFrom < 0 || bFrom < 0 || count < 0 || count != QuadCount(b) - bFrom) return false;
    const auto aCmd = CommandPerQuad(a), bCmd = CommandPerQuad(b);
    for (int k = 0; k < count; ++k) {
        if (!SameState(aCmd[aFrom + k], bCmd[bFrom + k]) || !a.QuadLooksSame(aFrom + k, b, bFrom + k)) return false;
    }
    return true;
}

}  // namespace engine
