#pragma once

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace engine {

class PhysicsWorld;

namespace physics_detail {
struct Access;
struct BodyRecord;
}  // namespace physics_detail

enum class ForceMode {
    Force,          // newtons, over the next step; mass matters
    Acceleration,   // metres per second squared, over the next step; mass ignored
    Impulse,        // newton-seconds, at once; mass matters
    VelocityChange  // metres per second, at once; mass ignored
};

// Moves its object by the simulation. A dynamic body is pushed by gravity, forces and contacts
// and writes its pose back to the object after each physics step; a kinematic body follows its
// object and pushes dynamic ones. Its shape is made of the solid colliders on its object and
// below it (down to the next Rigidbody). It is in the world while enabled on an active object;
// it leaves it at rest.
//
// A body of one solid collider turns about that collider's centre, its centre of mass, and is
// swept along its path, so at speed it still stops at thin obstacles it would cross within a
// step. A body of several turns about its object's origin and is not swept. Triggers are never
// swept: a fast body can cross a thin one between two steps unheard.
class Rigidbody final : public Component {
  public:
    float Mass() const { return mass_; }
    // Kilograms; a mass that is not positive is refused with an error line.
    void SetMass(float mass);
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool FreezeRotation() const { return freezeRotation_; }
    // A frozen body keeps its rotation through contacts; code may still turn its object.
    void SetFreezeRotation(bool freeze);

    // Metres per second, of the centre it turns about. A kinematic body's is the one its
    // object's movement gave it last step.
    Vector3 Velocity() const;
    // Ignored for a kinematic body.
    void SetVelocity(Vector3 velocity);
    // Degrees per second about each world axis.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 degreesPerSecond);
    // Ignored for a kinematic body. Force and Acceleration act over the next physics step.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    bool InWorld() const { return record_ != nullptr; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct physics_detail::Access;

    void Changed();

    PhysicsWorld* world_ = nullptr;
    physics_detail::BodyRecord* record_ = nullptr;
    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    // Kept here while the body is not built in the world yet.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 pendingForce_;
};

}  // namespace engine
