/*
 * Turns wheel movement, or the change in distance between two fingers, into a change of the
 * camera's field of view, which Zoom clamps.
 */
#include "world/rocket/PinchAndZoom.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/input/input.h"

namespace game {

using namespace engine;

void PinchAndZoom::OnStart() {
    if (auto* camera = Owner().GetComponent<Camera>()) cam = Ref<Camera>(*camera);
}

void PinchAndZoom::OnFrame() {
    if (!Input::TouchSupported()) {
        Zoom(Input::GetAxis("Mouse ScrollWheel") * MouseZoomSpeed);
    } else if (Input::TouchCount() == 2) {
        Touch first = Input::GetTouch(0);
        Touch second = Input::GetTouch(1);
        // Taking off each delta gives the fingers' earlier positions. Going from 100 to 150 apart
        // yields -50 times 0.1, so the view narrows by 5 degrees.
        Vector2 firstBefore = first.position - first.deltaPosition;
        Vector2 secondBefore = second.position - second.deltaPosition;
        float before = (firstBefore - secondBefore).Magnitude();
        float now = (first.position - second.position).Magnitude();
        Zoom((before - now) * TouchZoomSpeed);
    }
    // Runs without zoom input too, so a field of view set elsewhere is also brought into bounds.
    if (Camera* camera = cam.Get())
        camera->fieldOfView = std::clamp(camera->fieldOfView, ZoomMinBound, ZoomMaxBound);
}

void PinchAndZoom::Zoom(float amount) {
    if (Camera* camera = cam.Get())
        camera->fieldOfView = std::clamp(camera->fieldOfView + amount, ZoomMinBound, ZoomMaxBound);
}

}  // namespace game
