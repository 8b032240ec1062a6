#pragma once

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace engine {

// 4x4 float matrix, column-major (m[column * 4 + row]), acting on column vectors.
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    static Matrix4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
    // Maps view space of a camera looking along +Z (Y up) to clip space, depth -1..1.
    static Matrix4 Perspective(float verticalFovDegrees, float aspect, float near, float far);
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float near,
                                float far);

    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }

    Matrix4 operator*(const Matrix4& o) const;
    // Point transform with perspective divide.
    Vector3 MultiplyPoint(Vector3 p) const;
    // Point transform without the divide (w taken as 1, result w ignored).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // Inverse of an invertible matrix; identity when singular.
    Matrix4 Inverse() const;
};

}  // namespace engine
