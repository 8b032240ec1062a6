#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "world/EnemyDirection.h"

namespace content {

// Carries a direction marker from goal to goal: its object stands on the ground under the
// first goal not yet reached, and once every goal is reached the marker goes.
class GoalMarker : public engine::Component {
  public:
    struct Goal {
        engine::Ref<engine::GameObject> place;
        std::function<bool()> reached;
    };
    std::vector<Goal> Goals;
    engine::Ref<game::EnemyDirection> Marker;

  protected:
    // Before the marker's own step, which reads this object's position.
    void OnFrame() override;
};

}  // namespace content
