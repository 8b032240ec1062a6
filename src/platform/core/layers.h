#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {

// The 32 named layers. 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and
// 5 "UI" are always there; a level defines the rest.
class LayerNames {
  public:
    static constexpr int kCount = 32;
    static constexpr int kIgnoreRaycast = 2;

    LayerNames();
    // The layer's number, or -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    // The layer's name, or "" when unnamed or out of range.
    std::string_view LayerToName(int layer) const;
    // Names a layer; false (with an error line) when the number is out of range.
    bool Define(int layer, std::string name);
    // A mask of every layer that ray casts see unless told otherwise (all but Ignore Raycast).
    static constexpr unsigned kDefaultRaycastMask = ~(1u << kIgnoreRaycast);

  private:
    std::array<std::string, kCount> names_;
};

}  // namespace engine
