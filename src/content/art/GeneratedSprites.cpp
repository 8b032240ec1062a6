/*
 * Adapts the sprite generator to the renderer's interface: Has and Draw forward by name, and Icon
 * recolours the generated star.
 */
#include "content/art/GeneratedSprites.h"

#include "content/art/SpriteGenerator.h"

namespace content {

bool GeneratedSprites::Has(std::string_view name) const {
    return IsGeneratedSprite(name);
}

engine::RgbaImage GeneratedSprites::Draw(std::string_view name, int width, int height) const {
    return GenerateSprite(name, width, height);
}

engine::RgbaImage GeneratedSprites::Icon(int side) const {
    engine::RgbaImage icon = GenerateSprite("star", side, side);
    // Pixels are four bytes each. The three colour bytes are replaced and the fourth, alpha, is
    // left alone, which keeps the star's smooth edges.
    for (size_t i = 0; i < icon.pixels.size(); i += 4) {
        icon.pixels[i + 0] = 255;
        icon.pixels[i + 1] = 200;
        icon.pixels[i + 2] = 60;
    }
    return icon;
}

}  // namespace content
