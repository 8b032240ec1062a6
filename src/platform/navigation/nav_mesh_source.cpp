#include "platform/navigation/nav_mesh_source.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/navigation/navigation.h"

namespace engine {

namespace {

void MarkMeshStale(Engine& engine) {
    // FindService: a source going away while the engine shuts down must not create the system.
    if (Navigation* navigation = engine.FindService<Navigation>()) navigation->MarkStale();
}

// Each face as two triangles of corner indices into the box corners below, wound outwards.
constexpr int kBoxTriangles[12][3] = {
    {0, 1, 2}, {0, 2, 3},  // bottom (-y)
    {4, 6, 5}, {4, 7, 6},  // top (+y)
    {0, 5, 1}, {0, 4, 5},  // front (-z)
    {2, 7, 3}, {2, 6, 7},  // back (+z)
    {0, 7, 4}, {0, 3, 7},  // left (-x)
    {1, 6, 2}, {1, 5, 6},  // right (+x)
};

}  // namespace

void NavMeshSource::SetBox(Vector3 boxSize, Vector3 boxCenter) {
    shape = Shape::Box;
    size = boxSize;
    center = boxCenter;
    MarkMeshStale(Owner().GetEngine());
}

void NavMeshSource::SetTriangles(std::vector<Vector3> localVertices,
                                 std::vector<int> triangleIndices) {
    shape = Shape::Triangles;
    vertices = std::move(localVertices);
    indices = std::move(triangleIndices);
    MarkMeshStale(Owner().GetEngine());
}

std::vector<Vector3> NavMeshSource::WorldTriangles() const {
    const GameObject& object = Owner();
    Matrix4 toWorld = object.LocalToWorld();
    std::vector<Vector3> out;
    if (shape == Shape::Box) {
        Vector3 h = size * 0.5f;
        // Bottom ring then top ring, counter-clockwise seen from above (x right, z forward).
        const Vector3 corners[8] = {
            {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z},
            {-h.x, h.y, -h.z},  {h.x, h.y, -h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z},
        };
        // A mirroring scale turns the faces inside out; swap two corners to keep them outward.
        Vector3 s = object.LossyScale();
        bool mirrored = s.x * s.y * s.z < 0;
        out.reserve(36);
        for (const auto& tri : kBoxTriangles) {
            out.push_back(toWorld.MultiplyPoint3x4(center + corners[tri[0]]));
            out.push_back(toWorld.MultiplyPoint3x4(center + corners[tri[mirrored ? 2 : 1]]));
            out.push_back(toWorld.MultiplyPoint3x4(center + corners[tri[mirrored ? 1 : 2]]));
        }
        return out;
    }
    size_t whole = indices.size() / 3 * 3;
    bool bad = whole != indices.size();
    out.reserve(whole);
    for (size_t i = 0; i < whole; i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        int count = static_cast<int>(vertices.size());
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            bad = true;
            continue;
        }
        out.push_back(toWorld.MultiplyPoint3x4(vertices[a]));
        out.push_back(toWorld.MultiplyPoint3x4(vertices[b]));
        out.push_back(toWorld.MultiplyPoint3x4(vertices[c]));
    }
    if (bad)
        Log::Error("NavMeshSource on '" + object.Path() +
                   "': triangle indices out of range or not in triples; those triangles are "
                   "left out");
    return out;
}

void NavMeshSource::OnEnable() {
    Owner().GetEngine().System<Navigation>().MarkStale();
}

void NavMeshSource::OnDisable() {
    MarkMeshStale(Owner().GetEngine());
}

}  // namespace engine
