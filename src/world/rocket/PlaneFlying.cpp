/*
 * Steps the plane straight towards the current target and, on arrival, advances the index and
 * snaps to the next target's rotation.
 */
#include "world/rocket/PlaneFlying.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace game {

using namespace engine;

namespace {
constexpr float kArrivalDistance = 0.5f;
}  // namespace

void PlaneFlying::OnPhysicsStep() {
    Log::Info("Moving");
    const auto count = static_cast<int32_t>(TargetPos.size());
    // Also covers an empty list, where the plane stays put.
    if (CurrentTar < 0 || CurrentTar >= count) return;
    GameObject* target = TargetPos[static_cast<size_t>(CurrentTar)].Get();
    if (!target) return;

    GameObject& plane = Owner();
    Vector3 goal = target->Position();
    plane.SetPosition(MoveTowards(plane.Position(), goal, Speed));
    if (Distance(plane.Position(), goal) < kArrivalDistance) {
        Log::Info("Length " + std::to_string(count));
        // With three points the index runs 0, 1, 2 and back to 0.
        CurrentTar = CurrentTar + 1 >= count ? 0 : CurrentTar + 1;
        if (GameObject* next = TargetPos[static_cast<size_t>(CurrentTar)].Get())
            plane.SetRotation(next->Rotation());
    }
}

}  // namespace game
