#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/log.h"

namespace content::kit {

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

}  // namespace content::kit
