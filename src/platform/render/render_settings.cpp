/*
 * Finds the engine's scene settings and builds the default night sky, an opaque white material
 * whose properties hold the sky's colours, stars and exposure.
 */
#include "platform/render/render_settings.h"

#include "platform/core/engine.h"

namespace engine {

RenderSettings& RenderSettings::Of(Engine& engine) {
    return engine.System<RenderSettings>();
}

std::shared_ptr<Material> RenderSettings::MakeDefaultSkybox() {
    // A new material on each call, so editing one sky leaves the others as they were.
    auto sky = std::make_shared<Material>("Skybox", Color::White(), false, BlendMode::Opaque);
    sky->SetFloat(kRotation, 0);
    sky->SetColor(kTopColor, {0.02f, 0.03f, 0.10f, 1});
    sky->SetColor(kHorizonColor, {0.10f, 0.14f, 0.30f, 1});
    sky->SetColor(kBottomColor, {0.01f, 0.01f, 0.04f, 1});
    sky->SetFloat(kStarDensity, 0.5f);
    sky->SetFloat(kExposure, 1);
    return sky;
}

}  // namespace engine
