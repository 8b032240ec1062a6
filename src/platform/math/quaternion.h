#pragma once

#include "platform/math/angles.h"
#include "platform/math/vector.h"

namespace engine {

// A unit quaternion. Euler angles are degrees and apply Z, then X, then Y.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {}; }
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler({x, y, z}); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Rotation whose forward (+Z) points along `forward` and whose up is as close to `up` as it can
    // be.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // Rotation that turns direction `from` onto direction `to` the shortest way.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Spherical interpolation the short way; t is clamped to 0..1.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);

    // Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;

    // Composition: (a * b) applies b first, then a.
    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
    constexpr bool operator==(const Quaternion&) const = default;
};

constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// Angle in degrees between two rotations.
float Angle(Quaternion a, Quaternion b);
// Signed difference from `from` to `to` in degrees, in (-180, 180].
float DeltaAngle(float from, float to);

}  // namespace engine
