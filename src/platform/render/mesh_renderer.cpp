/*
 * Sets up a renderer for one of the built-in shapes and fits a world-space box around its
 * transformed local box.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/game_object.h"

namespace engine {

MeshRenderer::MeshRenderer(PrimitiveType mesh_, std::shared_ptr<Material> material)
    : Renderer(std::move(material), Material("Default-Lit")), mesh(mesh_) {}

Bounds MeshRenderer::WorldBounds() const {
    const Bounds& local = LocalBounds();
    Matrix4 toWorld = Owner().LocalToWorld();
    Vector3 lo = local.Min(), hi = local.Max();
    // Starting from a transformed corner rather than the origin keeps the box tight. Bits 0, 1 and
    // 2 pick hi for x, y and z, so corner 5 is (hi.x, lo.y, hi.z).
    Bounds world{toWorld.MultiplyPoint3x4(lo), {}};
    for (int corner = 1; corner < 8; ++corner) {
        Vector3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        world.Encapsulate(toWorld.MultiplyPoint3x4(p));
    }
    return world;
}

}  // namespace engine
