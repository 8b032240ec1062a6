#pragma once

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace engine {

// Something a UI element draws: a text or an image, in its object's rectangle.
class Graphic : public Component {
  public:
    // The designer's colour; its alpha is multiplied by the render opacity when drawn.
    Color color = Color::White();
    // False lets presses pass through to what lies below: a widget on this object does not
    // take presses then.
    bool raycastTarget = true;

    // A multiplier on the colour's alpha, 0..1, for fades; separate from `color`. Values
    // outside are clamped, NaN reads as 0.
    float Opacity() const { return opacity_; }
    void SetOpacity(float opacity);

    // The colour to draw with: `color` with its alpha times the opacity.
    Color DrawColor() const;

  private:
    float opacity_ = 1;
};

}  // namespace engine
