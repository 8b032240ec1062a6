#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include "platform/core/handle.h"
#include "platform/physics/collision.h"

namespace engine {
class Collider;
class Component;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace engine::physics_detail {

struct World;

// Turns the simulation's touching pairs into enter / stay / exit and collision events, copied
// out of the library after each step, then calls the hooks of both sides.
class ContactTracker {
  public:
    // Reads every touching pair of the step just taken and compares it with the last step's.
    void Collect(World& world);
    // Calls the hooks for what Collect found. Hooks may destroy either side at any time.
    void Dispatch();

  private:
    // Colliders by their world-entry id, the lower one first; `trigger` is part of the key, so
    // a collider that turns into a trigger leaves one pair and starts the other.
    struct Key {
        uint64_t a = 0, b = 0;
        bool trigger = false;
        auto operator<=>(const Key&) const = default;
    };
    struct Point {
        Key key;
        Vector3 onA, onB;
        Vector3 normalTowardsA;
        float separation = 0;
    };
    struct Pair {
        Key key;
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        Vector3 velocityA, velocityB;
        uint32_t firstPoint = 0, pointCount = 0;
    };
    enum class Kind { Enter, Stay, Exit, Collision };
    struct Event {
        Kind kind;
        Pair pair;
    };

    void Deliver(const Ref<Collider>& self, const Ref<Rigidbody>& selfBody,
                 const Ref<Collider>& other, Kind kind, const Collision* collision);
    Collision MakeCollision(const Pair& pair, bool forA) const;

    std::vector<Point> points_;
    std::vector<Pair> current_, previous_;
    std::vector<Event> events_;
    std::vector<Ref<Component>> receivers_;
};

}  // namespace engine::physics_detail
