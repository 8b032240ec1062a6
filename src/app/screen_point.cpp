#include "app/screen_point.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace app {

std::optional<engine::Vector3> CameraScreenPoint(const engine::GameObject& object) {
    const engine::Camera* camera = engine::Camera::Main(object.GetEngine());
    if (!camera) return std::nullopt;
    engine::Vector3 p = camera->WorldToScreenPoint(object.Position());
    if (!(p.z > 0) || !std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    return p;
}

std::optional<engine::Vector3> ClickPoint(const engine::GameObject& object) {
    // The UI layer's rectangles come first here when it is built.
    return CameraScreenPoint(object);
}

}  // namespace app
