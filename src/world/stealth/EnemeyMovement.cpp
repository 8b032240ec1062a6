/*
 * Moves one creature by a fixed order of decisions in each frame: death, then a missing target,
 * then an empty patrol list, and only then the distance to the target, which picks Patrol or Run.
 * Both steer through the handles found in OnStart, and a component that is absent is skipped.
 * PlayerCapture is the lasting result: nothing here clears it, and it ends patrolling.
 */
#include "world/stealth/EnemeyMovement.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "state/SharedInstance.h"

namespace game {

using namespace engine;

namespace {
constexpr float kPatrolSpeed = 2;
constexpr float kRunSpeed = 3;
constexpr float kCaptureRadius = 3;
constexpr float kPointPassed = 1;  // a patrol point closer than this is passed on
constexpr float kTurnRate = 5;     // share of the turn per second of game time
}  // namespace

void EnemeyMovement::OnStart() {
    SharedInstanceRule::FirstLiveOneWins(instance, *this);
    takerest = false;
    agent = Ref<NavMeshAgent>(Owner().GetComponent<NavMeshAgent>());
    anim = Ref<Animator>(Owner().GetComponent<Animator>());
    audio = Ref<AudioSource>(Owner().GetComponent<AudioSource>());
}

void EnemeyMovement::OnFrame() {
    if (!isalive) {
        // isDead is a one-shot request: clearing it keeps the trigger and the sound from repeating
        // on every later frame, while isalive stays false.
        if (isDead) {
            Trigger("Die");
            if (AudioSource* source = audio.Get()) source->PlayOneShot(DeadSound);
            SetSpeed(0);
            isDead = false;
        }
        return;
    }
    GameObject* hunted = target.Get();
    if (!hunted) {
        Log::Info("Tarfet Null");
        Trigger("Idle");
        SetSpeed(0);
        return;
    }
    float distance = Distance(hunted->Position(), Owner().Position());
    if (waypoints.empty()) {
        Log::Info("WaYpoint Zero");
        return;
    }
    // With the default radius of 10, a target at 10.5 is ignored and one at exactly 10 is chased.
    // After a capture, a target beyond the radius matches neither line, so the agent keeps its
    // last speed and destination.
    if (distance > LookRadius && !PlayerCapture) Patrol();
    if (distance <= LookRadius) Run(distance);
}

void EnemeyMovement::Patrol() {
    const auto count = static_cast<int32_t>(waypoints.size());
    if (currentWaypoint < 0 || currentWaypoint >= count) currentWaypoint = 0;
    SetSpeed(kPatrolSpeed);
    Trigger("Walk");
    GameObject* point = waypoints[static_cast<size_t>(currentWaypoint)].Get();
    // A point destroyed since counts as passed, so the patrol goes on over the rest.
    if (point) {
        if (NavMeshAgent* walker = agent.Get()) walker->SetDestination(point->Position());
        Face(point->Position());
    }
    if (!point || Distance(Owner().Position(), point->Position()) < kPointPassed)
        currentWaypoint = currentWaypoint + 1 >= count ? 0 : currentWaypoint + 1;
}

void EnemeyMovement::Run(float distance) {
    iswalking = false;
    isrunning = true;
    Trigger("Run");
    SetSpeed(kRunSpeed);
    Vector3 at = target->Position();
    if (NavMeshAgent* walker = agent.Get()) walker->SetDestination(at);
    if (distance <= kCaptureRadius && !PlayerCapture) {
        PlayerCapture = true;
        Face(at);
    }
}

void EnemeyMovement::Face(Vector3 point) {
    GameObject& self = Owner();
    // Dropping the height after normalizing leaves almost nothing when the point is straight above
    // or below; such a direction gives no heading, so the turn is skipped.
    Vector3 direction = (point - self.Position()).Normalized();
    direction.y = 0;
    if (direction.SqrMagnitude() < 1e-8f) return;
    // A 0.02 s frame turns a tenth of the remaining angle; from 0.2 s upwards the clamp makes it
    // the whole turn and no more.
    float share = std::clamp(kTurnRate * Time::Delta(), 0.0f, 1.0f);
    self.SetRotation(
        Quaternion::Slerp(self.Rotation(), Quaternion::LookRotation(direction), share));
}

void EnemeyMovement::Trigger(const char* name) {
    if (Animator* animator = anim.Get()) animator->SetTrigger(name);
}

void EnemeyMovement::SetSpeed(float speed) {
    if (NavMeshAgent* walker = agent.Get()) walker->speed = speed;
}

const CallTable* EnemeyMovement::Calls() const {
    static const CallTable table =
        CallTable::Of<EnemeyMovement>({{"OpeningDoor", &EnemeyMovement::OpeningDoor}});
    return &table;
}

}  // namespace game
