#pragma once

// Inside the navigation folder only: the one place that sees the mesh library's types.

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/math/vector.h"
#include "platform/navigation/navigation.h"

namespace engine::nav {

struct MeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

// World-space triangles (three corners each) and, per triangle, whether it may carry the mesh.
struct BuildInput {
    std::vector<Vector3> corners;
    std::vector<unsigned char> walkable;
};

struct BuiltMesh {
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    int polygons = 0;
    Vector3 boundsMin, boundsMax;
    float cellHeight = 0;
    // The triangles that carry the mesh, three corners each.
    std::vector<Vector3> surfaces;
};

// Voxelises the triangles and builds a tiled mesh. Returns no mesh when nothing is walkable;
// `error` is set when the build itself failed.
BuiltMesh Build(const BuildInput& input, const NavMeshSettings& settings, std::string& error);

}  // namespace engine::nav
