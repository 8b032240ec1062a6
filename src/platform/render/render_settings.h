#pragma once

#include <memory>
#include <string_view>

#include "platform/core/service.h"
#include "platform/math/color.h"
#include "platform/render/material.h"

namespace engine {

class Engine;

// Scene-wide look: the sky box and the ambient light.
//
// The sky box material is drawn behind everything by cameras that clear to the sky. The
// renderer reads these properties (missing ones count as their default):
//   "_Rotation"     degrees the sky is turned about the world's Y axis
//   "_TopColor"     the colour straight up
//   "_HorizonColor" the colour at the horizon
//   "_BottomColor"  the colour straight down
//   "_StarDensity"  0 (none) .. 1 (dense) procedural stars
//   "_Exposure"     brightness factor, 1 as given
class RenderSettings : public Service {
  public:
    static constexpr std::string_view kRotation = "_Rotation";
    static constexpr std::string_view kTopColor = "_TopColor";
    static constexpr std::string_view kHorizonColor = "_HorizonColor";
    static constexpr std::string_view kBottomColor = "_BottomColor";
    static constexpr std::string_view kStarDensity = "_StarDensity";
    static constexpr std::string_view kExposure = "_Exposure";

    RenderSettings() = default;
    explicit RenderSettings(Engine& /*engine*/) {}

    // The engine's settings, created with the defaults on first use.
    static RenderSettings& Of(Engine& engine);
    // A night sky with faint stars, turned by 0 degrees.
    static std::shared_ptr<Material> MakeDefaultSkybox();

    // Null: cameras that clear to the sky paint their background colour instead.
    std::shared_ptr<Material> skybox = MakeDefaultSkybox();
    // Light that reaches every surface from all around, added to the lights' own.
    Color ambientLight{0.22f, 0.24f, 0.30f, 1};
    float ambientIntensity = 1;
};

}  // namespace engine
