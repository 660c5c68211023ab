#pragma once
// Integer 2D vector for grid cells and pixel sizes.

namespace engine {

// Exact value type: == compares the integers.
struct Vector2Int {
    int x = 0, y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}

    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr bool operator==(Vector2Int a, Vector2Int b) = default;
};

}  // namespace engine
