#pragma once

#include <algorithm>
#include <cmath>

#include "platform/math/vector.h"

namespace engine {

// An axis-aligned rectangle in screen pixels from the bottom-left; never a negative size.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;

    // The rectangle spanned by two corners in any order.
    static ScreenRect FromCorners(Vector2 a, Vector2 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside, so a press on the border of two touching buttons finds one.
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    // The overlap; a zero-sized rectangle at the nearer edge when they do not meet.
    ScreenRect Intersect(const ScreenRect& o) const {
        float left = std::max(x, o.x), bottom = std::max(y, o.y);
        float right = std::max(left, std::min(x + width, o.x + o.width));
        float top = std::max(bottom, std::min(y + height, o.y + o.height));
        return {left, bottom, right - left, top - bottom};
    }
    bool operator==(const ScreenRect&) const = default;
};

}  // namespace engine
