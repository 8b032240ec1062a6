#include "platform/render/mesh.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSegments = 24;  // around the Y axis of round shapes
constexpr int kSphereRings = 16;

struct Builder {
    MeshData mesh;

    uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n.Normalized());
        mesh.uvs.push_back(uv);
        return uint32_t(mesh.positions.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }

    // A flat rectangle of `cells` × `cells` facing `normal`, spanned by the axes `u` and `v`
    // (texture u and v run along them) with the given side lengths.
    void Grid(Vector3 center, Vector3 normal, Vector3 u, Vector3 v, float sizeU, float sizeV,
              int cells) {
        bool flip = Dot(Cross(u, v), normal) < 0;
        uint32_t first = uint32_t(mesh.positions.size());
        for (int j = 0; j <= cells; ++j)
            for (int i = 0; i <= cells; ++i) {
                float s = float(i) / cells, t = float(j) / cells;
                Vector3 p = center + u * ((s - 0.5f) * sizeU) + v * ((t - 0.5f) * sizeV);
                Vertex(p, normal, {s, t});
            }
        auto at = [&](int i, int j) { return first + uint32_t(j * (cells + 1) + i); };
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i) {
                uint32_t p0 = at(i, j), p1 = at(i + 1, j), p2 = at(i + 1, j + 1), p3 = at(i, j + 1);
                if (flip) {
                    Triangle(p0, p2, p1);
                    Triangle(p0, p3, p2);
                } else {
                    Triangle(p0, p1, p2);
                    Triangle(p0, p2, p3);
                }
            }
    }

    // A point of a profile swept around Y: radius, height, and the normal's radial and
    // vertical parts.
    struct ProfilePoint {
        float radius, y, normalRadial, normalY;
    };

    // Sweeps a smooth profile around the Y axis. The profile runs so that the surface lies
    // on its right when looking down the profile from outside: downwards for sides, from the
    // centre outwards for a top cap, from the rim inwards for a bottom cap.
    void Sweep(const std::vector<ProfilePoint>& profile) {
        uint32_t first = uint32_t(mesh.positions.size());
        int rows = int(profile.size());
        for (int k = 0; k < rows; ++k) {
            const ProfilePoint& pp = profile[size_t(k)];
            for (int j = 0; j <= kSegments; ++j) {
                float phi = 2 * kPi * float(j) / kSegments;
                float c = std::cos(phi), s = std::sin(phi);
                Vertex({pp.radius * c, pp.y, pp.radius * s},
                       {pp.normalRadial * c, pp.normalY, pp.normalRadial * s},
                       {float(j) / kSegments, 1 - float(k) / float(rows - 1)});
            }
        }
        auto at = [&](int k, int j) { return first + uint32_t(k * (kSegments + 1) + j); };
        for (int k = 0; k + 1 < rows; ++k) {
            bool pointAbove = profile[size_t(k)].radius < 1e-6f;
            bool pointBelow = profile[size_t(k + 1)].radius < 1e-6f;
            for (int j = 0; j < kSegments; ++j) {
                uint32_t a = at(k, j), b = at(k + 1, j), c = at(k + 1, j + 1), d = at(k, j + 1);
                if (!pointBelow) Triangle(a, c, b);
                if (!pointAbove) Triangle(a, d, c);
            }
        }
    }

    MeshData Finish() {
        if (!mesh.positions.empty()) {
            mesh.bounds = {mesh.positions[0], {}};
            for (Vector3 p : mesh.positions) mesh.bounds.Encapsulate(p);
        }
        return std::move(mesh);
    }
};

void Cube(Builder& b) {
    const Vector3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n = axes[axis] * sign;
            Vector3 u = axes[(axis + 1) % 3];
            Vector3 v = axes[(axis + 2) % 3];
            b.Grid(n * 0.5f, n, u, v, 1, 1, 1);
        }
}

// Hemisphere rows from angle `from` to `to` (0 = top pole, pi = bottom pole), centred at y.
void AppendSphereRows(std::vector<Builder::ProfilePoint>& rows, float radius, float centerY,
                      float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
        float theta = from + (to - from) * float(i) / steps;
        float s = std::sin(theta), c = std::cos(theta);
        rows.push_back({radius * s, centerY + radius * c, s, c});
    }
}

void Sphere(Builder& b) {
    std::vector<Builder::ProfilePoint> rows;
    AppendSphereRows(rows, 0.5f, 0, 0, kPi, kSphereRings);
    b.Sweep(rows);
}

void Capsule(Builder& b) {
    std::vector<Builder::ProfilePoint> rows;
    AppendSphereRows(rows, 0.5f, 0.5f, 0, kPi / 2, kSphereRings / 2);
    AppendSphereRows(rows, 0.5f, -0.5f, kPi / 2, kPi, kSphereRings / 2);
    b.Sweep(rows);
}

void Cylinder(Builder& b) {
    b.Sweep({{0.5f, 1, 1, 0}, {0.5f, -1, 1, 0}});
    b.Sweep({{0, 1, 0, 1}, {0.5f, 1, 0, 1}});
    b.Sweep({{0.5f, -1, 0, -1}, {0, -1, 0, -1}});
}

void Cone(Builder& b) {
    // The side leans by radius / height = 0.5, so its normal is (1, 0.5) normalised.
    float nr = 1 / std::sqrt(1.25f), ny = 0.5f / std::sqrt(1.25f);
    b.Sweep({{0, 0.5f, nr, ny}, {0.5f, -0.5f, nr, ny}});
    b.Sweep({{0.5f, -0.5f, 0, -1}, {0, -0.5f, 0, -1}});
}

}  // namespace

std::string_view PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cone:
            return "Cone";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
    }
    return "Unknown";
}

MeshData BuildPrimitiveMesh(PrimitiveType type) {
    Builder b;
    switch (type) {
        case PrimitiveType::Cube:
            Cube(b);
            break;
        case PrimitiveType::Sphere:
            Sphere(b);
            break;
        case PrimitiveType::Cylinder:
            Cylinder(b);
            break;
        case PrimitiveType::Capsule:
            Capsule(b);
            break;
        case PrimitiveType::Cone:
            Cone(b);
            break;
        case PrimitiveType::Plane:
            b.Grid({}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 10, 10, 10);
            break;
        case PrimitiveType::Quad:
            b.Grid({}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 1, 1, 1);
            break;
    }
    return b.Finish();
}

const MeshData& PrimitiveMesh(PrimitiveType type) {
    static const std::vector<MeshData> meshes = [] {
        std::vector<MeshData> all;
        for (PrimitiveType t : kAllPrimitiveTypes) all.push_back(BuildPrimitiveMesh(t));
        return all;
    }();
    return meshes[size_t(type)];
}

}  // namespace engine
