/*
 * Checks that appending a mesh shifts its indices past the vertices already there, and that a mesh
 * without vertices has no bounds.
 */
#include <gtest/gtest.h>

#include "platform/geometry/mesh.h"
#include "platform/geometry/road.h"

namespace redline {
namespace {

TEST(Mesh, AppendKeepsEachPartsTrianglesOnItsOwnVertices) {
    const Mesh near = buildGroundPlane({0, 0, 0}, 1, {1, 0, 0});
    const Mesh far = buildGroundPlane({100, 5, 0}, 2, {0, 0, 1});
    Mesh both = near;
    append(both, far);
    ASSERT_EQ(both.vertexCount(), near.vertexCount() + far.vertexCount());
    ASSERT_EQ(both.triangleCount(), near.triangleCount() + far.triangleCount());
    for (std::size_t i = 0; i < far.indices.size(); ++i) {
        // The appended indices follow those of the first mesh. Without the shift they would pick
        // up its vertices instead.
        const std::uint32_t index = both.indices[near.indices.size() + i];
        EXPECT_EQ(both.positions[index], far.positions[far.indices[i]]);
        EXPECT_EQ(both.colors[index], far.colors[far.indices[i]]);
    }
    const auto box = bounds(both);
    ASSERT_TRUE(box);
    // The far plane spans x 98 to 102 and z -2 to 2, the near one starts at x = -1.
    EXPECT_EQ(box->min, (Vec3{-1, 0, -2}));
    EXPECT_EQ(box->max, (Vec3{102, 5, 2}));
}

TEST(Mesh, EmptyMeshHasNoBounds) {
    Mesh mesh;
    append(mesh, Mesh{});
    EXPECT_TRUE(mesh.empty());
    EXPECT_FALSE(bounds(mesh));
}

}  // namespace
}  // namespace redline
