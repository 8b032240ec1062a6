#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

// Flies its plane around a loop of target points, a fixed distance per physics step: at a
// lower time scale there are fewer steps, so the plane slows down with the game.
class PlaneFlying : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> TargetPos;  // the loop; at least one point
    float Speed = 2;         // distance moved per physics step, world units
    int32_t CurrentTar = 0;  // index of the point being flown to

  protected:
    // Moves towards the current point; within 0.5 units of it, turns to the next point's
    // rotation and heads for it.
    void OnPhysicsStep() override;
};

}  // namespace game
