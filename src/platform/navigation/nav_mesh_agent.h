#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector.h"
#include "platform/navigation/navigation.h"

namespace engine {

// Walks its object over the navigation mesh towards a destination, at `speed` metres per
// second of game time (no acceleration), turning to face its path. It moves in its own
// OnFrame; an object moved by other code is picked up where it was put.
class NavMeshAgent final : public Component {
  public:
    float speed = 3.5f;
    // Degrees per second of game time.
    float angularSpeed = 120.0f;
    // Stops this far short of the destination, measured along the path.
    float stoppingDistance = 0.0f;
    // Height of the object's origin above the surface it walks on.
    float baseOffset = 0.0f;
    // False leaves the object's rotation to other code.
    bool updateRotation = true;
    // Holds it where it is, keeping destination and path.
    bool isStopped = false;

    // Heads for the mesh point nearest `target` (or the closest reachable one). False when the
    // agent is not on a mesh now; it keeps the destination and sets off once it is.
    bool SetDestination(Vector3 target);
    // Where it is heading: the mesh point chosen for the last destination, or the destination
    // as given while none could be chosen.
    Vector3 Destination() const;
    bool HasDestination() const { return hasDestination_; }
    bool HasPath() const { return hasPath_; }
    // Length of the path still ahead; 0 without a path.
    float RemainingDistance() const;
    // World velocity of the last frame's step.
    Vector3 Velocity() const { return velocity_; }
    // True when its last look found mesh under it.
    bool IsOnNavMesh() const { return placed_; }

  protected:
    // Moves by this frame's game delta; without a mesh under it, stands still and warns once.
    void OnFrame() override;

  private:
    // Brings the mesh position in line with the object and the current mesh.
    bool Sync(Navigation& navigation);
    bool Plan(Navigation& navigation);
    void Walk(Navigation& navigation, float delta);
    void TurnTowards(Vector3 direction, float delta);
    void WarnOnce();
    Navigation& Nav() const;

    Vector3 requested_;
    Navigation::MeshPoint at_;
    Navigation::MeshPoint target_;
    std::vector<Vector3> corners_;
    Vector3 lastWritten_;
    Vector3 velocity_;
    uint32_t generation_ = 0;
    bool hasDestination_ = false;
    bool hasPath_ = false;
    bool complete_ = false;
    bool pathDirty_ = false;
    bool placed_ = false;
    bool warned_ = false;
};

}  // namespace engine
