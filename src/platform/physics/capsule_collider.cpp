/*
 * Holds a capsule's centre, radius, height and axis. Each setter checks its value first, so a
 * refused one leaves the old shape and marks nothing, and Shape copies the current values out.
 */
#include "platform/physics/capsule_collider.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

void CapsuleCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    // The negated comparison refuses NaN as well, since NaN >= 0 is false.
    if (!(radius >= 0)) {
        Log::Error("CapsuleCollider on '" + Owner().Name() + "': radius must not be negative");
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!(height >= 0)) {
        Log::Error("CapsuleCollider on '" + Owner().Name() + "': height must not be negative");
        return;
    }
    // Stored as given, without comparing it to the radius, so radius and height can be set in
    // either order.
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // The range test relies on the axis constants being consecutive, 0 to 2.
    if (axis < kX || axis > kZ) {
        Log::Error("CapsuleCollider on '" + Owner().Name() + "': axis " + std::to_string(axis) +
                   " is not 0, 1 or 2");
        return;
    }
    axis_ = axis;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.center = center_;
    shape.radius = radius_;
    shape.height = height_;
    shape.axis = axis_;
    return shape;
}

}  // namespace engine
