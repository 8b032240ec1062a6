#pragma once

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace engine {

class Engine;

// How a canvas turns its reference layout into pixels.
enum class CanvasScaleMode {
    ConstantPixelSize,    // one layout unit is `scaleFactor` pixels at any screen size
    ScaleWithScreenSize,  // the reference resolution is fitted to the screen by `matchMode`
};

enum class CanvasMatchMode {
    // Blends between fitting the width (match 0) and the height (match 1), geometrically, so
    // that 0.5 treats a screen twice as wide and half as high as the reference the same.
    MatchWidthOrHeight,
    Expand,  // the whole reference area stays on screen (the smaller of the two ratios)
    Shrink,  // the reference area covers the screen (the larger ratio)
};

// The root of a screen-space overlay: its object's descendants with a UIRect are laid out in
// its units and drawn over every camera's view, in hierarchy order (later siblings on top).
// The canvas covers the whole screen; its own object's transform is ignored. A canvas below
// another canvas is laid out as an ordinary element of the outer one.
class Canvas : public Component {
  public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // The screen size the layout was made for (ScaleWithScreenSize).
    Vector2 referenceResolution{1280, 720};
    CanvasMatchMode matchMode = CanvasMatchMode::MatchWidthOrHeight;
    // 0 fits the width, 1 the height; clamped to 0..1.
    float matchWidthOrHeight = 0.5f;
    // Pixels per layout unit (ConstantPixelSize); a value not above 0 is taken as 1.
    float scaleFactor = 1;
    // Canvases draw by this order, lower first; equal orders draw in creation order.
    int sortOrder = 0;

    // Pixels per layout unit on a screen of `screenSize` pixels.
    float ScaleFactorFor(Vector2 screenSize) const;
    // The same on the engine's screen now.
    float ScaleFactor() const;
    // The canvas's size in layout units on the engine's screen now.
    Vector2 Size() const;
};

// The engine's screen size in pixels, without creating a Screen service (the default size
// when none is installed): safe to call from inside any frame stage.
Vector2 UIScreenSize(const Engine& engine);

}  // namespace engine
