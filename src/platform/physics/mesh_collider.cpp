/*
 * Owns a triangle mesh's vertices and indices and lends them to the physics world by pointer.
 * SetMesh runs every check before it touches the stored arrays, so a refusal leaves the old mesh
 * whole. An empty mesh passes the checks.
 */
#include "platform/physics/mesh_collider.h"

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    auto refuse = [&](const std::string& why) {
        Log::Error("MeshCollider on '" + Owner().Name() + "': mesh refused, " + why);
        return false;
    };
    if (indices.size() % 3 != 0) return refuse("index count is not a multiple of three");
    // Bullet reads indices as signed ints.
    if (vertices.size() > static_cast<size_t>(INT32_MAX)) return refuse("too many vertices");
    // With 4 vertices, index 3 is the last one accepted.
    for (uint32_t index : indices)
        if (index >= vertices.size())
            return refuse("index " + std::to_string(index) + " is past the vertex count");
    for (Vector3 v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return refuse("a vertex is not a finite number");
    // The old arrays are replaced here, so ShapeChanged has to follow for the world to rebuild its
    // shape.
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
    return true;
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Mesh;
    // These point at the collider's own members and are valid only while it exists.
    shape.vertices = &vertices_;
    shape.indices = &indices_;
    return shape;
}

}  // namespace engine
