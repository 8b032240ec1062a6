/*
 * Forwards the static ray casts to the PhysicsWorld of the current engine. CurrentWorld looks that
 * world up anew at each call, so nothing here holds on to a world that belongs to another engine.
 */
#include "platform/physics/physics.h"

#include "platform/core/engine.h"

namespace engine {

namespace {
PhysicsWorld& CurrentWorld() {
    return Engine::Current().System<PhysicsWorld>();
}
}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                      unsigned layerMask, TriggerQuery triggers) {
    return CurrentWorld().Raycast(Ray{origin, direction}, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask,
                      TriggerQuery triggers) {
    return CurrentWorld().Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, unsigned layerMask,
                      TriggerQuery triggers) {
    // The world's cast always writes its details somewhere, so a local hit takes them and is
    // dropped; only the yes or no goes back.
    RaycastHit hit;
    return CurrentWorld().Raycast(Ray{origin, direction}, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, unsigned layerMask,
                                            TriggerQuery triggers) {
    return CurrentWorld().RaycastAll(ray, maxDistance, layerMask, triggers);
}

}  // namespace engine
