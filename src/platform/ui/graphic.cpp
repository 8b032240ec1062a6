/*
 * Keeps the fade multiplier in 0..1 and applies it to a copy, leaving `color` unchanged.
 */
#include "platform/ui/graphic.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Graphic::SetOpacity(float opacity) {
    opacity_ = std::isnan(opacity) ? 0 : std::clamp(opacity, 0.0f, 1.0f);
}

Color Graphic::DrawColor() const {
    Color c = color;
    c.a *= opacity_;
    return c;
}

}  // namespace engine
