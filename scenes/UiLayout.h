#pragma once
// Where an interface element sits in its parent: anchors, pivot, position and size, the values
// an editor would set on a rect transform. Named constructors cover the usual cases.
#include "platform/math/Vector2.h"

struct UiLayout {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 position;
    engine::Vector2 size{100, 100};

    // A fixed-size element centred on a point of the parent given by `anchor` (0..1 each axis).
    static UiLayout At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
        return {anchor, anchor, {0.5f, 0.5f}, position, size};
    }
    static UiLayout Center(engine::Vector2 position, engine::Vector2 size) {
        return At({0.5f, 0.5f}, position, size);
    }
    // Fills the parent, inset by `inset` on every side.
    static UiLayout Fill(float inset = 0) {
        return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}};
    }
    // A band along the bottom of the parent, `height` tall, inset from the sides and the bottom.
    static UiLayout Bottom(float height, float sideInset, float bottomInset) {
        return {{0, 0}, {1, 0}, {0.5f, 0}, {0, bottomInset}, {-2 * sideInset, height}};
    }
};
