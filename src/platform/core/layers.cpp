/*
 * Keeps a fixed table of layer names, filled with the built-in ones at construction, and looks it
 * up in both directions.
 */
#include "platform/core/layers.h"

#include "platform/core/log.h"

namespace engine {

LayerNames::LayerNames() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

int LayerNames::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this an empty name would match the first of
    // them, such as 3.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

std::string_view LayerNames::LayerToName(int layer) const {
    return layer >= 0 && layer < kCount ? std::string_view(names_[layer]) : std::string_view();
}

bool LayerNames::Define(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        Log::Error("layer number " + std::to_string(layer) + " is out of range 0..31");
        return false;
    }
    names_[layer] = std::move(name);
    return true;
}

}  // namespace engine
