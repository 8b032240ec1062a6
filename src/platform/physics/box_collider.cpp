/*
 * Holds a box's centre and edge lengths, reports each accepted change through ShapeChanged, and
 * copies both into a ColliderShape on request.
 */
#include "platform/physics/box_collider.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

void BoxCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too; zero
    // passes.
    if (!(size.x >= 0 && size.y >= 0 && size.z >= 0)) {
        Log::Error("BoxCollider on '" + Owner().Name() + "': size must not be negative");
        return;
    }
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = center_;
    shape.size = size_;
    return shape;
}

}  // namespace engine
