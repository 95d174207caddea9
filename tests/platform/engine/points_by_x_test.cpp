// The nearest-point search that looks only near the place's x must answer as a plain search does.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/engine/points_by_x.h"

namespace redline::testing {
namespace {

// The reference answer. The strict comparison keeps the lowest index among equal distances, and an
// infinite or NaN distance is not below the starting maximum, so with no usable point the result
// stays 0.
std::size_t plainNearest(const std::vector<Vec3>& points, Vec3 position) {
    std::size_t best = 0;
    float bestSquared = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < points.size(); ++i)
        if (const float squared = (points[i] - position).lengthSquared(); squared < bestSquared) {
            bestSquared = squared;
            best = i;
        }
    return best;
}

// Indexes the points by x under their original positions in the list, so answers can be compared
// with the plain search. Points whose x is infinite or NaN are left out, as NaN has no place in a
// sorted order.
PointsByX sortedByX(const std::vector<Vec3>& points) {
    PointsByX byX;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (std::isfinite(points[i].x)) byX.add(points[i].x, static_cast<std::uint32_t>(i));
    byX.sort();
    return byX;
}

// Points on a coarse grid repeat and sit at equal distances, so ties are common; the hints are
// anything from the right answer to out of range.
TEST(NearestPoint, AnswersAsAPlainSearchForRandomPointsPlacesAndHintsTiesIncluded) {
    std::mt19937 random(14);
    std::uniform_int_distribution<int> grid(-6, 6);
    std::uniform_real_distribution<float> anywhere(-40, 40);
    for (int round = 0; round < 200; ++round) {
        std::vector<Vec3> points;
        const int count = 1 + round % 40;
        for (int i = 0; i < count; ++i)
            points.push_back(round % 2 ? Vec3{anywhere(random), anywhere(random), anywhere(random)}
                                       : Vec3{static_cast<float>(grid(random)), 0, static_cast<float>(grid(random))});
        const PointsByX byX = sortedByX(points);
        for (int probe = 0; probe < 50; ++probe) {
            // Half steps put some places exactly midway between two grid points, which makes more
            // ties.
            const Vec3 place = probe % 2 ? Vec3{anywhere(random), anywhere(random), anywhere(random)}
                                         : Vec3{static_cast<float>(grid(random)) * 0.5f, 0, static_cast<float>(grid(random)) * 0.5f};
            // The factor runs from 0 to 12, so with 40 points the hint runs from 0 to 60, past the
            // last index of 39.
            const std::size_t hint = static_cast<std::size_t>(grid(random) + 6) * static_cast<std::size_t>(count) / 8;
            ASSERT_EQ(nearestPoint(points, byX, place, hint), plainNearest(points, place))
                << "round " << round << ", place " << place.x << ", " << place.y << ", " << place.z << ", hint " << hint;
        }
    }
}

TEST(NearestPoint, PointsOffTheScaleNeverWinAndNoPointsGiveTheFirst) {
    const float inf = std::numeric_limits<float>::infinity();
    // The first two points have no usable x and stay out of the index. The fourth has a finite x
    // and goes in, but lies infinitely far away. The third and fifth coincide at a squared
    // distance of 2 from the probe, so the lower index, 2, must win even when the hint is 4.
    const std::vector<Vec3> points{{inf, 0, 0}, {std::nanf(""), 0, 0}, {5, 0, 5}, {0, 0, inf}, {5, 0, 5}};
    const PointsByX byX = sortedByX(points);
    for (const std::size_t hint : {0u, 1u, 3u, 4u})
        EXPECT_EQ(nearestPoint(points, byX, {4, 0, 4}, hint), 2u) << "hint " << hint;
    EXPECT_EQ(nearestPoint({}, PointsByX{}, {1, 2, 3}, 0), 0u);
}

}  // namespace
}  // namespace redline::testing
