/*
 * Shares pi and the factors for turning degrees into radians and back.
 */
#pragma once

namespace engine {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegToRad = kPi / 180;
inline constexpr float kRadToDeg = 180 / kPi;

}  // namespace engine
