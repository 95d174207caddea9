/*
 * Holds TriangleTree to Bullet's own btOptimizedBvh: both are built from the same triangle arrays
 * and the same bounding box, and the resulting nodes and subtree records must match in order and
 * in bits. Two generators, a spline road and a seeded scatter, supply triangles of different
 * shapes and numbers, and bounds() gives the box that both builds quantise against.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/geometry/road.h"
#include "platform/physics/triangle_tree.h"

namespace redline::testing {
namespace {

// Flat arrays in the layout Bullet reads by pointer: three ints to a triangle, three scalars to a
// vertex.
struct Soup {
    std::vector<int> indices;
    std::vector<btScalar> positions;
};

// A hilly ring road with kerbs and verges: long thin triangles, flat ones and many in a row.
Soup road() {
    std::vector<Vec3> points;
    for (int i = 0; i < 12; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / 12;
        // The height goes through three waves round the lap: sin(3 × 30°) = 1 puts point 1 at 6 m,
        // point 2 is back at about 0 and point 3 is at -6 m.
        points.push_back({180 * std::cos(angle), 6 * std::sin(3 * angle), 120 * std::sin(angle)});
    }
    const Mesh mesh = buildRoadMesh(ClosedSpline(points), RoadSettings{});
    Soup soup;
    for (const Vec3 p : mesh.positions) soup.positions.insert(soup.positions.end(), {p.x, p.y, p.z});
    for (const auto index : mesh.indices) soup.indices.push_back(static_cast<int>(index));
    return soup;
}

// Triangles scattered in a box, some with a flat side along an axis and some repeated exactly,
// so that centres tie with the mean and boxes need widening.
Soup scattered(int triangles, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> at(-50, 50), size(-2, 2);
    Soup soup;
    for (int t = 0; t < triangles; ++t) {
        const float x = at(random), y = at(random) * 0.1f, z = at(random);
        for (int k = 0; k < 3; ++k) {
            // Every third triangle gets one y for all its corners, which makes a box of zero
            // height.
            const bool flat = t % 3 == 0;
            soup.positions.insert(soup.positions.end(), {x + size(random), flat ? y : y + size(random), z + size(random)});
            soup.indices.push_back(3 * t + k);
        }
        // The bound keeps the count exact: with 1 triangle there is no repeat, with 2 the second
        // is a copy of the first.
        if (t % 7 == 0 && t + 1 < triangles) {  // the next one is the same triangle again
            ++t;
            soup.positions.insert(soup.positions.end(), soup.positions.end() - 9, soup.positions.end());
            for (int k = 0; k < 3; ++k) soup.indices.push_back(3 * t + k);
        }
    }
    return soup;
}

void bounds(const Soup& soup, btVector3& low, btVector3& high) {
    // Starts inside out, so the first vertex sets both corners.
    low = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    high = -low;
    for (std::size_t i = 0; i + 2 < soup.positions.size(); i += 3) {
        low.setMin(btVector3(soup.positions[i], soup.positions[i + 1], soup.positions[i + 2]));
        high.setMax(btVector3(soup.positions[i], soup.positions[i + 1], soup.positions[i + 2]));
    }
}

TEST(TriangleTree, IsBulletsOwnTreeNodeForNodeWithTheSameSubtrees) {
    const std::vector<std::pair<std::string, Soup>> cases = {
        {"one triangle", scattered(1, 1)},      {"two triangles", scattered(2, 2)},
        {"three triangles", scattered(3, 3)},   {"just one subtree", scattered(60, 4)},
        {"several subtrees", scattered(700, 5)}, {"a ring road", road()},
    };
    // A copy, not a const reference: the Bullet array takes non-const pointers into soup and does
    // not own the data, so soup must live until both builds are done.
    for (auto [name, soup] : cases) {
        SCOPED_TRACE(name);
        btTriangleIndexVertexArray arrays(static_cast<int>(soup.indices.size() / 3), soup.indices.data(), 3 * sizeof(int),
                                          static_cast<int>(soup.positions.size() / 3), soup.positions.data(), 3 * sizeof(btScalar));
        btVector3 low, high;
        bounds(soup, low, high);
        btOptimizedBvh reference;
        reference.build(&arrays, true, low, high);
        TriangleTree tree;
        tree.buildQuantized(arrays, low, high);

        const auto& expected = reference.getQuantizedNodeArray();
        const auto& built = tree.getQuantizedNodeArray();
        ASSERT_EQ(built.size(), expected.size());
        // Two empty trees would also match, so this makes sure that there is something to compare.
        ASSERT_GT(built.size(), 0);
        for (int i = 0; i < built.size(); ++i)
            ASSERT_EQ(std::memcmp(&built[i], &expected[i], sizeof(btQuantizedBvhNode)), 0) << "node " << i;
        const auto& expectedSubtrees = reference.getSubtreeInfoArray();
        const auto& subtrees = tree.getSubtreeInfoArray();
        ASSERT_EQ(subtrees.size(), expectedSubtrees.size());
        // Compared field by field, not as a whole like the nodes, since this struct also carries
        // padding that holds no result.
        for (int i = 0; i < subtrees.size(); ++i) {
            EXPECT_EQ(subtrees[i].m_rootNodeIndex, expectedSubtrees[i].m_rootNodeIndex) << "subtree " << i;
            EXPECT_EQ(subtrees[i].m_subtreeSize, expectedSubtrees[i].m_subtreeSize) << "subtree " << i;
            EXPECT_EQ(std::memcmp(subtrees[i].m_quantizedAabbMin, expectedSubtrees[i].m_quantizedAabbMin, sizeof(unsigned short) * 3), 0);
            EXPECT_EQ(std::memcmp(subtrees[i].m_quantizedAabbMax, expectedSubtrees[i].m_quantizedAabbMax, sizeof(unsigned short) * 3), 0);
        }
    }
}

}  // namespace
}  // namespace redline::testing
