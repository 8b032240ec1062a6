#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace engine {

// Where a text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A line or block of text in UTF-8, drawn in its object's rectangle and wrapped to its width.
class Text : public Graphic {
  public:
    std::string text;
    // In layout units (the canvas scales it with everything else).
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    // False lets a long line run past the rectangle's sides instead of wrapping.
    bool wrap = true;
};

}  // namespace engine
