/*
 * A constexpr colour value whose operator* multiplies channel by channel, alpha included, so White
 * leaves the other colour unchanged.
 */
#pragma once

namespace engine {

// Linear RGBA, each 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    // Zero in all four channels, so multiplying by it wipes the colour as well as alpha.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
