#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace engine {

// Marks its object's geometry for the navigation mesh: a box centred on the object, or a
// triangle list, both in the object's local space (its position, rotation and scale apply).
// Upward surfaces no steeper than the agents' slope carry the mesh; everything blocks.
class NavMeshSource final : public Component {
  public:
    enum class Shape { Box, Triangles };

    Shape shape = Shape::Box;
    // Full extents of the box; a zero height makes a flat floor.
    Vector3 size = Vector3::One();
    Vector3 center;
    // Triangles as index triples into `vertices`; the winding does not matter.
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    // False: the geometry only blocks (a wall, a prop); no surface of it carries the mesh.
    bool walkable = true;

    void SetBox(Vector3 boxSize, Vector3 boxCenter = {});
    void SetTriangles(std::vector<Vector3> localVertices, std::vector<int> triangleIndices);

    // The geometry in world space, three corners per triangle; box faces wind so that
    // Cross(b - a, c - a) points out of the box. Triangles with an index out of range, or a
    // trailing partial triple, are left out with an error line naming the object.
    std::vector<Vector3> WorldTriangles() const;

  protected:
    // Sources joining or leaving the scene make the mesh out of date.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
