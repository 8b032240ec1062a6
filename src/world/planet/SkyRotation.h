#pragma once

#include "platform/core/component.h"

namespace game {

// Turns the scene's sky box with game time.
class SkyRotation : public engine::Component {
  public:
    static constexpr float rotationSpeed = 0.5f;  // degrees per second of game time

  protected:
    // Every frame: the sky's "_Rotation" becomes game time times rotationSpeed.
    void OnFrame() override;
};

}  // namespace game
