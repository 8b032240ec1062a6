/*
 * Checks the engine's rotations and transforms through their effect on known vectors rather than
 * their stored components. The cases pin down the Euler order, the way back from a rotation to
 * angles, aiming along a direction, and undoing a matrix. The tests share no state, so their order
 * does not matter.
 */
#include "platform/math/quaternion.h"

#include <gtest/gtest.h>

#include "platform/math/matrix.h"

using namespace engine;

TEST(Quaternions, EulerAnglesApplyZThenXThenY) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},
        {{90, 0, 0}, Vector3::Forward(), {0, -1, 0}},
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},
        // Z first turns right into up; X then tips up towards forward; Y leaves it there.
        {{90, 90, 90}, Vector3::Right(), {1, 0, 0}},
    };
    // At 90 on all axes, right goes to up, then forward, then back to right, so another order
    // would show.
    for (const Case& c : cases) {
        Vector3 got = Quaternion::Euler(c.euler) * c.input;
        EXPECT_TRUE(NearlyEqual(got, c.expected))
            << c.euler.x << "," << c.euler.y << "," << c.euler.z << " gave " << got.x << ","
            << got.y << "," << got.z;
    }
}

TEST(Quaternions, EulerRoundTripsInZeroTo360) {
    const Vector3 angles[] = {{10, 20, 30}, {350, 270, 5}, {0, 180, 0}, {45, 0, 300}, {89, 10, 0}};
    for (Vector3 a : angles) {
        Vector3 back = Quaternion::Euler(a).EulerAngles();
        // Rotations are compared because different angle triples can describe the same one.
        EXPECT_LT(Angle(Quaternion::Euler(back), Quaternion::Euler(a)), 1e-2f);
        EXPECT_GE(back.x, 0);
        EXPECT_LT(back.y, 360);
    }
    EXPECT_TRUE(NearlyEqual(Quaternion::Euler(10, 20, 30).EulerAngles(), {10, 20, 30}, 1e-3f));
}

TEST(Quaternions, LookRotationPointsForwardAlongTheDirection) {
    // Straight up and down are the degenerate cases: a cross product with a vertical up vector
    // vanishes there.
    const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 2, 3}};
    for (Vector3 d : directions) {
        Quaternion q = Quaternion::LookRotation(d);
        EXPECT_TRUE(NearlyEqual(q * Vector3::Forward(), d.Normalized()));
    }
    EXPECT_TRUE(NearlyEqual(Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3{1, 0, 0},
                            {-1, 0, 0}));
}

TEST(Matrices, InverseUndoesTransformAndSingularGivesIdentity) {
    Matrix4 m = Matrix4::TRS({1, 2, 3}, Quaternion::Euler(30, 40, 50), {2, 3, 4});
    Vector3 p{5, -6, 7};
    EXPECT_TRUE(NearlyEqual(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-3f));
    // Zero scale flattens space to a point, which no matrix can undo.
    Matrix4 singular = Matrix4::TRS({}, {}, {0, 0, 0});
    EXPECT_EQ(singular.Inverse().MultiplyPoint3x4(p), p);
}
