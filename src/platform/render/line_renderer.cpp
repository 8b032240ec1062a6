/*
 * Stores the points of a line and works out the world position, width and colour along it. Access
 * to a single point passes through CheckIndex, which logs and refuses a bad index before the list
 * is touched.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

LineRenderer::LineRenderer(std::shared_ptr<Material> material)
    : Renderer(std::move(material),
               Material("Default-Line", Color::White(), false, BlendMode::Additive)) {}

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) {
        Log::Error("LineRenderer on '" + Owner().Name() + "': position count " +
                   std::to_string(count) + " refused");
        return;
    }
    positions_.resize(size_t(count));
}

bool LineRenderer::CheckIndex(int index, const char* operation) const {
    // With no points, every index is refused.
    if (index >= 0 && index < PositionCount()) return true;
    Log::Error("LineRenderer on '" + Owner().Name() + "': " + operation + " index " +
               std::to_string(index) + " is outside 0.." + std::to_string(PositionCount() - 1));
    return false;
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (CheckIndex(index, "SetPosition")) positions_[size_t(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return CheckIndex(index, "GetPosition") ? positions_[size_t(index)] : Vector3{};
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    // The span must not view this line's own points: assign does not allow a source inside the
    // vector it replaces.
    positions_.assign(positions.begin(), positions.end());
}

Vector3 LineRenderer::WorldPosition(int index) const {
    Vector3 p = GetPosition(index);
    return useWorldSpace ? p : Owner().TransformPoint(p);
}

float LineRenderer::WidthAt(float t) const {
    // Widths 1 and 3 with multiplier 2 give 4 at t = 0.5; a t outside 0..1 takes the nearer end's
    // width.
    return Lerp(startWidth, endWidth, std::clamp(t, 0.0f, 1.0f)) * widthMultiplier;
}

Color LineRenderer::ColorAt(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    return {Lerp(startColor.r, endColor.r, t), Lerp(startColor.g, endColor.g, t),
            Lerp(startColor.b, endColor.b, t), Lerp(startColor.a, endColor.a, t)};
}

}  // namespace engine
