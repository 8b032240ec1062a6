#pragma once

#include "platform/math/vector.h"

namespace engine {

// A half-line from `origin` along `direction` (a unit vector when made by the engine).
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
