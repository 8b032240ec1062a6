/*
 * Keeps a UI element over a world point. PlaceMarker computes the screen position from the camera,
 * marker size and screen size; Place gathers those inputs, moves the UIRect and records the
 * result.
 */
#include "platform/ui/screen_marker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace engine {

namespace {

// The nearest of low..high to v; the middle when the range is empty.
float Inside(float v, float low, float high) {
    // The range is empty when the marker is larger than the screen: half size 60 on a width of 100
    // gives 60..40, so 50 is used. std::clamp requires low <= high.
    if (low > high) return (low + high) * 0.5f;
    return std::clamp(v, low, high);
}

}  // namespace

MarkerPlacement PlaceMarker(const Camera& camera, Vector3 world, Vector2 halfSize,
                            Vector2 screenSize, bool clamp) {
    Vector3 p = camera.WorldToScreenPoint(world);
    MarkerPlacement placement;
    placement.depth = p.z;
    placement.position = {p.x, p.y};
    placement.behind = p.z < 0;
    Vector2 low = halfSize, high = screenSize - halfSize;
    if (placement.behind) {
        // The projection mirrors points behind the camera through the centre; undo that,
        // then push the point out along its direction to the edge.
        Vector2 centre = screenSize * 0.5f;
        // On an 800x600 screen, a projection at (500, 300) gives d = (-100, 0) and an unclamped
        // position of (300, 300).
        Vector2 d = centre - placement.position;
        // A point projected exactly onto the centre has no direction, so one is chosen to keep the
        // push defined.
        if (d.x == 0 && d.y == 0) d = {0, -1};
        placement.position = centre + d;
        if (clamp) {
            // Multiples of d that reach each edge; the smaller one meets an edge first. With half
            // width 20 in that example, 380 / 100 = 3.8 puts the marker at x = 20, while the zero
            // y component gives infinity and drops out.
            float reachX =
                d.x != 0 ? std::max(0.0f, centre.x - halfSize.x) / std::abs(d.x) : INFINITY;
            float reachY =
                d.y != 0 ? std::max(0.0f, centre.y - halfSize.y) / std::abs(d.y) : INFINITY;
            placement.position = centre + d * std::min(reachX, reachY);
            placement.clamped = true;
        }
        return placement;
    }
    if (clamp) {
        Vector2 kept{Inside(p.x, low.x, high.x), Inside(p.y, low.y, high.y)};
        placement.clamped = kept.x != p.x || kept.y != p.y;
        placement.position = kept;
    }
    return placement;
}

// Returns false without updating placement_ when there is no camera, the position is not finite,
// or the UIRect cannot be moved, so placement_ holds the last successful result.
bool ScreenMarker::Place() {
    const Camera* cam = camera.Get();
    if (!cam) cam = Camera::Main(Owner().GetEngine());
    if (!cam) return false;
    Vector3 world = offset;
    if (GameObject* followed = target.Get()) world = followed->Position() + offset;
    Vector2 halfSize;
    const GameObject* sized = sizeFrom.Get() ? sizeFrom.Get() : &Owner();
    if (std::optional<ScreenRect> rect = ScreenRectOf(*sized)) halfSize = rect->Size() * 0.5f;
    MarkerPlacement placed =
        PlaceMarker(*cam, world, halfSize, UIScreenSize(Owner().GetEngine()), clampToScreen);
    if (!std::isfinite(placed.position.x) || !std::isfinite(placed.position.y)) return false;
    UIRect* rect = Owner().GetComponent<UIRect>();
    if (!rect || !rect->SetScreenPosition(placed.position)) return false;
    placement_ = placed;
    return true;
}

}  // namespace engine
