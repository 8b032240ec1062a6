#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture for images. Interface art is drawn by code at the size it is shown, so most
// sprites carry only the name of the drawing ("panel", "pause"); a sprite made from pixels
// carries them too. Shared and never changed once made: images hold it by SpriteHandle.
struct Sprite {
    std::string name;
    // 8-bit straight RGBA, rows from the top; empty when the name alone says what to draw.
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    bool HasPixels() const { return width > 0 && height > 0 && !pixels.empty(); }
};

using SpriteHandle = std::shared_ptr<const Sprite>;

// A sprite drawn by name.
SpriteHandle MakeSprite(std::string name);
// A sprite with pixels; a pixel count that does not match width × height × 4 is refused with
// an error line and gives a sprite of the name alone.
SpriteHandle MakeSprite(std::string name, int width, int height, std::vector<uint8_t> pixels);

}  // namespace engine
