#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/math/color.h"

// What the level builders share: seeded numbers, layout checks, colours and names.
namespace content::kit {

// The same numbers on every platform, unlike the standard distributions.
class SeededRandom {
  public:
    explicit SeededRandom(int32_t seed)
        : state_(static_cast<uint64_t>(static_cast<uint32_t>(seed)) * 0x9E3779B97F4A7C15ull + 7) {}
    // 0 (included) to 1 (excluded).
    float Unit() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    }
    float Between(float low, float high) { return low + (high - low) * Unit(); }
    int Below(int count) { return std::min(count - 1, static_cast<int>(Unit() * count)); }

  private:
    uint64_t state_;
};

// Corrects a layout's values that would break the level, each with a warning line that
// names the level ("laser level 3: ShapeSize ...").
class LayoutCheck {
  public:
    LayoutCheck(const char* mode, int level)
        : where_(std::string(mode) + " level " + std::to_string(level)) {}

    template <class T>
    void Clamp(const char* field, T& value, T low, T high) {
        T fixed = std::isnan(static_cast<float>(value)) ? low : std::clamp(value, low, high);
        if (fixed != value) {
            engine::Log::Warning(where_ + ": " + field + " " + std::to_string(value) +
                                 " is out of range; using " + std::to_string(fixed));
            value = fixed;
        }
    }
    // Swaps a low and a high bound given the wrong way round.
    void Order(const char* low, float& lowValue, const char* high, float& highValue) {
        if (lowValue > highValue) {
            engine::Log::Warning(where_ + ": " + low + " is above " + high + "; swapping them");
            std::swap(lowValue, highValue);
        }
    }

  private:
    std::string where_;
};

// A colour from a hue 0..1 around the wheel, a saturation and a value.
engine::Color FromHue(float hue, float saturation, float value, float alpha = 1);

// "Mode<m>Level<l><part>": the names of the levels' roots.
std::string LevelName(int mode, int level, const char* part);

}  // namespace content::kit
