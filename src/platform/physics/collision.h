#pragma once

#include <vector>

#include "platform/core/handle.h"
#include "platform/math/vector.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// One point where two solid colliders touch, seen from the side that receives the collision.
struct ContactPoint {
    Vector3 point;
    // Unit vector out of the other collider's surface, towards the receiving side.
    Vector3 normal;
    // Negative while the two overlap.
    float separation = 0;
};

// What a component learns when its object's collider starts touching another solid one.
struct Collision {
    Ref<Collider> collider;    // the other collider
    Ref<GameObject> object;    // the other collider's object
    Ref<Rigidbody> rigidbody;  // the body the other collider moves with, if any
    std::vector<ContactPoint> contacts;
    // The other side's velocity minus this side's, as they stood before the step that made
    // the contact.
    Vector3 relativeVelocity;
};

}  // namespace engine
