#include "app/script/screen_point.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_rect.h"

namespace app {

std::optional<engine::Vector3> ClickPoint(const engine::GameObject& object) {
    // A widget is pressed at the centre of its rectangle; a scene object where the camera
    // sees it.
    if (engine::CanvasOf(object)) {
        if (std::optional<engine::Vector2> centre = engine::ScreenCenterOf(object))
            return engine::Vector3{centre->x, centre->y, 0};
        return std::nullopt;
    }
    return engine::MainCameraScreenPoint(object);
}

}  // namespace app
