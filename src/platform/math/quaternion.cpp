/*
 * Builds, combines and reads back rotations held as unit quaternions. Public angles are degrees;
 * AxisRotation() takes radians and halves them. Euler() and EulerAngles() must keep to the same
 * turn order, or angles would not survive a round trip. A quaternion and its negation are the same
 * rotation, which Slerp() and Angle() allow for.
 */
#include "platform/math/quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Quaternion AxisRotation(Vector3 unitAxis, float radians) {
    float s = std::sin(radians * 0.5f);
    return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(radians * 0.5f)};
}

// fmod keeps the sign, so -90 needs 360 added to become 270. For a tiny negative such as -1e-8
// that sum rounds to exactly 360, which the second test turns into 0.
float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

// Columns are the rotated X, Y and Z axes.
Quaternion FromBasis(Vector3 xAxis, Vector3 yAxis, Vector3 zAxis) {
    float m00 = xAxis.x, m01 = yAxis.x, m02 = zAxis.x;
    float m10 = xAxis.y, m11 = yAxis.y, m12 = zAxis.y;
    float m20 = xAxis.z, m21 = yAxis.z, m22 = zAxis.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times one component, so it picks one well away from zero: w when
    // the trace is positive, otherwise the one with the largest diagonal entry. A half turn about
    // Y has diagonal (-1, 1, -1), giving s = 4, y = 1 and w = 0.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

}  // namespace

Quaternion Quaternion::Euler(Vector3 d) {
    Quaternion qx = AxisRotation(Vector3::Right(), d.x * kDegToRad);
    Quaternion qy = AxisRotation(Vector3::Up(), d.y * kDegToRad);
    Quaternion qz = AxisRotation(Vector3::Forward(), d.z * kDegToRad);
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 unit = axis.Normalized();
    if (unit.SqrMagnitude() == 0) return Identity();
    return AxisRotation(unit, degrees * kDegToRad);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 z = forward.Normalized();
    if (z.SqrMagnitude() == 0) return Identity();
    Vector3 x = Cross(up, z).Normalized();
    if (x.SqrMagnitude() == 0) {
        // Looking straight along `up`: any other up will do.
        Vector3 other = std::fabs(z.z) < 0.9f ? Vector3::Forward() : Vector3::Right();
        x = Cross(other, z).Normalized();
    }
    Vector3 y = Cross(z, x);
    return FromBasis(x, y, z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    float d = Dot(a, b);
    if (d > 0.999999f) return Identity();
    // Opposite directions have a cross product near zero, so this makes a half turn about an axis
    // at right angles to a. Up replaces Right when a lies along X.
    if (d < -0.999999f) {
        Vector3 axis = Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Cross(Vector3::Up(), a);
        return AxisRotation(axis.Normalized(), 3.14159265358979f);
    }
    Vector3 c = Cross(a, b);
    // sin and 1 + cos of the angle are in the ratio of sin to cos of its half, so normalizing is
    // enough. At 90 degrees both are 1, giving 0.7071 each.
    return Quaternion{c.x, c.y, c.z, 1 + d}.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float cosom = Dot(a, b);
    if (cosom < 0) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float k0, k1;
    // Nearly equal rotations would bring sinom close to zero, so linear weights take over;
    // Normalized() restores the length.
    if (cosom > 0.9995f) {
        k0 = 1 - t;
        k1 = t;
    } else {
        float omega = std::acos(cosom);
        float sinom = std::sin(omega);
        k0 = std::sin((1 - t) * omega) / sinom;
        k1 = std::sin(t * omega) / sinom;
    }
    return Quaternion{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1,
                      a.w * k0 + b.w * k1}
        .Normalized();
}

Vector3 Quaternion::EulerAngles() const {
    Vector3 xAxis = *this * Vector3::Right();
    Vector3 yAxis = *this * Vector3::Up();
    Vector3 zAxis = *this * Vector3::Forward();
    // Matrix R = Ry * Rx * Rz; element names are row/column.
    float m12 = zAxis.y, m02 = zAxis.x, m22 = zAxis.z;
    float m10 = xAxis.y, m11 = yAxis.y, m00 = xAxis.x, m20 = xAxis.z;
    // Rounding can push the sine just past 1, where asin returns NaN.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx), ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // With X at 90 or -90 degrees, Y and Z turn about the same line, so the whole turn goes to
        // Y.
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands q * v * inverse(q) into two cross products, which holds only for a unit quaternion.
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
}

float Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // Turns under about 0.16 degrees (2 * acos(0.999999)) count as 0.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * kRadToDeg;
}

// From 350 to 10, fmod leaves -340 and adding 360 gives 20.
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace engine
