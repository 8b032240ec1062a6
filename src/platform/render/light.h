#pragma once

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace engine {

class Engine;

enum class LightType {
    Directional,  // sunlight along the object's forward, everywhere alike
    Point,        // from the object's position, fading out at `range`
};

// A light on its object; lights while enabled on an active object.
class Light : public Component {
  public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    // Metres; point lights only.
    float range = 10;

    // The way the light travels: the object's forward.
    Vector3 Direction() const;
    Vector3 Position() const;
    // The first enabled directional light on an active object, or nullptr.
    static Light* Sun(const Engine& engine);
};

}  // namespace engine
