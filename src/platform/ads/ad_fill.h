#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Decides whether a load fills. The n-th load of a unit draws from the seed, the unit's id
// and n alone, so it decides the same way in every run with the same seed, whatever loads
// other units make in between.
class AdFill {
  public:
    explicit AdFill(uint32_t seed) : seed_(seed) {}

    // Counts a load of the unit and decides it: true with the probability `chance`.
    bool NextLoadFills(std::string_view unitId, double chance);
    // A number in [0, 1) for the unit's n-th load (from 1).
    double Draw(std::string_view unitId, uint64_t n) const;

  private:
    uint32_t seed_;
    std::map<std::string, uint64_t, std::less<>> loads_;
};

}  // namespace engine
