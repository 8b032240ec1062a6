/*
 * Turns a collider's description and its object's world scale into a Bullet shape. The scale goes
 * into the shape's dimensions, while the centre comes back as a separate offset for the caller to
 * put into the shape's transform. Mirrored scales count by their size, and box sides and radii are
 * kept from shrinking to nothing. The result owns all that the shape reads, which matters for
 * meshes, whose arrays Bullet uses in place.
 */
#include "platform/physics/shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

// Bullet wants a little room around convex shapes; none of ours may be smaller than this.
constexpr float kSmallestExtent = 1e-3f;

float AbsMax(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

// Bullet's capsule height is the cylinder between the two caps, without the caps. Any axis other
// than 0 and 2 means y.
std::unique_ptr<btCollisionShape> Capsule(int axis, float radius, float cylinder) {
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

}  // namespace

bool BuildShape(const ColliderShape& d, Vector3 scale, BuiltShape& out) {
    // Frees the former shape before the arrays it reads, and leaves no shape behind when a mesh is
    // refused below.
    out.Reset();
    Vector3 center = Scale(d.center, scale);
    out.offset = btVector3(center.x, center.y, center.z);
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            Vector3 half = Scale(d.size, scale) * 0.5f;
            // A size of 1 scaled by -2 gives a half side of -1, taken as 1; a flat side of 0
            // becomes 0.001.
            btVector3 extents(std::max(std::fabs(half.x), kSmallestExtent),
                              std::max(std::fabs(half.y), kSmallestExtent),
                              std::max(std::fabs(half.z), kSmallestExtent));
            auto box = std::make_unique<btBoxShape>(extents);
            // The margin sits inside the extents; keep it within the thinnest side.
            box->setMargin(std::min(box->getMargin(), extents.minAxis() * 0.5f));
            out.shape = std::move(box);
            return true;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis decides: scale (1, -3, 2) turns
            // radius 0.5 into 1.5.
            float s = std::max(AbsMax(scale.x, scale.y), std::fabs(scale.z));
            out.shape = std::make_unique<btSphereShape>(std::max(d.radius * s, kSmallestExtent));
            return true;
        }
        case ColliderShape::Kind::Capsule: {
            float along = d.axis == 0 ? scale.x : d.axis == 2 ? scale.z : scale.y;
            float across = d.axis == 0   ? AbsMax(scale.y, scale.z)
                           : d.axis == 2 ? AbsMax(scale.x, scale.y)
                                         : AbsMax(scale.x, scale.z);
            float radius = std::max(d.radius * across, kSmallestExtent);
            // The described height includes the caps. Along y with radius 0.5, height 2 and scale
            // (1, 2, 3), the radius is 1.5 and the cylinder 4 - 3 = 1. A height below two radii
            // gives 0, which is a sphere.
            float cylinder = std::max(d.height * std::fabs(along) - 2 * radius, 0.0f);
            out.shape = Capsule(d.axis, radius, cylinder);
            return true;
        }
        case ColliderShape::Kind::Mesh: {
            if (!d.vertices || !d.indices || d.indices->size() < 3) return false;
            // The scale is baked into a copy of the vertices; a static mesh rarely rescales.
            out.vertices.reserve(d.vertices->size() * 3);
            for (Vector3 v : *d.vertices) {
                Vector3 s = Scale(v, scale);
                out.vertices.insert(out.vertices.end(), {s.x, s.y, s.z});
            }
            out.indices.assign(d.indices->begin(), d.indices->end());
            btIndexedMesh mesh;
            // Whole triangles only: 7 indices make 2, and the last one is ignored.
            mesh.m_numTriangles = static_cast<int>(out.indices.size() / 3);
            // Bullet keeps these pointers and copies nothing, so out.indices and out.vertices must
            // not be resized while the shape lives.
            mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(out.indices.data());
            mesh.m_triangleIndexStride = 3 * sizeof(int);
            mesh.m_numVertices = static_cast<int>(d.vertices->size());
            mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(out.vertices.data());
            mesh.m_vertexStride = 3 * sizeof(btScalar);
            mesh.m_indexType = PHY_INTEGER;
            // Right only while btScalar is float, as in Bullet's single-precision build.
            mesh.m_vertexType = PHY_FLOAT;
            out.meshArrays = std::make_unique<btTriangleIndexVertexArray>();
            out.meshArrays->addIndexedMesh(mesh, PHY_INTEGER);
            out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshArrays.get(), true);
            return true;
        }
    }
    return false;
}

}  // namespace engine::physics_detail
