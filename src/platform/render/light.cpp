/*
 * Reads a light's place and direction from its object on each call, and picks the sun by the
 * engine's component search order.
 */
#include "platform/render/light.h"

#include "platform/core/engine.h"

namespace engine {

Vector3 Light::Direction() const {
    return Owner().Forward();
}

Vector3 Light::Position() const {
    return Owner().Position();
}

Light* Light::Sun(const Engine& engine) {
    for (Light* light : engine.FindComponents<Light>())
        if (light->Enabled() && light->type == LightType::Directional) return light;
    return nullptr;
}

}  // namespace engine
