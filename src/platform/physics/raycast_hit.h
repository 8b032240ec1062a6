#pragma once

#include "platform/core/handle.h"
#include "platform/math/vector.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// Whether a ray cast sees trigger volumes.
enum class TriggerQuery { Hit, Ignore };

struct RaycastHit {
    Ref<Collider> collider;
    Ref<GameObject> object;    // the collider's object
    Ref<Rigidbody> rigidbody;  // the body the collider moves with, if any
    Vector3 point;
    Vector3 normal;      // unit surface normal at the point
    float distance = 0;  // from the ray's origin, in metres
};

}  // namespace engine
