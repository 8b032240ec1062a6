/*
 * Converts hue, saturation and value to RGB, and joins the parts of level object names.
 */
#include "content/BuilderKit.h"

#include <array>

namespace content::kit {

engine::Color FromHue(float hue, float saturation, float value, float alpha) {
    // Whole turns drop out: hue 1.25 or -0.75 acts as 0.25, so h is 1.5 and, at full saturation
    // and value, the result is {0.5, 1, 0}.
    float h = (hue - std::floor(hue)) * 6;
    float c = value * saturation;
    float x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
    float m = value - c;
    std::array<float, 3> rgb{};
    // A tiny negative hue can round h up to 6; the remainder returns it to sector 0.
    switch (static_cast<int>(h) % 6) {
        case 0:
            rgb = {c, x, 0};
            break;
        case 1:
            rgb = {x, c, 0};
            break;
        case 2:
            rgb = {0, c, x};
            break;
        case 3:
            rgb = {0, x, c};
            break;
        case 4:
            rgb = {x, 0, c};
            break;
        default:
            rgb = {c, 0, x};
            break;
    }
    return {rgb[0] + m, rgb[1] + m, rgb[2] + m, alpha};
}

std::string LevelName(int mode, int level, const char* part) {
    return "Mode" + std::to_string(mode) + "Level" + std::to_string(level) + part;
}

}  // namespace content::kit
