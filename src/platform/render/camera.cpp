/*
 * Turns the owner's position and rotation into a perspective view and converts points between the
 * world and screen pixels. The matrices and the point conversions work from the same clamped field
 * of view and aspect, so a change to one must be matched in the other. Nothing is cached: each
 * call reads the object, the fields and the screen size afresh.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/screen.h"

namespace engine {

Camera* Camera::Main(const Engine& engine) {
    for (GameObject* object : engine.ActiveWithTag(kMainCameraTag))
        for (Camera* camera : object->GetComponents<Camera>())
            if (camera->Enabled()) return camera;
    return nullptr;
}

Camera* Camera::Main() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? Main(*engine) : nullptr;
}

std::optional<Vector3> MainCameraScreenPoint(const GameObject& object) {
    const Camera* camera = Camera::Main(object.GetEngine());
    if (!camera) return std::nullopt;
    Vector3 p = camera->WorldToScreenPoint(object.Position());
    // Written as !(z > 0) so that a NaN depth is rejected along with zero and negative ones.
    if (!(p.z > 0) || !std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    return p;
}

std::vector<Camera*> Camera::AllInDrawOrder(const Engine& engine) {
    std::vector<Camera*> cameras = engine.FindComponents<Camera>();
    std::erase_if(cameras, [](Camera* c) { return !c->Enabled(); });
    // Stable, so cameras of equal depth keep the order the engine listed them in.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

float Camera::PixelX() const {
    return rect.x * float(Screen::Of(Owner().GetEngine()).Width());
}
float Camera::PixelY() const {
    return rect.y * float(Screen::Of(Owner().GetEngine()).Height());
}

float Camera::PixelWidth() const {
    // At least one pixel, so Aspect and ViewDirectionThrough do not divide by zero for an empty
    // rect or screen.
    return std::max(1.0f, rect.width * float(Screen::Of(Owner().GetEngine()).Width()));
}

float Camera::PixelHeight() const {
    return std::max(1.0f, rect.height * float(Screen::Of(Owner().GetEngine()).Height()));
}

float Camera::Aspect() const {
    return PixelWidth() / PixelHeight();
}

float Camera::FieldOfViewUsed() const {
    // NaN falls to the lower bound too.
    return fieldOfView >= 0.01f ? std::min(fieldOfView, 179.99f) : 0.01f;
}

float Camera::NearUsed() const {
    return nearClipPlane >= 1e-4f ? nearClipPlane : 1e-4f;
}

float Camera::FarUsed() const {
    // The bound builds on the near plane in use, not the raw field: near 0.3 with far 0.2 gives
    // 0.301.
    float near = NearUsed();
    return farClipPlane > near + 1e-3f ? farClipPlane : near + 1e-3f;
}

Matrix4 Camera::ViewMatrix() const {
    Quaternion inverse = Owner().Rotation().Inverse();
    // TRS rotates before it moves, so the offset must itself be turned by the inverse rotation.
    return Matrix4::TRS(-(inverse * Owner().Position()), inverse, Vector3::One());
}

Matrix4 Camera::ProjectionMatrix() const {
    return Matrix4::Perspective(FieldOfViewUsed(), Aspect(), NearUsed(), FarUsed());
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 view = Owner().Rotation().Inverse() * (world - Owner().Position());
    float tanHalf = std::tan(FieldOfViewUsed() * kDegToRad * 0.5f);
    // A point in the camera's own plane projects to infinity; keep the sign, avoid the 0.
    float z = view.z;
    if (std::fabs(z) < 1e-6f) z = std::signbit(z) ? -1e-6f : 1e-6f;
    float ndcX = view.x / (z * tanHalf * Aspect());
    float ndcY = view.y / (z * tanHalf);
    // With a 90 degree view, aspect 1 and a full 800 pixel width, view-space (1, 0, 2) has ndcX
    // 0.5 and lands at x = 600. The depth returned is view.z, not the nudged z.
    return {PixelX() + (ndcX + 1) * 0.5f * PixelWidth(),
            PixelY() + (ndcY + 1) * 0.5f * PixelHeight(), view.z};
}

Vector3 Camera::ViewDirectionThrough(float x, float y) const {
    float ndcX = (x - PixelX()) / PixelWidth() * 2 - 1;
    float ndcY = (y - PixelY()) / PixelHeight() * 2 - 1;
    float tanHalf = std::tan(FieldOfViewUsed() * kDegToRad * 0.5f);
    // Left unnormalised: with z = 1, multiplying by a depth gives the point at that depth along
    // the forward, not at that distance.
    return {ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector3 view = ViewDirectionThrough(screen.x, screen.y) * screen.z;
    return Owner().Position() + Owner().Rotation() * view;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Vector3 view = ViewDirectionThrough(screen.x, screen.y);
    Quaternion rotation = Owner().Rotation();
    return {Owner().Position() + rotation * (view * NearUsed()), (rotation * view).Normalized()};
}

}  // namespace engine
