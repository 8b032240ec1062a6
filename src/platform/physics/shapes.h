#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/collider.h"

namespace engine::physics_detail {

// A collider's shape made for one scale, with whatever a triangle mesh needs kept alive.
// Members go in reverse order: the shape before the arrays it reads.
struct BuiltShape {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    std::unique_ptr<btCollisionShape> shape;
    // The collider's centre in its object's space, scaled.
    btVector3 offset{0, 0, 0};

    void Reset() {
        shape.reset();
        meshArrays.reset();
        indices.clear();
        vertices.clear();
        offset.setZero();
    }
};

// Builds the shape at `scale` (the object's world scale); false, with `out` empty, for a mesh
// without triangles.
bool BuildShape(const ColliderShape& description, Vector3 scale, BuiltShape& out);

}  // namespace engine::physics_detail
