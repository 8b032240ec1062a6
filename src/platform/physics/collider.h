#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace physics_detail {
struct Access;
struct ColliderRecord;
}  // namespace physics_detail

// A collider's shape in its object's local space, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 size = Vector3::One();                   // box
    float radius = 0.5f;                             // sphere, capsule
    float height = 2;                                // capsule, end to end
    int axis = 1;                                    // capsule: 0 X, 1 Y, 2 Z
    const std::vector<Vector3>* vertices = nullptr;  // mesh
    const std::vector<uint32_t>* indices = nullptr;  // mesh, three per triangle
};

// A shape in the physics world at its object's transform: solid, or a trigger volume that
// reports overlaps and stops nothing. It is in the world while it is enabled on an active
// object; a collider on an object with a Rigidbody, or below one, moves with that body (which
// body is settled when the collider or the body enters the world).
//
// Contacts need a body on one side at least: trigger hooks run when either side moves with a
// Rigidbody (kinematic ones count), OnCollision when a solid collider meets a dynamic body.
// Both sides' objects hear them, and so does the object of the body a collider moves with.
// A collider that leaves the world while inside a trigger gives OnTriggerExit at the next
// step if it still exists; a destroyed one gives none.
class Collider : public Component {
  public:
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // The enabled body this collider moves with (on its object or an ancestor), or nullptr.
    Rigidbody* AttachedRigidbody() const;
    // True while the collider takes part in the simulation and in queries.
    bool InWorld() const { return record_ != nullptr; }

    virtual ColliderShape Shape() const = 0;

  protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call this when their shape changes; the world rebuilds it before its next use.
    void ShapeChanged();

  private:
    friend struct physics_detail::Access;

    PhysicsWorld* world_ = nullptr;
    physics_detail::ColliderRecord* record_ = nullptr;
    bool isTrigger_ = false;
};

}  // namespace engine
