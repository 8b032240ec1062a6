#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/matrix.h"
#include "platform/math/ray.h"
#include "platform/math/vector.h"

namespace engine {

class Engine;

// What a camera paints before drawing the scene.
enum class CameraClear {
    Skybox,      // the render settings' sky box (the background colour without one)
    SolidColor,  // the background colour
    DepthOnly,   // keeps what earlier cameras drew: an overlay view
};

// A part of the screen, each value a fraction 0..1 of it, from the bottom-left.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

// A perspective view from its object: looks along the object's +Z with the object's +Y up
// (the object's scale is ignored). Screen points are pixels from the bottom-left of the
// screen (Screen service); depth is metres along the camera's forward.
class Camera : public Component {
  public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // Vertical, in degrees. Values outside 0.01..179.99 are drawn as the nearer bound.
    float fieldOfView = 60;
    // Metres; a near plane below 0.0001 or a far plane not beyond it is drawn as the bound.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Draw order among cameras: lower first, so a higher one draws over it.
    float depth = 0;
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    // Layers drawn: bit n stands for layer n.
    uint32_t cullingMask = 0xFFFFFFFFu;
    // The part of the screen it draws into.
    ViewportRect rect;

    // The first enabled camera found on an active object tagged "MainCamera", or nullptr.
    static Camera* Main(const Engine& engine);
    // The same in the current engine (nullptr without one).
    static Camera* Main();
    // Enabled cameras on active objects, in draw order (by depth; ties by creation order).
    static std::vector<Camera*> AllInDrawOrder(const Engine& engine);

    // Width over height of the part of the screen it draws into.
    float Aspect() const;
    // That part of the screen in pixels.
    float PixelX() const;
    float PixelY() const;
    float PixelWidth() const;
    float PixelHeight() const;

    // World to the camera's space: +X right, +Y up, +Z forward, in metres.
    Matrix4 ViewMatrix() const;
    // Camera space to clip space, depth -1 at the near plane and 1 at the far plane.
    Matrix4 ProjectionMatrix() const;

    // x, y: pixels from the bottom-left of the screen; z: depth along the forward, negative
    // for points behind the camera (whose x and y are then mirrored through the centre, as
    // the projection gives them; test z before using them).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The world point seen at pixel (x, y) at depth z metres.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The ray from the near plane through the pixel, with a unit direction.
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ScreenPointToRay(Vector3 screen) const {
        return ScreenPointToRay(Vector2{screen.x, screen.y});
    }

  private:
    float FieldOfViewUsed() const;
    float NearUsed() const;
    float FarUsed() const;
    // The view-space direction through the pixel, with z = 1.
    Vector3 ViewDirectionThrough(float x, float y) const;
};

// Where the main camera sees the object's position: x, y in pixels from the bottom-left, z the
// depth in metres. Nullopt without a main camera, or when the point is not in front of it.
std::optional<Vector3> MainCameraScreenPoint(const GameObject& object);

}  // namespace engine
