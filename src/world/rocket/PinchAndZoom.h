#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/camera.h"

namespace game {

// Zooms the camera on its own object: the mouse wheel on a desktop, a two-finger pinch on a
// phone. Spreading the fingers narrows the view.
class PinchAndZoom : public engine::Component {
  public:
    static constexpr float MouseZoomSpeed = 15;
    static constexpr float TouchZoomSpeed = 0.1f;
    static constexpr float ZoomMinBound = 0.1f;    // degrees of field of view
    static constexpr float ZoomMaxBound = 179.9f;  // degrees of field of view
    engine::Ref<engine::Camera> cam;

  protected:
    // Before the first frame: finds the camera on its own object.
    void OnStart() override;
    // Every frame: zooms by the wheel or a two-finger pinch, then keeps the view in bounds.
    void OnFrame() override;

  private:
    void Zoom(float amount);
};

}  // namespace game
