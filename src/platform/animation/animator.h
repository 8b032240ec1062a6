#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace engine {

// A row of the designer's table: setting `trigger` while in `from` (empty: any state) moves
// the animator to state `to`.
struct AnimatorTransition {
    std::string trigger;
    std::string to;
    std::string from;
};

// A procedural stand-in for a state's clip, for the desktop look. Offsets are added to the
// target's local transform and taken off again when the state ends.
struct StateMotion {
    enum class Kind {
        Bob,   // local position += axis * amplitude * sin(2 pi frequency t)
        Rock,  // local rotation *= amplitude degrees * sin(2 pi frequency t) about axis
        Spin,  // local rotation *= amplitude degrees per second * t about axis
    };
    std::string state;
    Kind kind = Kind::Bob;
    Vector3 axis = Vector3::Up();
    float amplitude = 0.1f;
    float frequency = 1.0f;
};

// A state machine driven by named triggers. A trigger stays set until a transition takes it
// or it is reset; the animator looks for a transition when a trigger is set and every frame.
class Animator final : public Component {
  public:
    // The state before any trigger.
    std::string entryState = "Idle";
    std::vector<AnimatorTransition> transitions;
    std::vector<StateMotion> motions;
    // What the motions move; empty means the animator's own object. Point it at the model
    // (a child) when other code, such as an agent, moves the object itself.
    Ref<GameObject> motionTarget;

    // Sets the trigger and takes the first matching transition at once. A transition to the
    // current state keeps it running rather than restarting it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // The last trigger set, whether or not a transition took it; "" before any.
    const std::string& LastTrigger() const { return lastTrigger_; }
    const std::string& CurrentState() const;
    // Game seconds since the current state began.
    float StateTime() const { return stateTime_; }
    // Enters `state` at once, transitions or not; replaying the current state restarts it.
    void Play(std::string_view state);

  protected:
    // Advances the state's motion by the frame's game delta, then looks for a transition.
    void OnFrame() override;
    // Takes the motion's offset off, so a disabled animator leaves the rest pose.
    void OnDisable() override;

  private:
    void TryTransition();
    void Enter(std::string_view state);
    void ApplyMotion();
    void RemoveMotion();
    const StateMotion* MotionOf(std::string_view state) const;

    std::string state_;
    bool entered_ = false;
    std::string lastTrigger_;
    std::vector<std::string> setTriggers_;
    float stateTime_ = 0;
    Ref<GameObject> moved_;
    Vector3 positionOffset_;
    Quaternion rotationOffset_;
};

}  // namespace engine
