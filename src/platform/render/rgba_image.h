#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Pixels as 8-bit red, green, blue, alpha (straight, not premultiplied), rows from the top:
// the order image files and screenshots use.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    RgbaImage() = default;
    // Transparent black of the given size; a side below 1 gives an empty image.
    RgbaImage(int w, int h)
        : width(w > 0 && h > 0 ? w : 0),
          height(w > 0 && h > 0 ? h : 0),
          pixels(size_t(width) * size_t(height) * 4, 0) {}

    bool Empty() const { return width == 0 || height == 0; }
    // The pixel at column x, row y from the top; unchecked.
    uint8_t* At(int x, int y) { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* At(int x, int y) const {
        return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    }
};

}  // namespace engine
