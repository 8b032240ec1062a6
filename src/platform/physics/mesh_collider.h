#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"

namespace engine {

// A static triangle mesh in its object's space, scaled with the object. Ray casts hit both
// faces of a triangle. It never joins a body's shape: under a Rigidbody it only follows it,
// and as a trigger it senses convex colliders only.
class MeshCollider final : public Collider {
  public:
    // Three indices per triangle, each below the vertex count. A mesh that breaks this is
    // refused with an error line and the collider keeps its previous mesh.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    size_t TriangleCount() const { return indices_.size() / 3; }

    ColliderShape Shape() const override;

  private:
    std::vector<Vector3> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine
