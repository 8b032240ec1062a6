/*
 * Checks EaseValue, which maps a progress t to the eased value of a curve. One test compares a
 * table of curves and times with expected numbers, the other walks the enum and checks both ends
 * of each curve.
 */
#include "platform/tween/easing.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Easing, MatchesKnownValues) {
    struct Case {
        const char* name;
        Ease ease;
        float t;
        float expected;
    };
    // Worked out by hand from the curves' definitions, not from this code.
    const Case cases[] = {
        {"linear", Ease::Linear, 0.25f, 0.25f},
        {"in-quad", Ease::InQuad, 0.5f, 0.25f},
        {"out-quad", Ease::OutQuad, 0.5f, 0.75f},
        {"in-out-quad early", Ease::InOutQuad, 0.25f, 0.125f},
        {"in-out-quad late", Ease::InOutQuad, 0.75f, 0.875f},
        {"in-cubic", Ease::InCubic, 0.5f, 0.125f},
        {"out-cubic", Ease::OutCubic, 0.5f, 0.875f},
        {"in-out-cubic", Ease::InOutCubic, 0.25f, 0.0625f},
        {"in-quart", Ease::InQuart, 0.5f, 0.0625f},
        {"out-quint", Ease::OutQuint, 0.5f, 0.96875f},
        {"in-sine", Ease::InSine, 0.5f, 0.29289322f},
        {"out-sine", Ease::OutSine, 0.5f, 0.70710678f},
        {"in-out-sine", Ease::InOutSine, 0.25f, 0.14644661f},
        {"in-expo", Ease::InExpo, 0.5f, 0.03125f},
        {"out-circ", Ease::OutCirc, 0.5f, 0.86602540f},
        {"in-back", Ease::InBack, 0.5f, -0.0876975f},
        {"out-back", Ease::OutBack, 0.5f, 1.0876975f},
        {"in-out-back early", Ease::InOutBack, 0.25f, -0.0996818f},
        {"in-out-back middle", Ease::InOutBack, 0.5f, 0.5f},
        {"out-elastic", Ease::OutElastic, 0.5f, 1.015625f},
        {"in-elastic", Ease::InElastic, 0.5f, -0.015625f},
        {"out-bounce first arc", Ease::OutBounce, 0.25f, 0.47265625f},
        {"out-bounce", Ease::OutBounce, 0.5f, 0.765625f},
        {"in-bounce", Ease::InBounce, 0.5f, 0.234375f},
        {"in-out-bounce", Ease::InOutBounce, 0.25f, 0.1171875f},
        {"clamped below", Ease::OutQuad, -1.0f, 0.0f},
        {"clamped above", Ease::InBack, 2.0f, 1.0f},
    };
    // For example, InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and at 0.75 its mirror image,
    // 0.875. Clamping applies to t, not to the result: InBack at t = 2 gives 1, but at 0.5 it dips
    // below 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 2e-6f);
    }
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Relies on the enum running from 0 without gaps and on InOutBounce being its last value; a
    // curve added after it would not be visited.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        SCOPED_TRACE(i);
        auto ease = static_cast<Ease>(i);
        EXPECT_NEAR(EaseValue(ease, 0), 0, 1e-6f);
        EXPECT_NEAR(EaseValue(ease, 1), 1, 1e-6f);
    }
}
