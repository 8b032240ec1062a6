/*
 * Ties a collider's stay in the physics world to its enabled state: OnEnable obtains a record,
 * OnDisable gives it back, and a non-null record_ means it is in the world.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/physics/world_internals.h"

namespace engine {

using physics_detail::Access;

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    // The nearest body in the world wins; a disabled one is passed over and the search goes on
    // upwards.
    for (const GameObject* o = &Owner(); o; o = o->Parent())
        if (Rigidbody* body = o->GetComponent<Rigidbody>(); body && body->InWorld()) return body;
    return nullptr;
}

void Collider::OnEnable() {
    world_ = &Owner().GetEngine().System<PhysicsWorld>();
    record_ = Access::Of(*world_).Add(*this);
}

void Collider::OnDisable() {
    if (!record_) return;
    Access::Of(*world_).Remove(record_);
    record_ = nullptr;
}

void Collider::ShapeChanged() {
    if (record_) Access::Of(*world_).MarkDirty(record_);
}

}  // namespace engine
