/*
 * Turns a tween's time fraction into eased progress. EaseValue clamps the fraction and passes it
 * to EaseWithin, which answers the default easing at once and picks the other curves in a switch.
 * The power and bounce families share small helpers, where an out curve is its in curve turned
 * about the middle and an in-out curve joins two half-size copies at 0.5. Nothing here keeps
 * state.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/angles.h"
namespace engine {

// The shape of a tween's progress over its duration (the classic Penner curves).
enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// What a tween uses when its caller names no easing.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the back easings swing past their ends.
inline constexpr float kBackOvershoot = 1.70158f;

namespace detail {

// Four arcs of one parabola, shifted so that neighbours meet at 1: at t = 1/d the first gives
// 7.5625 / 2.75² = 1. The later arcs dip to 0.75, 0.9375 and 0.984375, and the last ends at 1 for
// t = 1.
inline float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Expects n of at least 1; the loop multiplies n - 1 times.
inline float Power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}

inline float InPower(float t, int n) {
    return Power(t, n);
}
// The in curve turned about the middle: for n = 3, t = 0.5 gives 1 - 0.125 = 0.875.
inline float OutPower(float t, int n) {
    return 1 - Power(1 - t, n);
}
inline float InOutPower(float t, int n) {
    return t < 0.5f ? Power(2 * t, n) / 2 : 1 - Power(2 - 2 * t, n) / 2;
}

// EaseValue for t already within 0..1 (the tween loop knows it is).
[[gnu::always_inline]] inline float EaseWithin(Ease ease, float t) {
    constexpr float c1 = kBackOvershoot;
    constexpr float c2 = kBackOvershoot * 1.525f;
    // One more than c1, so that InBack ends at c3 - c1 = 1.
    constexpr float c3 = kBackOvershoot + 1;
    // The elastic sines take 10t or 20t, so c4 makes one swing last 3 / 10 of the duration and c5
    // 4.5 / 20 of it.
    constexpr float c4 = 2 * kPi / 3;
    constexpr float c5 = 2 * kPi / 4.5f;
    // The easing of every tween that names none goes before the jump table, which costs a
    // tween loop more than the curve itself.
    if (ease == kDefaultEase) [[likely]]
        return t * (2 - t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        // Reached only if kDefaultEase is changed to another easing.
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return detail::InOutPower(t, 2);
        case Ease::InCubic:
            return detail::InPower(t, 3);
        case Ease::OutCubic:
            return detail::OutPower(t, 3);
        case Ease::InOutCubic:
            return detail::InOutPower(t, 3);
        case Ease::InQuart:
            return detail::InPower(t, 4);
        case Ease::OutQuart:
            return detail::OutPower(t, 4);
        case Ease::InOutQuart:
            return detail::InOutPower(t, 4);
        case Ease::InQuint:
            return detail::InPower(t, 5);
        case Ease::OutQuint:
            return detail::OutPower(t, 5);
        case Ease::InOutQuint:
            return detail::InOutPower(t, 5);
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(t * kPi)) / 2;
        case Ease::InExpo:
            // The bare power would start at 2^-10, about 0.001, so the start is pinned to 0.
            return t <= 0 ? 0 : std::exp2(10 * t - 10);
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            if (t <= 0 || t >= 1) return t;
            return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
        case Ease::InCirc:
            // Needs t no greater than 1; beyond that the root's argument is negative and the
            // result NaN.
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        case Ease::InBack:
            // Dips below 0 before rising: at t = 0.5 it gives about 0.338 - 0.425 = -0.088.
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: {
            // Here u runs from -1 to 0, so the curve starts at 1 - c3 + c1 = 0 and ends at 1.
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                float u = 2 * t;
                return u * u * ((c2 + 1) * u - c2) / 2;
            }
            // Here u runs from -1 to 0; at -1 the result is (-1 + 2) / 2 = 0.5, where the first
            // half ends.
            float u = 2 * t - 2;
            return (u * u * ((c2 + 1) * u + c2) + 2) / 2;
        }
        case Ease::InElastic:
            if (t <= 0 || t >= 1) return t;
            // The offset 10.75 puts the sine at -1 when t = 1, so the curve arrives at exactly the
            // end value up to rounding.
            return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * c4);
        case Ease::OutElastic:
            if (t <= 0 || t >= 1) return t;
            return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * c4) + 1;
        case Ease::InOutElastic:
            if (t <= 0 || t >= 1) return t;
            // At t = 0.5 the sine's argument is -1.125 × c5, a quarter turn back, so both halves
            // meet at 0.5.
            return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                            : std::exp2(10 - 20 * t) * std::sin((20 * t - 11.125f) * c5) / 2 + 1;
        case Ease::InBounce:
            return 1 - detail::OutBounce(1 - t);
        case Ease::OutBounce:
            return detail::OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - detail::OutBounce(1 - 2 * t)) / 2
                            : (1 + detail::OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

}  // namespace detail

// Progress at time fraction t (clamped to 0..1): 0 at 0 and 1 at 1; back and elastic curves
// leave 0..1 in between.
inline float EaseValue(Ease ease, float t) {
    return detail::EaseWithin(ease, std::clamp(t, 0.0f, 1.0f));
}

}  // namespace engine
