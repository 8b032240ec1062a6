#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "world/stealth/EnemyDirection.h"

namespace game {

// Carries a direction marker from goal to goal: its object stands on the ground under the
// first goal not yet reached, and once every goal is reached the marker goes. Each goal
// reached earns its score once and says so on the HUD's message line.
class GoalMarker : public engine::Component {
  public:
    struct Goal {
        engine::Ref<engine::GameObject> place;
        std::function<bool()> reached;
        int score = 0;        // added to the player's score, in the HUD's steps of 10
        std::string message;  // shown on the HUD's message line when it is reached
        bool rewarded = false;
    };
    std::vector<Goal> Goals;
    engine::Ref<game::EnemyDirection> Marker;

  protected:
    // Before the marker's own step, which reads this object's position.
    void OnFrame() override;

  private:
    static void Reward(Goal& goal);
};

}  // namespace game
