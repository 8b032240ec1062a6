/*
 * Declares a stateless front to the physics world's ray casts, so callers need neither an engine
 * nor a world at hand. The overloads differ in how the ray is given and in whether details of the
 * hit come back.
 */
#pragma once

#include <vector>

#include "platform/core/layers.h"
#include "platform/math/ray.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"

namespace engine {

// Ray casts in the current engine's world, for game code.
class Physics {
  public:
    // The distance has no default because the hit after it has none; pass kInfiniteDistance for an
    // unlimited ray. A RaycastHit as fourth argument selects this overload, a layer mask the one
    // without details.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                        unsigned layerMask = LayerNames::kDefaultRaycastMask,
                        TriggerQuery triggers = TriggerQuery::Hit);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfiniteDistance,
                        unsigned layerMask = LayerNames::kDefaultRaycastMask,
                        TriggerQuery triggers = TriggerQuery::Hit);
    // True when anything is hit; for callers that need no details.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfiniteDistance,
                        unsigned layerMask = LayerNames::kDefaultRaycastMask,
                        TriggerQuery triggers = TriggerQuery::Hit);
    // Hits come nearest first; the list is empty when nothing is hit.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfiniteDistance,
                                              unsigned layerMask = LayerNames::kDefaultRaycastMask,
                                              TriggerQuery triggers = TriggerQuery::Hit);
};

}  // namespace engine
