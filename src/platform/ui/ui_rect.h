#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/math/vector.h"
#include "platform/ui/screen_rect.h"

namespace engine {

class Canvas;
class GameObject;

// The layout of a UI element inside its parent's rectangle, in the canvas's units. The
// anchors are fractions of the parent's rectangle; with both at one point the element has
// the size `sizeDelta`, with them apart it stretches with the parent, `sizeDelta` adding to
// the span. The pivot (a fraction of the element) sits at the anchors' reference point plus
// the anchored position.
//
// Position and scale live on the object's transform, so that move and scale tweens of the
// object move and pop the element: the anchored position is the local position's x and y,
// and the local scale's x and y scale the element and everything under it about its pivot.
// Rotation is not part of the layout. An object under a canvas without a UIRect fills its
// parent's rectangle (and still scales by its local scale).
class UIRect : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    Vector2 AnchoredPosition() const;
    // Writes the local position's x and y; z stays.
    void SetAnchoredPosition(Vector2 position);
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Stretches over the whole parent rectangle with no offset.
    void FillParent();

    // Its rectangle on the screen now; nullopt when no canvas is above it.
    std::optional<ScreenRect> ScreenRectangle() const;
    // Moves the element (through its anchored position) so that its pivot lands on the
    // screen point. False, and nothing moves, when no canvas is above it or a parent's scale
    // is 0.
    bool SetScreenPosition(Vector2 screenPoint);
};

// The element's rectangle on the screen now, resolved through its parents up to the
// outermost canvas above it; nullopt when there is none. For an object without a UIRect it is
// its parent's rectangle (a canvas: the whole screen).
std::optional<ScreenRect> ScreenRectOf(const GameObject& object);
// The centre of that rectangle: where `click PATH` presses for a widget.
std::optional<Vector2> ScreenCenterOf(const GameObject& object);
// The outermost enabled canvas at or above the object, or nullptr.
Canvas* CanvasOf(const GameObject& object);

// How an element maps to the screen: screen point = origin + scale × local point, where the
// local rectangle starts at rectMin (the pivot is the local origin). For the layout walk.
struct UIFrame {
    Vector2 origin;
    Vector2 scale{1, 1};
    Vector2 rectMin;
    Vector2 rectSize;

    ScreenRect Screen() const;
};

// The frame of a canvas on a screen of `screenSize` pixels: the whole screen.
UIFrame CanvasFrame(const Canvas& canvas, Vector2 screenSize);
// The frame of `child` inside its parent's frame.
UIFrame ChildFrame(const UIFrame& parent, const GameObject& child);
// The object's frame resolved up to its outermost canvas; nullopt when there is none.
std::optional<UIFrame> FrameOf(const GameObject& object);

}  // namespace engine
