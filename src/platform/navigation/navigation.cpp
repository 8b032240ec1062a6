/*
 * Gathers the triangles of the enabled sources into one mesh and answers nearest-point, path and
 * surface-walk queries on it. NearestPoint and FindPath first rebuild a stale mesh through
 * EnsureMesh; the const queries work on whatever mesh is present and find nothing, or stay put,
 * without one. A path takes its start from Place and its end from Nearest, then Corners searches
 * between their polygons. Polygon references belong to the mesh that issued them, and Rebuild
 * raises generation_ each time it replaces that mesh.
 */
#include "platform/navigation/navigation.h"

#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/navigation/nav_mesh_build.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/navigation/surface_heights.h"

namespace engine {

namespace {

// A route through more polygons than this is cut off, and Corners then reports it as incomplete.
constexpr int kMaxPathPolygons = 256;
constexpr int kMaxCorners = 64;
constexpr int kMaxVisited = 16;
// Where an agent may stand: within this much of a polygon sideways, and above or below it.
constexpr float kPlaceReach[3] = {1.0f, 2.0f, 1.0f};
// Tried first when looking for the nearest point: most destinations lie on or near the mesh.
constexpr float kNearReach[3] = {2.0f, 4.0f, 2.0f};
constexpr float kSamePoint = 0.01f;

// Relies on x, y and z lying next to each other as floats. The pointer is good only while `v`
// lives.
const float* Raw(const Vector3& v) {
    return &v.x;
}
Vector3 FromRaw(const float* p) {
    return {p[0], p[1], p[2]};
}

// Box faces keep their outward winding, so the underside of a box faces down and fails the slope
// test. Blocking sources are added as well, marked 0, because they must still shape the mesh.
void AddOrientedTriangles(const NavMeshSource& source, nav::BuildInput& input) {
    std::vector<Vector3> corners = source.WorldTriangles();
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        Vector3 a = corners[i], b = corners[i + 1], c = corners[i + 2];
        // A triangle list is two-sided: face it up so a floor wound either way counts.
        if (source.shape == NavMeshSource::Shape::Triangles && Cross(b - a, c - a).y < 0)
            std::swap(b, c);
        input.corners.insert(input.corners.end(), {a, b, c});
        input.walkable.push_back(source.walkable ? 1 : 0);
    }
}

}  // namespace

struct Navigation::Impl {
    nav::BuiltMesh built;
    nav::SurfaceHeights heights;
    // Left at its defaults, it passes polygons with any flag set and skips those the build left at
    // 0.
    dtQueryFilter filter;

    // The mesh's heights are voxel heights; this puts a mesh point on the floor itself.
    Vector3 OnFloor(Vector3 point) const {
        // The limit grows with the voxel size, as the height error does: cells 0.2 high give 0.6.
        point.y = heights.Refine(point, built.cellHeight * 3);
        return point;
    }
};

Navigation::Navigation(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
Navigation::~Navigation() = default;

void Navigation::Rebuild() {
    // Cleared before building, so a failed or empty build is not repeated by each query that
    // follows.
    stale_ = false;
    ++generation_;
    // The old mesh goes first: if the build fails, queries find no mesh instead of an outdated
    // one.
    impl_->built = {};
    impl_->heights.Clear();
    nav::BuildInput input;
    int sources = 0;
    for (NavMeshSource* source : engine_.FindComponents<NavMeshSource>()) {
        if (!source->IsActiveAndEnabled()) continue;
        ++sources;
        AddOrientedTriangles(*source, input);
    }
    std::string error;
    impl_->built = nav::Build(input, settings, error);
    if (!error.empty()) {
        Log::Error("Navigation: building the mesh from " + std::to_string(sources) +
                   " sources failed: " + error);
        return;
    }
    impl_->heights.Build(std::move(impl_->built.surfaces));
    Log::Info("Navigation: mesh of " + std::to_string(impl_->built.polygons) + " polygons from " +
              std::to_string(sources) + " sources");
}

bool Navigation::EnsureMesh() {
    if (stale_) Rebuild();
    return HasMesh();
}

bool Navigation::HasMesh() const {
    // Build sets the query only once the whole mesh has succeeded, so this one test covers both.
    return impl_->built.query != nullptr;
}

int Navigation::PolygonCount() const {
    return impl_->built.polygons;
}

void Navigation::SceneLoaded() {
    Rebuild();
}

std::optional<Vector3> Navigation::NearestPoint(Vector3 point) {
    if (!EnsureMesh()) return std::nullopt;
    auto found = Nearest(point);
    if (!found) return std::nullopt;
    return found->position;
}

// `from` must be close to the mesh, while `to` may be anywhere and is snapped to it. An
// unreachable target yields the partial path, since `complete` is not passed on; an empty result
// means there is no path at all.
std::vector<Vector3> Navigation::FindPath(Vector3 from, Vector3 to) {
    std::vector<Vector3> corners;
    if (!EnsureMesh()) return corners;
    auto start = Place(from);
    auto end = Nearest(to);
    if (!start || !end) return corners;
    bool complete = false;
    if (!Corners(*start, *end, corners, complete)) return {};
    // Corners leaves out a first corner that coincides with the start, so the start is put back
    // here.
    corners.insert(corners.begin(), start->position);
    return corners;
}

std::optional<Navigation::MeshPoint> Navigation::Place(Vector3 point) const {
    if (!HasMesh()) return std::nullopt;
    dtPolyRef polygon = 0;
    float nearest[3];
    auto status = impl_->built.query->findNearestPoly(Raw(point), kPlaceReach, &impl_->filter,
                                                      &polygon, nearest);
    // A search that finds nothing still reports success, with a polygon of 0, so both are tested.
    if (dtStatusFailed(status) || polygon == 0) return std::nullopt;
    return MeshPoint{polygon, impl_->OnFloor(FromRaw(nearest))};
}

std::optional<Navigation::MeshPoint> Navigation::Nearest(Vector3 point) const {
    if (!HasMesh()) return std::nullopt;
    const dtNavMeshQuery& query = *impl_->built.query;
    dtPolyRef polygon = 0;
    float nearest[3];
    auto status = query.findNearestPoly(Raw(point), kNearReach, &impl_->filter, &polygon, nearest);
    if (dtStatusFailed(status) || polygon == 0) {
        // Far off: a box around the point wide enough to cover the whole mesh.
        const Vector3 lo = impl_->built.boundsMin, hi = impl_->built.boundsMax;
        // The reach is a half extent, so the distance to the farther bound covers the mesh from
        // any side. With bounds 0 to 100 and a point at 150, it is 151, and the box runs from -1
        // to 301.
        const float reach[3] = {
            std::max(std::fabs(point.x - lo.x), std::fabs(point.x - hi.x)) + 1.0f,
            std::max(std::fabs(point.y - lo.y), std::fabs(point.y - hi.y)) + 1.0f,
            std::max(std::fabs(point.z - lo.z), std::fabs(point.z - hi.z)) + 1.0f,
        };
        status = query.findNearestPoly(Raw(point), reach, &impl_->filter, &polygon, nearest);
    }
    if (dtStatusFailed(status) || polygon == 0) return std::nullopt;
    return MeshPoint{polygon, impl_->OnFloor(FromRaw(nearest))};
}

// Returning true does not promise arrival: the corners may lead only to the closest reachable
// place, and `complete` tells the two apart.
bool Navigation::Corners(const MeshPoint& from, const MeshPoint& to, std::vector<Vector3>& corners,
                         bool& complete) const {
    corners.clear();
    complete = false;
    if (!HasMesh()) return false;
    const dtNavMeshQuery& query = *impl_->built.query;
    dtPolyRef path[kMaxPathPolygons];
    int pathCount = 0;
    auto status = query.findPath(
        static_cast<dtPolyRef>(from.polygon), static_cast<dtPolyRef>(to.polygon),
        Raw(from.position), Raw(to.position), &impl_->filter, path, &pathCount, kMaxPathPolygons);
    if (dtStatusFailed(status) || pathCount == 0) return false;
    float points[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    int count = 0;
    status = query.findStraightPath(Raw(from.position), Raw(to.position), path, pathCount, points,
                                    flags, nullptr, &count, kMaxCorners);
    if (dtStatusFailed(status) || count == 0) return false;
    for (int i = 0; i < count; ++i) {
        // Refined before the comparisons because both end points normally carry floor heights too;
        // a raw voxel height could differ by more than kSamePoint.
        Vector3 corner = impl_->OnFloor(FromRaw(points + i * 3));
        // Without this, a walker's first corner would be the spot it already stands on.
        if (i == 0 && Distance(corner, from.position) < kSamePoint) continue;
        corners.push_back(corner);
    }
    // A partial search or a clipped corner list ends short of `to`.
    complete = !corners.empty() ? Distance(corners.back(), to.position) < kSamePoint
                                : Distance(from.position, to.position) < kSamePoint;
    return true;
}

// Slides along the mesh border when `to` lies outside, so the result stays on the mesh. On failure
// the start comes back unchanged.
Navigation::MeshPoint Navigation::MoveAlongSurface(const MeshPoint& from, Vector3 to) const {
    if (!HasMesh()) return from;
    const dtNavMeshQuery& query = *impl_->built.query;
    float result[3];
    dtPolyRef visited[kMaxVisited];
    int visitedCount = 0;
    auto status =
        query.moveAlongSurface(static_cast<dtPolyRef>(from.polygon), Raw(from.position), Raw(to),
                               &impl_->filter, result, visited, &visitedCount, kMaxVisited);
    if (dtStatusFailed(status) || visitedCount == 0) return from;
    // The last polygon visited is the one the walk ended in, and it becomes the start of the next
    // step.
    MeshPoint out{visited[visitedCount - 1], FromRaw(result)};
    float height = 0;
    // The walk is planar; lift the point onto the surface of the polygon it ended in.
    if (dtStatusSucceed(query.getPolyHeight(visited[visitedCount - 1], result, &height)))
        out.position.y = height;
    else
        out.position.y = to.y;
    out.position = impl_->OnFloor(out.position);
    return out;
}

}  // namespace engine
