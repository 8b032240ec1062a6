#pragma once

#include <vector>

#include "platform/math/vector.h"

namespace engine::nav {

// The walkable triangles the mesh was built from, bucketed on a horizontal grid. The mesh
// knows heights only to its voxel height; this gives the true height of the floor under a
// point, so agents stand on the floor rather than up to a voxel above it.
class SurfaceHeights {
  public:
    // `corners`: three per triangle.
    void Build(std::vector<Vector3> corners);
    void Clear();
    // The height of the walkable triangle under `point` nearest to `point.y`, if one lies
    // within `tolerance` of it; otherwise `point.y`.
    float Refine(Vector3 point, float tolerance) const;

  private:
    bool CellOf(float x, float z, int& cx, int& cz) const;

    std::vector<Vector3> corners_;
    std::vector<std::vector<int>> cells_;
    float originX_ = 0, originZ_ = 0, cellSize_ = 1;
    int columns_ = 0, rows_ = 0;
};

}  // namespace engine::nav
