/*
 * Checks the geometry of the built-in primitive meshes and the world bounds of a renderer that
 * draws them. A table gives each shape's expected size and whether it is closed; one loop then
 * takes each mesh through array sizes, bounds, normals and a walk over its triangles that tests
 * winding and sums the area. The second test scales and turns a cylinder, then swaps the mesh on
 * the same renderer.
 */
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;

namespace {

struct Shape {
    PrimitiveType type;
    Vector3 size;
    bool closed;  // a solid whose faces all point away from its centre line
};

const Shape kShapes[] = {
    {PrimitiveType::Cube, {1, 1, 1}, true},     {PrimitiveType::Sphere, {1, 1, 1}, true},
    {PrimitiveType::Cylinder, {1, 2, 1}, true}, {PrimitiveType::Capsule, {1, 2, 1}, true},
    {PrimitiveType::Cone, {1, 1, 1}, true},     {PrimitiveType::Plane, {10, 0, 10}, false},
    {PrimitiveType::Quad, {1, 1, 0}, false},
};

}  // namespace

TEST(PrimitiveMesh, EveryShapeHasItsSizeAndOutwardWinding) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(std::string(PrimitiveName(shape.type)));
        const MeshData& mesh = PrimitiveMesh(shape.type);
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
        ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
        EXPECT_TRUE(NearlyEqual(mesh.bounds.Size(), shape.size, 1e-4f));
        EXPECT_TRUE(NearlyEqual(mesh.bounds.center, {}, 1e-4f));

        for (Vector3 n : mesh.normals) ASSERT_NEAR(n.Magnitude(), 1, 1e-4f);
        double area = 0;
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
            // Must come before the reads below: an index past the end would read outside the
            // arrays, and ASSERT leaves the test at once.
            ASSERT_LT(std::max({ia, ib, ic}), mesh.positions.size());
            Vector3 a = mesh.positions[ia], b = mesh.positions[ib], c = mesh.positions[ic];
            // The direction of this product follows the winding a, b, c, and its length is twice
            // the triangle's area, hence the halving further down. A length near 0 means the
            // corners coincide or lie on one line.
            Vector3 face = Cross(b - a, c - a);
            ASSERT_GT(face.Magnitude(), 1e-8f) << "degenerate triangle " << t / 3;
            Vector3 normals = mesh.normals[ia] + mesh.normals[ib] + mesh.normals[ic];
            ASSERT_GT(Dot(face, normals), 0) << "triangle " << t / 3 << " winds inwards";
            // Flat shapes are centred on the origin, so a centroid lies in the plane of its face
            // and the dot product would be 0, failing the strict test.
            if (shape.closed) {
                // Away from the Y axis for round sides, away from the centre for caps.
                Vector3 centroid = (a + b + c) / 3;
                ASSERT_GT(Dot(face, centroid), 0) << "triangle " << t / 3 << " faces inwards";
            }
            area += face.Magnitude() / 2;
        }
        // A unit cube has six faces of area 1, and a sphere of diameter 1 has area pi. The sphere
        // gets a wider tolerance because flat triangles only approximate its surface.
        switch (shape.type) {
            case PrimitiveType::Cube:
                EXPECT_NEAR(area, 6, 1e-4);
                break;
            case PrimitiveType::Sphere:
                EXPECT_NEAR(area, 3.14159, 0.05);
                break;
            case PrimitiveType::Plane:
                EXPECT_NEAR(area, 100, 1e-3);
                break;
            default:
                break;
        }
    }
    EXPECT_GT(Dot(PrimitiveMesh(PrimitiveType::Quad).normals[0], {0, 0, -1}), 0.99f);
    EXPECT_GT(Dot(PrimitiveMesh(PrimitiveType::Plane).normals[0], {0, 1, 0}), 0.99f);
}

TEST(PrimitiveMesh, WorldBoundsFollowTheObjectTransform) {
    Engine engine;
    GameObject& object = engine.CreateObject("Pillar");
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>(PrimitiveType::Cylinder);
    object.SetPosition({10, 0, 0});
    object.SetLocalScale({2, 1, 2});
    object.SetEulerAngles({0, 0, 90});  // lies along X

    Bounds world = renderer.WorldBounds();
    EXPECT_TRUE(NearlyEqual(world.center, {10, 0, 0}, 1e-4f));
    EXPECT_TRUE(NearlyEqual(world.Size(), {2, 2, 2}, 1e-3f));
    renderer.mesh = PrimitiveType::Cube;
    // Scale applies before rotation: the unit cube becomes 2 x 1 x 2, and the quarter turn about Z
    // swaps X and Y to give 1 x 2 x 2.
    EXPECT_TRUE(NearlyEqual(renderer.WorldBounds().Size(), {1, 2, 2}, 1e-3f));
}
