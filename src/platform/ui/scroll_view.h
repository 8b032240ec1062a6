#pragma once

#include <optional>

#include "platform/core/handle.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/selectable.h"

namespace engine {

class UIRect;

// A window onto a larger content element: its own rectangle is the view, and everything
// under it is clipped to that rectangle (drawing and presses). Dragging or turning the
// wheel over it moves the content, never past its edges. A press on it is taken from the
// game; a button inside that is dragged further than a few pixels hands the press over to
// the scroll view, so lists of buttons still scroll.
class ScrollView : public Selectable {
  public:
    // The moving element, a descendant of the scroll view (usually a child).
    Ref<UIRect> content;
    bool horizontal = false;
    bool vertical = true;
    // Layout units the content moves per wheel notch.
    float scrollSensitivity = 20;

    // Per axis: 0 shows the content's left or bottom edge, 1 its right or top edge. An axis
    // along which the content fits inside the view reads 0.
    Vector2 NormalizedPosition() const;
    // Moves the content to show that place; values are clamped to 0..1. An axis along which
    // the content fits inside the view does not move.
    void SetNormalizedPosition(Vector2 position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);

    // Moves the content by screen pixels along the enabled axes, stopping at its edges.
    void ScrollByPixels(Vector2 pixels);
    // Wheel notches: positive shows what lies above (or to the left, horizontal only).
    void ScrollByNotches(float notches);

  protected:
    void OnPointerDrag(const PointerEvent& event) override;

  private:
    // The view's and the content's rectangles on the screen; false without both.
    bool Ranges(ScreenRect& view, ScreenRect& contentRect) const;
    void MoveContent(Vector2 pixels);
};

}  // namespace engine
