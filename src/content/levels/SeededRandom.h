/*
 * Turns a 32-bit seed into a repeatable sequence of numbers; each draw advances the one 64-bit
 * state, so call order decides who gets which value.
 */
#pragma once

#include <algorithm>
#include <cstdint>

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
        // 24 bits fit a float exactly, so the result never rounds up to 1.
        return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    }
    float Between(float low, float high) { return low + (high - low) * Unit(); }
    // A count of 0 gives -1.
    int Below(int count) { return std::min(count - 1, static_cast<int>(Unit() * count)); }

  private:
    uint64_t state_;
};

}  // namespace content::kit
