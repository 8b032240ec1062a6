#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/render/renderer.h"

namespace engine {

// A wide line through a list of points, drawn as a camera-facing strip (a beam). Its default
// material is unlit and additive, so the line glows in its colours.
class LineRenderer : public Renderer {
  public:
    explicit LineRenderer(std::shared_ptr<Material> material = nullptr);

    // Points are world positions, or positions in the object's space when false.
    bool useWorldSpace = true;
    // The last point joins back to the first.
    bool loop = false;
    // Width in metres at the first and last point, each scaled by `widthMultiplier`.
    float startWidth = 1;
    float endWidth = 1;
    float widthMultiplier = 1;
    // Colours at the first and last point, blended along the line; times the material colour.
    Color startColor = Color::White();
    Color endColor = Color::White();

    int PositionCount() const { return int(positions_.size()); }
    // Keeps the first points, adds new ones at the origin. A negative count is refused with
    // an error line.
    void SetPositionCount(int count);
    // An index outside 0..count-1 is refused with an error line; nothing changes.
    void SetPosition(int index, Vector3 position);
    // The point as stored; the origin, with an error line, for an index out of range.
    Vector3 GetPosition(int index) const;
    // Replaces all points; the count follows.
    void SetPositions(std::span<const Vector3> positions);
    const std::vector<Vector3>& Positions() const { return positions_; }

    // The point in world space, whatever `useWorldSpace` says.
    Vector3 WorldPosition(int index) const;
    // The width in metres at `t` from 0 (first point) to 1 (last point).
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

  private:
    bool CheckIndex(int index, const char* operation) const;

    // Two points, a metre along +Z: a line that shows before anyone sets it.
    std::vector<Vector3> positions_{{0, 0, 0}, {0, 0, 1}};
};

}  // namespace engine
