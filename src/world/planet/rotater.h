#pragma once

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace game {

// Spins a prop by a fixed angle per frame, so its speed follows the frame rate.
class rotater : public engine::Component {
  public:
    engine::Vector3 Rotate;  // Euler degrees applied in its own space every frame

  protected:
    void OnFrame() override;
};

}  // namespace game
