#pragma once

#include "platform/math/vector.h"
#include "platform/ui/screen_rect.h"

namespace engine::web {

// A rectangle in the page's CSS pixels, from the top-left of the canvas.
struct CssRect {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const CssRect&) const = default;
};

// Where the page's text box goes so that it covers `field`, a rectangle in the game's pixels
// from the bottom-left of a canvas of `canvasPixels`, drawn over `canvasCss` CSS pixels (the
// device pixel ratio between them). A canvas without pixels gives an empty rectangle.
CssRect TextFieldPlace(const ScreenRect& field, Vector2 canvasPixels, Vector2 canvasCss);

}  // namespace engine::web
