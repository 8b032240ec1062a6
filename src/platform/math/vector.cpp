/*
 * Steps a point towards a target and compares points within a tolerance.
 */
#include "platform/math/vector.h"

namespace engine {

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxStep) {
    Vector3 delta = target - current;
    float distance = delta.Magnitude();
    // The second test prevents a division by zero when maxStep is negative.
    if (distance <= maxStep || distance < 1e-12f) return target;
    return current + delta / distance * maxStep;
}

bool NearlyEqual(Vector3 a, Vector3 b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

}  // namespace engine
