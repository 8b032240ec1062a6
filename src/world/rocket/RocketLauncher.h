#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/templates.h"

namespace game {

// Fires rockets along its own forward on the fire button, or on Space or Enter, one per 0.5
// scaled seconds, and slows the whole game to half speed while it exists.
class RocketLauncher : public engine::Component {
  public:
    engine::TemplateRef RocketPrefab;  // the rocket: a template whose root carries a rigid body
    engine::Ref<engine::GameObject>
        RocketPos;               // where a rocket is created, and its initial rotation
    bool RocketEnabled = false;  // cooldown latch: true from a shot until 0.5 seconds later
    float Speed = 0;             // launch speed, world units per second

    // Fires one rocket unless the cooldown latch is set or the level is lost. A launcher that
    // is not active and enabled (a level that is not being played) does nothing, so one fire
    // button may be bound to the launchers of every level.
    void Attack();
    // Clears the cooldown latch; called by name 0.5 scaled seconds after a shot.
    void RocketDisabled();

    const engine::CallTable* Calls() const override;

  protected:
    // Before its first frame: the game runs at half speed from here on.
    void OnStart() override;
    // Space or Enter going down fires, as the fire button does, unless a panel is open: its
    // backdrop takes the presses, and so the keys, from the game behind it.
    void OnFrame() override;
};

}  // namespace game
