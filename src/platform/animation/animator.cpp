/*
 * Steps a trigger-driven state machine and lays a computed motion over the target's transform.
 * Setting a trigger or passing a frame looks for a matching row, and a match that changes the
 * state goes through Play. The motion's offset is taken off and worked out afresh from the state
 * time each time it is applied, so offsets do not pile up from frame to frame.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace engine {

namespace {
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void Animator::SetTrigger(std::string_view name) {
    lastTrigger_ = std::string(name);
    if (!IsTriggerSet(name)) setTriggers_.push_back(lastTrigger_);
    TryTransition();
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase(setTriggers_, name);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(setTriggers_.begin(), setTriggers_.end(), name) != setTriggers_.end();
}

const std::string& Animator::CurrentState() const {
    return entered_ ? state_ : entryState;
}

void Animator::Play(std::string_view state) {
    RemoveMotion();
    Enter(state);
}

void Animator::OnFrame() {
    stateTime_ += Owner().GetEngine().GetClock().Delta();
    ApplyMotion();
    TryTransition();
}

void Animator::OnDisable() {
    RemoveMotion();
}

// Rows are tried in table order and at most one is taken per call. A row leading to the current
// state still uses up its trigger, though the state runs on.
void Animator::TryTransition() {
    const std::string& current = CurrentState();
    for (const AnimatorTransition& row : transitions) {
        if (!row.from.empty() && row.from != current) continue;
        if (!IsTriggerSet(row.trigger)) continue;
        ResetTrigger(row.trigger);
        if (row.to != current) Play(row.to);
        return;
    }
}

void Animator::Enter(std::string_view state) {
    state_ = std::string(state);
    entered_ = true;
    stateTime_ = 0;
    ApplyMotion();
}

const StateMotion* Animator::MotionOf(std::string_view state) const {
    for (const StateMotion& motion : motions)
        if (motion.state == state) return &motion;
    return nullptr;
}

// Undoes the stored offset instead of restoring a saved pose, which would also wipe out moves made
// by other code since.
void Animator::RemoveMotion() {
    if (GameObject* target = moved_.Get()) {
        target->SetLocalPosition(target->LocalPosition() - positionOffset_);
        target->SetLocalRotation(target->LocalRotation() * rotationOffset_.Inverse());
    }
    moved_.Reset();
    positionOffset_ = {};
    rotationOffset_ = {};
}

void Animator::ApplyMotion() {
    RemoveMotion();
    const StateMotion* motion = MotionOf(CurrentState());
    if (!motion || !IsActiveAndEnabled()) return;
    GameObject* target = motionTarget ? motionTarget.Get() : &Owner();
    // With frequency 1 and amplitude 0.1, a Bob at 0.25 seconds has a wave of 1 and sits 0.1 along
    // its axis.
    float wave = std::sin(kTwoPi * motion->frequency * stateTime_);
    switch (motion->kind) {
        case StateMotion::Kind::Bob:
            positionOffset_ = motion->axis * (motion->amplitude * wave);
            break;
        case StateMotion::Kind::Rock:
            rotationOffset_ = Quaternion::AngleAxis(motion->amplitude * wave, motion->axis);
            break;
        case StateMotion::Kind::Spin:
            rotationOffset_ = Quaternion::AngleAxis(motion->amplitude * stateTime_, motion->axis);
            break;
    }
    target->SetLocalPosition(target->LocalPosition() + positionOffset_);
    target->SetLocalRotation(target->LocalRotation() * rotationOffset_);
    // Remembered so that the offset comes off the same object even if motionTarget changes.
    moved_ = target;
}

}  // namespace engine
