#pragma once

#include <optional>

#include "platform/math/vector.h"

namespace engine {
class GameObject;
}

namespace app {

// Where the main camera sees the object's position: x, y in pixels from the bottom-left,
// z the depth in metres. Nullopt without a main camera, or when the point is not in front.
std::optional<engine::Vector3> CameraScreenPoint(const engine::GameObject& object);

// Where `click` and `hold` press for the object: the centre of a UI element's rectangle
// (once the UI layer is built), otherwise the main camera's view of a scene object.
std::optional<engine::Vector3> ClickPoint(const engine::GameObject& object);

}  // namespace app
