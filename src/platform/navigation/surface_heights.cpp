/*
 * Keeps a list of triangles in a uniform grid over the x/z plane and reads floor heights from it.
 * Build fits the grid to the triangles' bounds and lists each triangle in every cell its bounding
 * rectangle overlaps, so Refine has to search one cell only. Both go through CellOf, which keeps
 * them in agreement at cell borders. A cell stores the index of a triangle's first corner, so
 * corners_ and cells_ are only valid together.
 */
#include "platform/navigation/surface_heights.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::nav {

namespace {
constexpr int kMaxCellsPerSide = 256;
constexpr float kMinCellSize = 2.0f;
// Points on a shared edge belong to both triangles.
constexpr float kEdgeSlack = 1e-4f;
}  // namespace

void SurfaceHeights::Clear() {
    corners_.clear();
    cells_.clear();
    columns_ = rows_ = 0;
}

void SurfaceHeights::Build(std::vector<Vector3> corners) {
    Clear();
    corners_ = std::move(corners);
    // Without one whole triangle cells_ stays empty, and Refine then returns the height it was
    // given.
    if (corners_.size() < 3) return;
    float minX = corners_[0].x, maxX = minX, minZ = corners_[0].z, maxZ = minZ;
    for (Vector3 c : corners_) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minZ = std::min(minZ, c.z);
        maxZ = std::max(maxZ, c.z);
    }
    float extent = std::max(maxX - minX, maxZ - minZ);
    // The longer side sets the cell: an extent of 1024 gives 4, while 100 would give 0.39 and is
    // raised to 2.
    cellSize_ = std::max(kMinCellSize, extent / kMaxCellsPerSide);
    originX_ = minX;
    originZ_ = minZ;
    // The extra column holds the far edge: a width of 10 with cells of 2 gives 6 columns, and maxX
    // falls in column 5. A width of zero still gets one.
    columns_ = static_cast<int>((maxX - minX) / cellSize_) + 1;
    rows_ = static_cast<int>((maxZ - minZ) / cellSize_) + 1;
    cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), {});
    for (size_t t = 0; t + 2 < corners_.size(); t += 3) {
        const Vector3* c = &corners_[t];
        int x0, z0, x1, z1;
        CellOf(std::min({c[0].x, c[1].x, c[2].x}), std::min({c[0].z, c[1].z, c[2].z}), x0, z0);
        CellOf(std::max({c[0].x, c[1].x, c[2].x}), std::max({c[0].z, c[1].z, c[2].z}), x1, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                cells_[static_cast<size_t>(z) * static_cast<size_t>(columns_) +
                       static_cast<size_t>(x)]
                    .push_back(static_cast<int>(t));
    }
}

bool SurfaceHeights::CellOf(float x, float z, int& cx, int& cz) const {
    float fx = std::floor((x - originX_) / cellSize_);
    float fz = std::floor((z - originZ_) / cellSize_);
    bool inside =
        fx >= 0 && fz >= 0 && fx < static_cast<float>(columns_) && fz < static_cast<float>(rows_);
    // The inner clamp runs on the float because casting one beyond the int range is undefined.
    // Build ignores the return value and uses the clamped cell; Refine gives up when the point is
    // outside.
    cx = std::clamp(static_cast<int>(std::clamp(fx, -1.0f, 1e6f)), 0, columns_ - 1);
    cz = std::clamp(static_cast<int>(std::clamp(fz, -1.0f, 1e6f)), 0, rows_ - 1);
    return inside;
}

float SurfaceHeights::Refine(Vector3 point, float tolerance) const {
    int cx, cz;
    if (cells_.empty() || !CellOf(point.x, point.z, cx, cz)) return point.y;
    float best = point.y;
    float bestGap = tolerance;
    for (int t : cells_[static_cast<size_t>(cz) * static_cast<size_t>(columns_) +
                        static_cast<size_t>(cx)]) {
        const Vector3 a = corners_[static_cast<size_t>(t)];
        const Vector3 b = corners_[static_cast<size_t>(t) + 1];
        const Vector3 c = corners_[static_cast<size_t>(t) + 2];
        // Barycentric coordinates in the horizontal plane.
        float det = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        // A triangle seen edge-on from above has no area in this plane, and the division below
        // would blow up.
        if (std::fabs(det) < 1e-12f) continue;
        float u = ((b.z - c.z) * (point.x - c.x) + (c.x - b.x) * (point.z - c.z)) / det;
        float v = ((c.z - a.z) * (point.x - c.x) + (a.x - c.x) * (point.z - c.z)) / det;
        float w = 1 - u - v;
        if (u < -kEdgeSlack || v < -kEdgeSlack || w < -kEdgeSlack) continue;
        float height = u * a.y + v * b.y + w * c.y;
        float gap = std::fabs(height - point.y);
        // The gap starts at the tolerance and only shrinks. At y 1.0 with tolerance 0.3, floors at
        // 0.8 and 1.25 have gaps of 0.2 and 0.25, so 0.8 wins.
        if (gap <= bestGap) {
            bestGap = gap;
            best = height;
        }
    }
    return best;
}

}  // namespace engine::nav
