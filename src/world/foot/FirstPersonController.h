#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vector.h"

namespace game {

class MoveStick;

// The on-foot player's legs and neck, on the player object with its rigid body: WASD or the
// arrows (or the on-screen stick on a touch screen) walk it, the look axes turn it sideways
// and tilt its view up and down. Walls and furniture stop it, as its body meets them.
class FirstPersonController : public engine::Component {
  public:
    engine::Ref<engine::GameObject> view;  // the child holding the camera: tilted up and down
    engine::Ref<MoveStick> stick;          // shown only on a touch screen
    float walkSpeed = 3.5f;                // metres per second of game time
    // Degrees per unit of the look axes: a drag over the screen's height (100 units at the
    // look pad's default sensitivity) turns the view by 200 degrees.
    float lookDegrees = 2;
    float pitchLimit = 70;  // degrees up or down from level

    // The walk the keys and the stick ask for now, in the player's own frame (x right,
    // y forward), within the unit circle.
    engine::Vector2 WalkInput() const;

  protected:
    // Reads the keys, the stick and the look axes; nothing while the game is stopped or the
    // level is lost.
    void OnFrame() override;
    // Sets the body's level speed to the walk asked for, keeping its fall.
    void OnPhysicsStep() override;
    void OnDisable() override;

  private:
    engine::Vector3 wish_;
    float pitch_ = 0;
};

}  // namespace game
