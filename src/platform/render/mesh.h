#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/vector.h"
#include "platform/render/bounds.h"

namespace engine {

// The built-in shapes, in object space, centred on the origin unless said:
//   Cube      1 m edges
//   Sphere    1 m across
//   Cylinder  1 m across, 2 m tall along Y
//   Capsule   1 m across, 2 m tall along Y from tip to tip (hemisphere centres at y = ±0.5)
//   Cone      base 1 m across at y = -0.5, apex at y = +0.5
//   Plane     10 m × 10 m in XZ, facing +Y, split into 10 × 10 cells
//   Quad      1 m × 1 m in XY, facing -Z (towards a camera in front of it looking along +Z)
enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Cone, Plane, Quad };

inline constexpr PrimitiveType kAllPrimitiveTypes[] = {
    PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Capsule,
    PrimitiveType::Cone, PrimitiveType::Plane,  PrimitiveType::Quad};

std::string_view PrimitiveName(PrimitiveType type);

// An indexed triangle list. Per triangle (a, b, c), Cross(b - a, c - a) points out of the
// surface, along the vertex normals; seen by a camera with Y up looking along +Z, front faces
// run clockwise on screen. Vertices on hard edges are repeated, one per face normal.
struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;  // unit length, one per position
    std::vector<Vector2> uvs;      // 0..1, one per position
    std::vector<uint32_t> indices;
    Bounds bounds;

    size_t TriangleCount() const { return indices.size() / 3; }
};

// Builds the shape afresh; PrimitiveMesh below keeps one copy of each.
MeshData BuildPrimitiveMesh(PrimitiveType type);
// The shared, never-changing mesh of the shape; built on first use, safe from any thread.
const MeshData& PrimitiveMesh(PrimitiveType type);

}  // namespace engine
