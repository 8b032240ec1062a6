#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/service.h"
#include "platform/math/ray.h"
#include "platform/math/vector.h"
#include "platform/physics/raycast_hit.h"

namespace engine {

class Collider;
class Engine;
class Rigidbody;

namespace physics_detail {
struct Access;
struct World;
}  // namespace physics_detail

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

// The simulation: colliders and bodies of the engine's active objects, stepped in the engine's
// physics steps, with contacts reported to components after each step. One per engine, made on
// first use by engine.System<PhysicsWorld>().
class PhysicsWorld final : public FrameSystem {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // Moves static colliders, triggers and kinematic bodies to their objects, steps the
    // simulation by exactly `step` seconds, writes dynamic bodies back to their objects, then
    // calls the trigger and collision hooks of both sides. Hooks may destroy either side.
    void PhysicsStep(float step) override;

    // Queries see colliders where their objects stood at the last physics step; this moves
    // them to where their objects stand now, for a query right after code moved something.
    void SyncTransforms();

    // The nearest collider on a layer in `layerMask` that the ray enters within `maxDistance`
    // (unlimited by default). A ray that starts inside a convex collider does not hit it; a
    // zero direction is refused with an error line.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfiniteDistance,
                 unsigned layerMask = LayerNames::kDefaultRaycastMask,
                 TriggerQuery triggers = TriggerQuery::Hit);
    // Every such collider, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfiniteDistance,
                                       unsigned layerMask = LayerNames::kDefaultRaycastMask,
                                       TriggerQuery triggers = TriggerQuery::Hit);

    // Colliders in the simulation.
    size_t ColliderCount() const;

  private:
    friend struct physics_detail::Access;

    std::unique_ptr<physics_detail::World> world_;
};

}  // namespace engine
