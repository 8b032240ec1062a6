#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector.h"
#include "platform/ui/screen_rect.h"

namespace engine {

// Screen rectangles that something else draws over (an ad network's banners), for a screen of
// the given size in pixels.
using ReservedAreas = std::function<std::vector<ScreenRect>(Vector2 screenSize)>;

// The part of `area` that meets none of `reserved` and holds the biggest copy of a rectangle
// of `shape` (its aspect is what counts); `area` itself when nothing is reserved in it, and a
// zero-sized rectangle at its centre when nothing is left.
ScreenRect LargestClearRect(const ScreenRect& area, const std::vector<ScreenRect>& reserved,
                            Vector2 shape);

// Where a marker of `halfSize` centred at `point` draws nothing over `reserved` and stays inside
// `screen`: the point itself when it is clear, else the nearest clear spot just beside the
// rectangles it falls in (the nearest in-screen spot when none is clear).
Vector2 KeepPointClear(Vector2 point, Vector2 halfSize, const ScreenRect& screen,
                       const std::vector<ScreenRect>& reserved);

// Keeps a UI element off reserved parts of the screen: every frame its pivot goes to the
// centre of the clear part of its parent's rectangle that best holds the element's own
// shape. It moves the element through its anchored position; scale tweens still pop it.
class KeepClear : public Component {
  public:
    ReservedAreas reserved;

    // Places it now; false (and nothing moves) without a rectangle above it.
    bool Place();

  protected:
    // Before the first frame is drawn, so the element never shows where it will not stay.
    void OnStart() override { Place(); }
    void OnFrame() override { Place(); }
};

}  // namespace engine
