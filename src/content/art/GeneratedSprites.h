#pragma once

#include "platform/render/sprite_source.h"

namespace content {

// The game's interface art (SpriteGenerator) as the renderer's sprite source; the icon is the
// golden star.
class GeneratedSprites final : public engine::SpriteSource {
  public:
    bool Has(std::string_view name) const override;
    engine::RgbaImage Draw(std::string_view name, int width, int height) const override;
    engine::RgbaImage Icon(int side) const override;
};

}  // namespace content
