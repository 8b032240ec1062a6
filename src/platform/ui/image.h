#pragma once

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace engine {

enum class ImageType {
    Simple,  // the sprite stretched over the rectangle
    Filled,  // only the part given by the fill amount, method and origin
};

enum class FillMethod {
    Horizontal,  // origin 0 fills from the left, 1 from the right
    Vertical,    // origin 0 fills from the bottom, 1 from the top
    Radial360,   // a sweep about the centre; origin 0 starts at the bottom, 1 right, 2 top, 3 left
};

// A sprite (or a plain rectangle of its colour without one) drawn over its object's rectangle.
class Image : public Graphic {
  public:
    SpriteHandle sprite;
    // Shown instead of `sprite` while set; toggles swap faces through it.
    SpriteHandle overrideSprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    // Radial fills sweep clockwise when true.
    bool fillClockwise = true;
    // Keeps the sprite's width to height when it has pixels, fitted inside the rectangle.
    bool preserveAspect = false;

    // What is drawn: the override sprite when set, else the sprite (either may be empty).
    const SpriteHandle& ActiveSprite() const { return overrideSprite ? overrideSprite : sprite; }

    // The drawn part of a filled image, 0..1. Values outside are clamped (so ten steps of 0.1
    // reach exactly 1), NaN reads as 0.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

  private:
    float fillAmount_ = 1;
};

}  // namespace engine
