#pragma once
// Checks on built meshes shared by the geometry tests.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/geometry/mesh.h"
#include "platform/geometry/spline.h"

namespace redline::test {

struct Triangle {
    std::array<Vec3, 3> corners;
    Vec3 normal;  // of the front, from the winding
    float area = 0;
    Color color;
};

inline std::vector<Triangle> trianglesOf(const Mesh& mesh) {
    std::vector<Triangle> triangles;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.positions.at(mesh.indices[i]);
        const Vec3 b = mesh.positions.at(mesh.indices[i + 1]);
        const Vec3 c = mesh.positions.at(mesh.indices[i + 2]);
        const float area = cross(b - a, c - a).length() / 2;
        triangles.push_back({{a, b, c}, faceNormal(a, b, c), area, mesh.colors.at(mesh.indices[i])});
    }
    return triangles;
}

// Parallel arrays agree, indices are in range, normals are unit, and each triangle's winding faces
// the way its vertex normals point.
inline void expectWellFormed(const Mesh& mesh, const char* what) {
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << what;
    ASSERT_EQ(mesh.colors.size(), mesh.positions.size()) << what;
    ASSERT_EQ(mesh.indices.size() % 3, 0u) << what;
    for (const std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertexCount()) << what;
    for (const Vec3& normal : mesh.normals) ASSERT_NEAR(normal.length(), 1, 1e-4f) << what;
    const std::vector<Triangle> triangles = trianglesOf(mesh);
    for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
        const Triangle& triangle = triangles[i / 3];
        ASSERT_GT(triangle.area, 0) << what << ": triangle " << i / 3 << " is degenerate";
        ASSERT_GT(dot(triangle.normal, mesh.normals[mesh.indices[i]]), 0.9f) << what << ": triangle " << i / 3;
    }
}

// Where a point sits relative to the centre line: arc length, metres right of it, metres above it.
struct CrossSection {
    float s = 0;
    float right = 0;
    float above = 0;
};

inline CrossSection crossSectionOf(const ClosedSpline& spline, Vec3 p) {
    const float s = spline.nearestArcLength(p);
    const Vec3 centre = spline.point(s);
    const Vec3 right = cross(Vec3::up(), spline.tangent(s)).normalized();
    return {s, dot(p - centre, right), p.y - centre.y};
}

}  // namespace redline::test
