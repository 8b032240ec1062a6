#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/color.h"

namespace engine {

// How a material's colour meets what is already drawn.
enum class BlendMode {
    Opaque,
    Alpha,     // see-through by the colour's alpha
    Additive,  // adds light: beams, glows, sparks
};

// What the renderer draws a surface with: named colour and float properties ("_Color",
// "_Rotation", ...), whether the scene's lights shade it, and how it blends. A material is
// held by shared_ptr and may be shared by many renderers; see Renderer for private copies.
class Material {
  public:
    static constexpr std::string_view kColor = "_Color";

    // A lit, opaque material whose "_Color" is white.
    Material();
    explicit Material(std::string name, Color color = Color::White(), bool lit = true,
                      BlendMode blend = BlendMode::Opaque);

    std::string name;
    bool lit = true;
    BlendMode blend = BlendMode::Opaque;

    // The main colour, "_Color".
    Color GetColor() const { return GetColor(kColor); }
    void SetColor(Color color) { SetColor(kColor, color); }

    // A colour property; transparent black when the material has none of that name.
    Color GetColor(std::string_view property) const;
    // Sets the property, adding it when new.
    void SetColor(std::string_view property, Color color);
    bool HasColor(std::string_view property) const;

    // A float property; 0 when the material has none of that name.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    bool HasFloat(std::string_view property) const;

    const std::vector<std::pair<std::string, Color>>& Colors() const { return colors_; }
    const std::vector<std::pair<std::string, float>>& Floats() const { return floats_; }
    // Rises on every property write, so a renderer can tell when to refresh what it keeps.
    uint64_t Version() const { return version_; }

  private:
    // A handful of properties per material: a flat list beats a map here.
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
    uint64_t version_ = 0;
};

}  // namespace engine
