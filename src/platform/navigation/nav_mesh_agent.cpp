/*
 * Keeps a mesh point in step with an object's transform and walks it along a list of corners. Each
 * frame runs Sync, then Plan if the path is dirty, then Walk, which writes the transform.
 * SetDestination runs the first two at once, so a path can be ready before the next frame. The
 * steps are linked by pathDirty_: a new destination, a fresh placement or an incomplete path sets
 * it, and Plan clears it.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/math/quaternion.h"

namespace engine {

namespace {
constexpr float kSamePoint = 0.01f;
// Object moves smaller than this are our own writes read back through the transform.
constexpr float kMovedByOthers = 1e-3f;
// A corner this close past the step's end is taken in the same step, so rounding leaves no
// sliver of path for an extra frame.
constexpr float kCornerSlack = 1e-3f;
}  // namespace

Navigation& NavMeshAgent::Nav() const {
    return Owner().GetEngine().System<Navigation>();
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    bool same = hasDestination_ && Distance(target, requested_) < kSamePoint;
    requested_ = target;
    hasDestination_ = true;
    if (!same) pathDirty_ = true;
    Navigation& navigation = Nav();
    if (!Sync(navigation)) return false;
    return !pathDirty_ || Plan(navigation);
}

Vector3 NavMeshAgent::Destination() const {
    return hasPath_ ? target_.position : requested_;
}

float NavMeshAgent::RemainingDistance() const {
    if (!hasPath_) return 0;
    float total = 0;
    Vector3 from = at_.position;
    for (Vector3 corner : corners_) {
        total += Distance(from, corner);
        from = corner;
    }
    return total;
}

bool NavMeshAgent::Sync(Navigation& navigation) {
    if (!navigation.EnsureMesh()) {
        placed_ = false;
        return false;
    }
    Vector3 position = Owner().Position();
    // The placement holds while the mesh generation is unchanged and the object is where it was
    // last seen or written.
    if (placed_ && generation_ == navigation.Generation() &&
        Distance(position, lastWritten_) < kMovedByOthers)
        return true;
    generation_ = navigation.Generation();
    // The offset comes off here and goes back on in Walk: with baseOffset 0.5, an object at y 2 is
    // looked up at y 1.5.
    auto spot = navigation.Place(position - Vector3{0, baseOffset, 0});
    if (!spot) {
        placed_ = false;
        return false;
    }
    at_ = *spot;
    lastWritten_ = position;
    placed_ = true;
    warned_ = false;
    // The old corners led from another spot or mesh, so a destination needs a new plan.
    pathDirty_ = hasDestination_;
    return true;
}

bool NavMeshAgent::Plan(Navigation& navigation) {
    // Cleared before the search, so a failed plan is not repeated every frame.
    pathDirty_ = false;
    hasPath_ = false;
    corners_.clear();
    auto end = navigation.Nearest(requested_);
    if (!end) return false;
    target_ = *end;
    hasPath_ = navigation.Corners(at_, target_, corners_, complete_);
    return hasPath_;
}

void NavMeshAgent::OnFrame() {
    // Zeroed first, so each early return below reports a standstill.
    velocity_ = {};
    Navigation& navigation = Nav();
    if (!Sync(navigation)) {
        WarnOnce();
        return;
    }
    if (!hasDestination_) return;
    if (pathDirty_ && !Plan(navigation)) return;
    float delta = Owner().GetEngine().GetClock().Delta();
    if (isStopped || speed <= 0 || delta <= 0) return;
    Walk(navigation, delta);
}

void NavMeshAgent::Walk(Navigation& navigation, float delta) {
    // Speed 3.5 over 0.02 s gives 0.07 m, but with 1.03 m left and stoppingDistance 1 only 0.03 m
    // is walked.
    float budget = std::min(speed * delta, RemainingDistance() - stoppingDistance);
    if (budget <= 0) return;
    const Vector3 start = at_.position;
    while (budget > 0 && !corners_.empty()) {
        Vector3 corner = corners_.front();
        float toCorner = Distance(at_.position, corner);
        bool reaches = toCorner <= budget + kCornerSlack;
        // Short of the corner, toCorner exceeds the positive budget, so the ratio stays below 1.
        Vector3 goal = reaches ? corner : Lerp(at_.position, corner, budget / toCorner);
        at_ = navigation.MoveAlongSurface(at_, goal);
        if (reaches) {
            corners_.erase(corners_.begin());
            budget = std::max(budget - toCorner, 0.0f);
        } else {
            budget = 0;
        }
    }
    // The corner list was clipped or the search gave up early: plan on from here.
    if (corners_.empty() && !complete_ && Distance(start, at_.position) > 0) pathDirty_ = true;

    GameObject& object = Owner();
    object.SetPosition(at_.position + Vector3{0, baseOffset, 0});
    lastWritten_ = object.Position();
    velocity_ = (at_.position - start) / delta;
    // With no corner left to face, the step just taken gives the heading.
    Vector3 heading = corners_.empty() ? at_.position - start : corners_.front() - at_.position;
    if (updateRotation) TurnTowards(heading, delta);
}

void NavMeshAgent::TurnTowards(Vector3 direction, float delta) {
    // Flattened so that slopes do not tilt the object; a nearly vertical direction leaves nothing
    // to face.
    direction.y = 0;
    if (direction.SqrMagnitude() < 1e-8f) return;
    GameObject& object = Owner();
    Quaternion current = object.Rotation();
    Quaternion wanted = Quaternion::LookRotation(direction.Normalized());
    float angle = Angle(current, wanted);
    float step = std::max(angularSpeed, 0.0f) * delta;
    // With 90 degrees to turn and a step of 12, Slerp gets 12/90, about 0.13.
    if (angle <= step || angle < 1e-3f)
        object.SetRotation(wanted);
    else
        object.SetRotation(Quaternion::Slerp(current, wanted, step / angle));
}

void NavMeshAgent::WarnOnce() {
    if (warned_) return;
    warned_ = true;
    Log::Warning("NavMeshAgent on '" + Owner().Path() +
                 "' is not on a navigation mesh; it stands still");
}

}  // namespace engine
