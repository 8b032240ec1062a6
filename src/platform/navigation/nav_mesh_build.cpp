/*
 * Turns a plain list of world triangles into a tiled Detour navigation mesh with a query object
 * over it. Build classes each triangle by slope, derives cell sizes and the tile grid from the
 * bounds, then calls BuildTile per grid square and adds what comes back to one mesh. BuildTile
 * runs the Recast chain on the triangles touching its square, and its stages must keep their order
 * because each reads what an earlier one produced. Failure travels in the `error` string: text
 * there ends the whole build without a mesh, while a tile that is merely empty leaves it blank and
 * is skipped.
 */
#include "platform/navigation/nav_mesh_build.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>

#include "platform/math/angles.h"

namespace engine::nav {

namespace {

// Tiles keep each build step small: one big tile makes long contours whose polygon merging
// grows with the cube of their length, and one tile holds at most 65535 vertices.
constexpr int kTileCells = 128;
// Polygon references are 32 bits: tile bits + polygon bits + at least 10 bits of salt.
constexpr int kTileBits = 10;
// Together with the tile bits this uses 10 + 12 = 22 of the 32, leaving exactly 10 for the salt,
// so raising one constant means lowering the other.
constexpr int kPolyBits = 12;
constexpr int kMaxTiles = 1 << kTileBits;
constexpr int kMaxPolysPerTile = 1 << kPolyBits;
// Recast stores span heights in 13 bits.
constexpr float kMaxCellsHigh = 8000.0f;
// Size of the query's search node pool. A path search that runs out of nodes yields a partial path
// instead of failing.
constexpr int kQueryNodes = 8192;
// A default dtQueryFilter accepts polygons with at least one flag set, so a polygon left at 0 is
// invisible to queries.
constexpr unsigned short kWalkFlag = 1;

class BuildContext final : public rcContext {
  public:
    BuildContext() : rcContext(true) {}
    std::string errors;

  protected:
    // Keeps error messages only, joined by "; ", so that Failed can append Recast's own reason to
    // the name of the step.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        errors.append(msg, static_cast<size_t>(std::max(len, 0)));
    }
};

// Recast objects must go back through their matching rcFree function. These deleters let
// unique_ptr do that on each early return in BuildTile.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The input laid out for Recast. Corners are not shared, so triangle t owns vertices 3t to 3t + 2,
// areas[t], and four floats starting at boxes[4t].
struct Geometry {
    std::vector<float> vertices;  // x, y, z per corner
    std::vector<unsigned char> areas;
    std::vector<float> boxes;  // per triangle: min x, min z, max x, max z
    int triangles = 0;
};

// `data` is an owning raw pointer: whoever receives it must give it to the mesh or release it with
// dtFree. Null data with a blank error means an empty tile.
struct TileResult {
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
};

std::string Failed(BuildContext& context, const char* step) {
    std::string text = std::string(step) + " failed";
    if (!context.errors.empty()) text += ": " + context.errors;
    return text;
}

// Builds the tile whose cells start at `tileMin`; no data when nothing walkable falls in it.
TileResult BuildTile(const Geometry& geometry, const rcConfig& base, const float* tileMin,
                     int tileX, int tileZ, const NavMeshSettings& settings, BuildContext& context,
                     std::string& error) {
    TileResult out;
    rcConfig config = base;
    // The border lets erosion and region building see the geometry just outside the tile, so
    // neighbouring tiles agree along their shared edge. With a walkable radius of 2 cells the
    // border is 5, and the field is 128 + 10 = 138 cells wide.
    config.borderSize = config.walkableRadius + 3;
    config.width = config.tileSize + config.borderSize * 2;
    config.height = config.tileSize + config.borderSize * 2;
    const float tileWorld = static_cast<float>(config.tileSize) * config.cs;
    const float pad = static_cast<float>(config.borderSize) * config.cs;
    // The world box must grow by the same border as the cell counts. With 0.25 cells a tile
    // starting at 0 covers 0 to 32, and the padded box runs from -1.25 to 33.25, which is 138
    // cells. The y range stays that of the whole level, so heights line up between tiles.
    config.bmin[0] = tileMin[0] - pad;
    config.bmin[2] = tileMin[2] - pad;
    config.bmax[0] = tileMin[0] + tileWorld + pad;
    config.bmax[2] = tileMin[2] + tileWorld + pad;

    std::vector<int> triangles;
    std::vector<unsigned char> areas;
    bool anyWalkable = false;
    // Picks the triangles whose ground-plane box overlaps the padded tile. They are index triples
    // into the full vertex array, so no vertices are copied. Unwalkable triangles are kept too,
    // because they still block.
    for (int t = 0; t < geometry.triangles; ++t) {
        const float* box = &geometry.boxes[static_cast<size_t>(t) * 4];
        if (box[0] > config.bmax[0] || box[2] < config.bmin[0] || box[1] > config.bmax[2] ||
            box[3] < config.bmin[2])
            continue;
        triangles.insert(triangles.end(), {t * 3, t * 3 + 1, t * 3 + 2});
        areas.push_back(geometry.areas[static_cast<size_t>(t)]);
        anyWalkable = anyWalkable || areas.back() == RC_WALKABLE_AREA;
    }
    // Walls alone cannot carry a mesh, so the costly stages are skipped.
    if (!anyWalkable) return out;

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch)) {
        error = Failed(context, "height field");
        return out;
    }
    // The last argument is the merge threshold: where spans overlap and their tops differ by no
    // more than the climb height, the walkable mark wins.
    if (!rcRasterizeTriangles(&context, geometry.vertices.data(),
                              static_cast<int>(geometry.vertices.size() / 3), triangles.data(),
                              areas.data(), static_cast<int>(areas.size()), *solid,
                              config.walkableClimb)) {
        error = Failed(context, "rasterising");
        return out;
    }
    // This filter makes low obstacles walkable, while the next two take away ledges and places
    // without headroom. It has to run first, or it could bring back spans the others removed.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight,
                                               config.walkableClimb, *solid, *compact)) {
        error = Failed(context, "compact height field");
        return out;
    }
    // Later stages read only the compact field, so the memory of the solid one can go now.
    solid.reset();
    // Erosion shrinks the floor by the agent's radius, so a path along a polygon edge keeps the
    // body clear of walls. The distance field must be measured on the eroded area, and the regions
    // grow from that field.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, config.borderSize, config.minRegionArea,
                        config.mergeRegionArea)) {
        error = Failed(context, "regions");
        return out;
    }
    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError,
                                      config.maxEdgeLen, *contours)) {
        error = Failed(context, "contours");
        return out;
    }
    // Erosion can leave nothing: a floor narrower than an agent is no floor.
    if (contours->nconts == 0) return out;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons)) {
        error = Failed(context, "polygon mesh");
        return out;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail)) {
        error = Failed(context, "detail mesh");
        return out;
    }
    if (polygons->npolys == 0) return out;
    // A polygon index has to fit in kPolyBits, so 4096 polygons are the limit for a tile.
    if (polygons->npolys > kMaxPolysPerTile) {
        error = "a tile has " + std::to_string(polygons->npolys) + " polygons, more than " +
                std::to_string(kMaxPolysPerTile);
        return out;
    }
    for (int i = 0; i < polygons->npolys; ++i)
        polygons->flags[i] = polygons->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    // These pointers are borrowed. dtCreateNavMeshData copies the arrays into one block, so the
    // Recast objects may be freed on return.
    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // World units here, unlike the cell counts of the same names in `config`.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    // Detour calls the second ground axis y; here it carries the z column of the grid.
    params.tileX = tileX;
    params.tileY = tileZ;
    // The contour step has already trimmed the border from these bounds, so they describe the bare
    // tile.
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        error = "tile data failed (too many vertices in one tile?)";
        return out;
    }
    out.polygons = polygons->npolys;
    return out;
}

}  // namespace

// `input.walkable` needs an entry for each whole triangle. Returning no mesh with a blank error
// means nothing could be walked on.
BuiltMesh Build(const BuildInput& input, const NavMeshSettings& requested, std::string& error) {
    BuiltMesh out;
    error.clear();
    Geometry geometry;
    geometry.triangles = static_cast<int>(input.corners.size() / 3);
    if (geometry.triangles == 0) return out;

    NavMeshSettings settings = requested;
    settings.agentRadius = std::max(settings.agentRadius, 0.0f);
    settings.agentHeight = std::max(settings.agentHeight, 0.1f);
    settings.maxClimb = std::max(settings.maxClimb, 0.0f);
    const float slope = std::clamp(settings.maxSlopeDegrees, 0.0f, 89.9f);
    // The y of a unit normal is the cosine of the surface's slope. A 45 degree limit gives 0.707,
    // so a 30 degree ramp (0.866) passes. Capping the slope below 90 keeps the limit above zero,
    // which shuts out vertical walls and downward faces.
    const float minUp = std::cos(slope * kDegToRad);

    geometry.vertices.reserve(input.corners.size() * 3);
    for (Vector3 v : input.corners)
        geometry.vertices.insert(geometry.vertices.end(), {v.x, v.y, v.z});
    geometry.areas.assign(static_cast<size_t>(geometry.triangles), RC_NULL_AREA);
    geometry.boxes.reserve(static_cast<size_t>(geometry.triangles) * 4);
    bool anyWalkable = false;
    for (int t = 0; t < geometry.triangles; ++t) {
        const Vector3* c = &input.corners[static_cast<size_t>(t) * 3];
        geometry.boxes.insert(
            geometry.boxes.end(),
            {std::min({c[0].x, c[1].x, c[2].x}), std::min({c[0].z, c[1].z, c[2].z}),
             std::max({c[0].x, c[1].x, c[2].x}), std::max({c[0].z, c[1].z, c[2].z})});
        // The box is stored before this skip so that boxes stay in step with triangle indices.
        if (!input.walkable[static_cast<size_t>(t)]) continue;
        Vector3 normal = Cross(c[1] - c[0], c[2] - c[0]).Normalized();
        if (normal.y > minUp) {
            geometry.areas[static_cast<size_t>(t)] = RC_WALKABLE_AREA;
            anyWalkable = true;
        }
    }
    if (!anyWalkable) return out;

    float bmin[3], bmax[3];
    rcCalcBounds(geometry.vertices.data(), static_cast<int>(input.corners.size()), bmin, bmax);
    // Gives the field depth even for a flat level: a floor at y = 0 with agents 2 high gets a
    // range from -1 to 3.
    bmin[1] -= 1.0f;
    bmax[1] += settings.agentHeight + 1.0f;
    const float extent = std::max(bmax[0] - bmin[0], bmax[2] - bmin[2]);
    // A level too wide for the tile budget gets coarser cells.
    const float widest = std::sqrt(static_cast<float>(kMaxTiles)) * kTileCells * 0.99f;

    rcConfig config{};
    // `widest` is 32 x 128 x 0.99, about 4055 cells. A level 8110 across therefore gets cells of
    // about 2 and spans 31.7 tiles, which rounds up to 32; the one percent of slack keeps rounding
    // from asking for a 33rd.
    config.cs = std::max({settings.cellSize, 0.01f, extent / widest});
    config.ch = std::max({settings.cellHeight, 0.01f, (bmax[1] - bmin[1]) / kMaxCellsHigh});
    config.walkableSlopeAngle = slope;
    // Height and radius round up and climb rounds down, so the voxels err on the strict side. With
    // 0.3 high cells, a height of 2 takes 7 cells and a climb of 0.4 takes 1.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Both areas count cells: at a cell size of 0.25, 64 cells are 4 square metres and 400 are 25.
    // Small regions touching a tile border are kept, since they may continue next door.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    config.tileSize = kTileCells;
    rcVcopy(config.bmin, bmin);
    rcVcopy(config.bmax, bmax);

    const float tileWorld = kTileCells * config.cs;
    const int tilesX = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / tileWorld)));
    const int tilesZ = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / tileWorld)));
    dtNavMeshParams meshParams{};
    // The origin must equal the corner that tileMin counts from, or a tile's grid position would
    // not match its world position.
    rcVcopy(meshParams.orig, bmin);
    meshParams.tileWidth = tileWorld;
    meshParams.tileHeight = tileWorld;
    meshParams.maxTiles = std::min(tilesX * tilesZ, kMaxTiles);
    meshParams.maxPolys = kMaxPolysPerTile;
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&meshParams))) {
        error = "mesh init failed";
        return out;
    }

    BuildContext context;
    for (int z = 0; z < tilesZ; ++z) {
        for (int x = 0; x < tilesX; ++x) {
            const float tileMin[3] = {bmin[0] + static_cast<float>(x) * tileWorld, bmin[1],
                                      bmin[2] + static_cast<float>(z) * tileWorld};
            TileResult tile = BuildTile(geometry, config, tileMin, x, z, settings, context, error);
            // Dropping the local mesh also frees the tiles already added, since it owns their
            // data.
            if (!error.empty()) return {};
            if (!tile.data) continue;
            if (dtStatusFailed(
                    mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                // DT_TILE_FREE_DATA hands the block over only when addTile succeeds; after a
                // failure it is still ours to free.
                dtFree(tile.data);
                error = "adding a tile failed";
                return {};
            }
            out.polygons += tile.polygons;
        }
    }
    if (out.polygons == 0) return {};

    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    // The query keeps a raw pointer to the mesh. Moving the unique_ptr below leaves that address
    // unchanged, and BuiltMesh declares the query after the mesh, so it is destroyed first.
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
        error = "mesh query init failed";
        return {};
    }
    out.mesh = std::move(mesh);
    out.query = std::move(query);
    out.boundsMin = {bmin[0], bmin[1], bmin[2]};
    out.boundsMax = {bmax[0], bmax[1], bmax[2]};
    out.cellHeight = config.ch;
    // Chosen by the slope test alone, so floors that erosion removed from the mesh are included.
    for (int t = 0; t < geometry.triangles; ++t)
        if (geometry.areas[static_cast<size_t>(t)] == RC_WALKABLE_AREA)
            out.surfaces.insert(out.surfaces.end(), &input.corners[static_cast<size_t>(t) * 3],
                                &input.corners[static_cast<size_t>(t) * 3 + 3]);
    return out;
}

}  // namespace engine::nav
