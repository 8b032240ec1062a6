#pragma once

#include <memory>

#include "platform/render/bounds.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace engine {

// Draws one of the built-in shapes with its object's transform and a material (lit, opaque
// and white unless given one).
class MeshRenderer : public Renderer {
  public:
    explicit MeshRenderer(PrimitiveType mesh = PrimitiveType::Cube,
                          std::shared_ptr<Material> material = nullptr);

    PrimitiveType mesh;

    const MeshData& Mesh() const { return PrimitiveMesh(mesh); }
    // The shape's box in object space.
    const Bounds& LocalBounds() const { return Mesh().bounds; }
    // An axis-aligned box in world space holding the shape as the object now stands.
    Bounds WorldBounds() const;
};

}  // namespace engine
