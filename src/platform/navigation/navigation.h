#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/service.h"
#include "platform/math/vector.h"

namespace engine {

class Engine;
class NavMeshAgent;

// How the walkable surface is carved out of the scene's geometry. One kind of agent: the mesh
// is eroded by its radius, so an agent's centre never comes closer than that to a wall.
struct NavMeshSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    // Highest step an agent walks up or down.
    float maxClimb = 0.4f;
    // Steepest walkable slope, degrees from the horizontal.
    float maxSlopeDegrees = 45.0f;
    // Horizontal and vertical voxel sizes; a large level coarsens the cells to stay buildable.
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
};

// The navigation mesh of the current scene, built from the active NavMeshSources, and the
// queries its agents walk by. Reached with engine.System<Navigation>().
class Navigation final : public FrameSystem {
  public:
    explicit Navigation(Engine& engine);
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Read at the next build.
    NavMeshSettings settings;

    // Builds the mesh now from every active, enabled NavMeshSource. Without walkable geometry,
    // or when the build fails (an error line says why), there is no mesh afterwards.
    void Rebuild();
    // Called when a source is enabled or disabled: the next query rebuilds first.
    void MarkStale() { stale_ = true; }
    bool IsStale() const { return stale_; }
    // Builds the mesh if it is stale; true when a mesh exists afterwards.
    bool EnsureMesh();

    bool HasMesh() const;
    int PolygonCount() const;
    // Rises by one with every build, so agents know their mesh positions went out of date.
    uint32_t Generation() const { return generation_; }

    // The point of the mesh nearest to `point`, or nothing without a mesh.
    std::optional<Vector3> NearestPoint(Vector3 point);
    // The corners of the shortest walk from `from` to the mesh point nearest `to`, both ends
    // included; ends at the closest reachable point when `to` cannot be reached. Empty
    // without a mesh or when `from` is not on it.
    std::vector<Vector3> FindPath(Vector3 from, Vector3 to);

    // The mesh is rebuilt for every newly loaded scene.
    void SceneLoaded() override;

  private:
    friend class NavMeshAgent;

    // A point on the mesh and the polygon it lies in (an opaque mesh reference).
    struct MeshPoint {
        uint64_t polygon = 0;
        Vector3 position;
    };
    struct Impl;

    // The mesh point within a short reach of `point` (below it first), for placing an agent.
    std::optional<MeshPoint> Place(Vector3 point) const;
    // The mesh point nearest to `point`, however far.
    std::optional<MeshPoint> Nearest(Vector3 point) const;
    // Corners from `from` to `to` (the start dropped); `complete` when they end at `to`.
    bool Corners(const MeshPoint& from, const MeshPoint& to, std::vector<Vector3>& corners,
                 bool& complete) const;
    // Walks over the surface from `from` towards `to`, sliding along walls; the result sits
    // on the surface.
    MeshPoint MoveAlongSurface(const MeshPoint& from, Vector3 to) const;

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    uint32_t generation_ = 0;
    bool stale_ = true;
};

}  // namespace engine
