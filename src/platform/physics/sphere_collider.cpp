/*
 * Describes a sphere for the physics world: setters store a value and call ShapeChanged, and Shape
 * hands over centre and radius unscaled.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

void SphereCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    // NaN fails this test too and is refused; zero is accepted.
    if (!(radius >= 0)) {
        Log::Error("SphereCollider on '" + Owner().Name() + "': radius must not be negative");
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.center = center_;
    shape.radius = radius_;
    return shape;
}

}  // namespace engine
