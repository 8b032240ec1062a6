#pragma once

#include "platform/core/component.h"
#include "platform/physics/collision.h"

namespace engine {

// The physics world's way into the components' protected contact hooks.
class ContactDispatch {
  public:
    // Only enabled components of active objects hear contacts.
    static bool Receives(const Component& c) { return c.IsAlive() && c.activeAndEnabled_; }
    static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
    static void TriggerStay(Component& c, Collider& other) { c.OnTriggerStay(other); }
    static void TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
    static void CollisionEnter(Component& c, const Collision& collision) {
        c.OnCollision(collision);
    }
};

}  // namespace engine
