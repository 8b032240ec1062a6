#pragma once

#include <optional>

#include "platform/math/vector.h"

namespace engine {
class GameObject;
}

namespace app {

// Where `click` and `hold` press for the object: the centre of a UI element's rectangle
// (once the UI layer is built), otherwise the main camera's view of a scene object.
std::optional<engine::Vector3> ClickPoint(const engine::GameObject& object);

}  // namespace app
