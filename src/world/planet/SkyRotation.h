#pragma once

#include "platform/core/component.h"
#include "state/GameNamespace.h"

namespace game {

// Turns the scene's sky box with game time.
class SkyRotation : public Component {
  public:
    static constexpr float rotationSpeed = 0.5f;  // degrees per second of game time

  protected:
    // Every frame: the sky's "_Rotation" becomes game time times rotationSpeed.
    void OnFrame() override;
};

}  // namespace game
