#pragma once

#include "platform/core/component.h"

namespace engine {

// The touch-look pad: a drag that begins over its rectangle turns into the "Mouse X" and
// "Mouse Y" virtual axes while the press lasts, wherever the pointer goes. It takes no press:
// the same press still reaches the game, so it may cover the whole screen. A press that a
// clickable widget takes does not drag the pad.
class TouchPad : public Component {
  public:
    static constexpr const char* kHorizontalAxis = "Mouse X";
    static constexpr const char* kVerticalAxis = "Mouse Y";

    // Each frame's axis value is the pointer's movement that frame as a fraction of the
    // screen height, times these (so a drag reads the same at any resolution). Up and right
    // are positive.
    float horizontalSensitivity = 100;
    float verticalSensitivity = 100;

    // True while a press that began on it is held.
    bool Dragging() const { return drags_ > 0; }

  protected:
    void OnDisable() override { drags_ = 0; }

  private:
    friend class UIEventSystem;
    int drags_ = 0;
};

}  // namespace engine
