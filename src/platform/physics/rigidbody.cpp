/*
 * Holds a rigidbody's settings and passes them to its record in the physics world, which exists
 * from OnEnable to OnDisable. Setters of mass, kinematic, gravity and rotation only store the
 * value and mark the record dirty, so several changes in a row cost one rebuild. Velocities and
 * forces go straight to the Bullet body once it is built; until then they gather in fields that
 * the world reads when it builds the body.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/world_internals.h"

namespace engine {

using physics_detail::Access;
using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {
// Null both for a disabled component and for one enabled but not yet built by ApplyChanges.
btRigidBody* Built(physics_detail::BodyRecord* record) {
    return record ? record->body.get() : nullptr;
}
}  // namespace

void Rigidbody::SetMass(float mass) {
    // The negated test also catches NaN.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Error("Rigidbody on '" + Owner().Name() + "': mass must be positive, got " +
                   std::to_string(mass));
        return;
    }
    mass_ = mass;
    Changed();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    Changed();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity == useGravity_) return;
    useGravity_ = useGravity;
    Changed();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    if (freeze == freezeRotation_) return;
    freezeRotation_ = freeze;
    Changed();
}

Vector3 Rigidbody::Velocity() const {
    if (btRigidBody* body = Built(record_)) return FromBt(body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (isKinematic_) return;
    if (btRigidBody* body = Built(record_))
        body->setLinearVelocity(ToBt(velocity));
    else
        velocity_ = velocity;
}

Vector3 Rigidbody::AngularVelocity() const {
    // Bullet works in radians, this class in degrees.
    if (btRigidBody* body = Built(record_)) return FromBt(body->getAngularVelocity()) * kRadToDeg;
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 degreesPerSecond) {
    if (isKinematic_) return;
    if (btRigidBody* body = Built(record_))
        body->setAngularVelocity(ToBt(degreesPerSecond * kDegToRad));
    else
        angularVelocity_ = degreesPerSecond;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody* body = Built(record_);
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            // An acceleration of 3 on a mass of 2 becomes a force of 6; below, an impulse of 6 on
            // the same mass becomes a velocity change of 3.
            Vector3 f = mode == ForceMode::Acceleration ? force * mass_ : force;
            if (body)
                body->applyCentralForce(ToBt(f));
            else
                pendingForce_ += f;
            break;
        }
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            Vector3 change = mode == ForceMode::Impulse ? force / mass_ : force;
            if (body)
                body->setLinearVelocity(body->getLinearVelocity() + ToBt(change));
            else
                velocity_ += change;
            break;
        }
    }
}

void Rigidbody::OnEnable() {
    world_ = &Owner().GetEngine().System<PhysicsWorld>();
    record_ = Access::Of(*world_).Add(*this);
}

void Rigidbody::OnDisable() {
    if (!record_) return;
    Access::Of(*world_).Remove(record_);
    record_ = nullptr;
    // Cleared so that a body enabled again starts at rest; mass and the other settings stay.
    velocity_ = angularVelocity_ = pendingForce_ = {};
}

void Rigidbody::Changed() {
    // Without a record nothing is lost: the fields are read when the body is built.
    if (record_) Access::Of(*world_).MarkDirty(record_);
}

}  // namespace engine
