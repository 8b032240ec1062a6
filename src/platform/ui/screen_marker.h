#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vector.h"

namespace engine {

class Camera;
class GameObject;

// Where a marker for a world point goes on the screen.
struct MarkerPlacement {
    // Pixels from the bottom-left, after clamping.
    Vector2 position;
    // Metres in front of the camera; negative behind it.
    float depth = 0;
    // The point is behind the camera: the position is then on the screen's edge in the
    // direction of the point, not its mirrored projection.
    bool behind = false;
    // The position had to be moved to keep the marker on the screen.
    bool clamped = false;
};

// Projects `world` through the camera onto a screen of `screenSize` pixels. With `clamp`,
// the position is kept inside the screen inset by `halfSize` from every edge (centred when
// the screen is smaller than the marker).
MarkerPlacement PlaceMarker(const Camera& camera, Vector3 world, Vector2 halfSize,
                            Vector2 screenSize, bool clamp = true);

// A UI element that follows a world point: every frame its pivot is put where the camera
// sees the point, kept on the screen by half the element's size, with a flag when the point
// is behind the camera. It only places the element; showing and hiding it is the caller's.
class ScreenMarker : public Component {
  public:
    // Followed when set: its position plus `offset`. Without it, `offset` is the world point.
    Ref<GameObject> target;
    Vector3 offset;
    // Empty: the main camera.
    Ref<Camera> camera;
    bool clampToScreen = true;
    // The element whose size insets the marker from the edges; empty: this element.
    Ref<GameObject> sizeFrom;

    // The last placement; all zero before the first.
    const MarkerPlacement& Placement() const { return placement_; }
    bool Behind() const { return placement_.behind; }

    // Places it now; false (and nothing moves) without a camera, a canvas above it or a
    // finite projection.
    bool Place();

  protected:
    void OnFrame() override { Place(); }

  private:
    MarkerPlacement placement_;
};

}  // namespace engine
