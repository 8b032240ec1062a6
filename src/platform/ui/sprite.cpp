/*
 * Builds shared sprites, from a name alone or with a checked pixel buffer. The dimensions are set
 * only after the check, so a refused buffer leaves them at zero and HasPixels false.
 */
#include "platform/ui/sprite.h"

#include "platform/core/log.h"

namespace engine {

SpriteHandle MakeSprite(std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    return sprite;
}

SpriteHandle MakeSprite(std::string name, int width, int height, std::vector<uint8_t> pixels) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    // The signs are tested before the casts, which would turn a negative size into a huge one, and
    // multiplying as size_t avoids int overflow. A 2x2 picture needs 16 bytes.
    bool fits = width > 0 && height > 0 &&
                pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (!fits) {
        Log::Error("sprite \"" + sprite->name + "\": " + std::to_string(pixels.size()) +
                   " bytes do not make " + std::to_string(width) + "x" + std::to_string(height) +
                   " RGBA pixels; drawn by name instead");
        return sprite;
    }
    sprite->width = width;
    sprite->height = height;
    sprite->pixels = std::move(pixels);
    return sprite;
}

}  // namespace engine
