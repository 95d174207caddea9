/*
 * The choice of mesh detail is checked against how large a solid appears on screen, which depends
 * on its size and distance, the lens angle and the frame height. Level 0 is the full mesh and
 * higher levels are coarser.
 */
#include <gtest/gtest.h>

#include "platform/render/detail/level_of_detail.h"

namespace redline::detail {
namespace {

Bounds ball(Vec3 centre, float radius) { return {centre - Vec3::one() * radius, centre + Vec3::one() * radius}; }

// A tree crown of 3 m seen by a 60° lens on a 720-pixel-high frame from the origin.
TEST(LevelOfDetail, NearSolidsKeepTheFullMeshAndFarSmallOnesTakeACoarserOne) {
    const LevelOfDetail lod({0, 0, 0}, 60, 720);
    const std::size_t coarsest = kRoundSegments.size() - 1;
    struct Case {
        const char* what;
        Bounds bounds;
        std::size_t level;
    };
    // Across the middle of the view, 3 m covers about 125 pixels at 15 m, 23 at 80 m and 3 at 600
    // m, while the 300 m hill still covers about 312.
    for (const Case& c : {
             Case{"a crown beside the road", ball({0, 0, 15}, 1.5f), 0},
             Case{"a crown the camera stands in", ball({0, 0, 0}, 1.5f), 0},
             Case{"a crown across the field", ball({0, 0, 80}, 1.5f), 1},
             Case{"a crown on the horizon", ball({0, 0, 600}, 1.5f), coarsest},
             Case{"a hill on the horizon, still large on screen", ball({0, 0, 600}, 150), 0},
         })
        EXPECT_EQ(lod.levelFor(c.bounds), c.level) << c.what;
}

TEST(LevelOfDetail, AHigherFrameOrANarrowerLensKeepsMoreDetail) {
    const Bounds crown = ball({0, 0, 80}, 1.5f);
    const std::size_t atLow = LevelOfDetail({0, 0, 0}, 60, 720).levelFor(crown);
    // Both comparisons are strict, so they need atLow to be at least 1, as the 80 m case above
    // expects.
    EXPECT_LT(LevelOfDetail({0, 0, 0}, 60, 4 * 720).levelFor(crown), atLow);
    EXPECT_LT(LevelOfDetail({0, 0, 0}, 15, 720).levelFor(crown), atLow);
}

}  // namespace
}  // namespace redline::detail
