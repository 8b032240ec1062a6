#pragma once

#include "platform/core/component.h"

namespace engine {

// Stacks the active children of its element from the top edge down, each at its own height
// and across the whole width, and makes the element as tall as the stack: a list whose rows
// come and go, such as the content of a scroll view. Children without a UIRect are skipped.
class VerticalLayout : public Component {
  public:
    float spacing = 0;  // between two rows
    float padding = 0;  // above the first row and below the last

    // Places the rows now; a caller that has just added or removed some and reads the
    // element's size (a scroll view's position) calls it first.
    void Arrange();

  protected:
    // Every frame, so the stack follows rows that appear, vanish or change height.
    void OnFrame() override { Arrange(); }
};

}  // namespace engine
