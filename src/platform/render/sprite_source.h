#pragma once

#include <string_view>

#include "platform/core/service.h"
#include "platform/render/rgba_image.h"

namespace engine {

// The largest side, in pixels, that a sprite is asked for.
inline constexpr int kMaxSpriteSide = 4096;

// Where the renderer gets the pixels of a sprite that carries only a name (see Sprite): the
// game's art, drawn at the size it is shown. The runner installs one on the engine as a
// service; without one, every named sprite is drawn as a plain rectangle.
class SpriteSource : public Service {
  public:
    // Whether Draw knows the name.
    virtual bool Has(std::string_view name) const = 0;
    // The named sprite at width × height pixels, each side 1..kMaxSpriteSide, straight RGBA;
    // empty for a name it does not know.
    virtual RgbaImage Draw(std::string_view name, int width, int height) const = 0;
    // The application's icon at side × side pixels, in its own colours; empty for none.
    virtual RgbaImage Icon(int /*side*/) const { return {}; }
};

}  // namespace engine
