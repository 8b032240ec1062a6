#pragma once

#include "platform/core/component.h"

namespace game {

// Turns the planet by the virtual look axes, a fixed angle per frame for a given axis value.
// In the laser mode the planet holds still while the laser fires.
class EarthRotator : public engine::Component {
  public:
    float horizontalSpeed = 2;
    float verticalSpeed = 2;

  protected:
    // Every frame: turns in its own space by the look axes (not scaled by frame time); with
    // both axes at rest the planet's transform is left untouched.
    void OnFrame() override;
};

}  // namespace game
