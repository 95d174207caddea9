/*
 * Tests the closed spline that the track is built on, using a near circle, whose true values are
 * known, and a hairpin track with uneven control points. Places on the curve are given by arc
 * length, which wraps round the lap, so the checks go back and forth between arc lengths and
 * points and pay special attention to the start line. The last tests cover duplicate or broken
 * control points, splines with too few points and arguments that are not finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fixtures.h"
#include "platform/geometry/spline.h"

namespace redline {
namespace {

using test::circlePoints;
using test::kPi;

// The distance between two arc lengths the short way round the loop.
float loopGap(const ClosedSpline& spline, float a, float b) {
    // On a 628 m lap, 627 and 1 are 626 apart by subtraction but 2 apart across the start line,
    // and the smaller value counts.
    const float gap = std::fabs(spline.wrap(a) - spline.wrap(b));
    return std::min(gap, spline.length() - gap);
}

TEST(ClosedSpline, CircleFromEightPointsIsNearlyACircle) {
    const ClosedSpline circle(circlePoints(100, 8));
    // Eight points only approximate a circle, so the length may be off by 1% of the true
    // circumference.
    EXPECT_NEAR(circle.length(), 2 * kPi * 100, 0.01f * 2 * kPi * 100);
    for (float s = 0; s < circle.length(); s += 1.0f) {
        const Vec3 p = circle.point(s);
        const Vec3 radial = Vec3{p.x, 0, p.z}.normalized();
        const Vec3 t = circle.tangent(s);
        EXPECT_NEAR(p.length(), 100, 1) << "s = " << s;
        EXPECT_NEAR(p.y, 0, 1e-4f);
        EXPECT_NEAR(t.length(), 1, 1e-4f) << "s = " << s;
        // On a circle the direction of travel is square to the radius, so this product is close to
        // 0.
        EXPECT_NEAR(dot(t, radial), 0, 0.05f) << "s = " << s;
        // Travel runs the way the control points do, from +x towards +z.
        EXPECT_GT(dot(t, Vec3{-radial.z, 0, radial.x}), 0.99f) << "s = " << s;
    }
}

TEST(ClosedSpline, ArcLengthMatchesDistanceTravelledOnAnUnevenTrack) {
    const ClosedSpline track = test::hairpinTrack();
    ASSERT_FALSE(track.empty());
    constexpr float step = 0.5f;
    for (float s = 0; s < track.length(); s += 3.0f) {
        const Vec3 here = track.point(s);
        const Vec3 ahead = track.point(s + step);
        // Over half a metre the straight distance nearly equals the distance along the curve. If
        // the spline advanced by its raw parameter instead of by arc length, the uneven gaps
        // between control points would show here.
        EXPECT_NEAR(distance(here, ahead), step, 0.01f * step) << "s = " << s;
        // The tangent is taken in the middle of the step, where it best matches the line between
        // the two ends.
        EXPECT_GT(dot(track.tangent(s + step / 2), (ahead - here).normalized()), 0.999f) << "s = " << s;
    }
}

TEST(ClosedSpline, PassesThroughItsControlPointsAndWraps) {
    const ClosedSpline track = test::hairpinTrack();
    EXPECT_EQ(track.point(0), track.controlPoints().front());
    for (const Vec3& control : track.controlPoints()) {
        // The curve must run through each control point, so the closest place on it is less than a
        // centimetre away.
        EXPECT_LT(distance(track.point(track.nearestArcLength(control)), control), 0.01f);
    }
    const float length = track.length();
    const struct {
        float s, same;
    } cases[] = {
        {length, 0},                // the end of the lap is its start
        {length + 120, 120},        // a second lap
        {-30, length - 30},         // before the start
        {-3 * length + 5, 5},       // several laps back
    };
    for (const auto& c : cases) {
        EXPECT_LT(distance(track.point(c.s), track.point(c.same)), 1e-2f) << "s = " << c.s;
        EXPECT_GT(dot(track.tangent(c.s), track.tangent(c.same)), 0.9999f) << "s = " << c.s;
    }
}

TEST(ClosedSpline, NearestArcLengthFindsTheClosestPlace) {
    const ClosedSpline circle(circlePoints(100, 8));
    const float length = circle.length();
    const struct {
        float s;
        float right, up;  // metres from the line, square to it
    } cases[] = {
        {100, 0, 0},              // on the line
        {250, -6, 0},             // outside the curve, as a car on the outer kerb
        {400, 6, 0},              // inside the curve
        {500, 2, 3},              // above and beside, as a car in the air
        {0.2f, -4, 0},            // just after the start line
        {length - 0.2f, 4, 0},    // just before it
    };
    for (const auto& c : cases) {
        const Vec3 right = cross(Vec3::up(), circle.tangent(c.s)).normalized();
        // The probe moves off the line only square to the direction of travel, so the closest
        // place on the curve should still be the arc length it started from.
        const Vec3 probe = circle.point(c.s) + right * c.right + Vec3::up() * c.up;
        // Near the start line an answer just across it is still right, though the plain difference
        // would be almost a full lap.
        EXPECT_LT(loopGap(circle, circle.nearestArcLength(probe), c.s), 0.05f) << "s = " << c.s;
    }
    // A point far away still lands on the nearest side of the loop.
    EXPECT_LT(loopGap(circle, circle.nearestArcLength({0, 0, 1000}), circle.nearestArcLength({0, 0, 100})), 0.05f);
}

// The spacing asked for is a wish: the lap is divided into a whole number of equal parts. A lap of
// 628 m at 12.5 m gives 50 nodes 12.56 m apart. At 1000 m the division rounds to 1, and the
// minimum of three nodes applies.
TEST(ClosedSpline, EvenlySpacedPointsAreUniformAroundTheLoop) {
    const ClosedSpline circle(circlePoints(100, 8));
    const ClosedSpline track = test::hairpinTrack();
    const struct {
        const ClosedSpline& spline;
        float spacing;
        std::size_t count;
    } cases[] = {
        {circle, 10, static_cast<std::size_t>(std::lround(circle.length() / 10))},
        {circle, 12.5f, static_cast<std::size_t>(std::lround(circle.length() / 12.5f))},
        {circle, 1000, 3},  // never fewer than three nodes
        {track, 11, static_cast<std::size_t>(std::lround(track.length() / 11))},
    };
    for (const auto& c : cases) {
        const std::vector<Vec3> nodes = c.spline.evenlySpaced(c.spacing);
        ASSERT_EQ(nodes.size(), c.count) << "spacing " << c.spacing;
        EXPECT_EQ(nodes.front(), c.spline.point(0));
        // Gaps are compared with the spacing that results from the node count, not with the one
        // asked for.
        const float along = c.spline.length() / static_cast<float>(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const float s = c.spline.nearestArcLength(nodes[i]);
            const float sNext = c.spline.nearestArcLength(nodes[(i + 1) % nodes.size()]);
            // The last node is followed by the first, so its gap crosses the start line and has to
            // be wrapped.
            EXPECT_NEAR(c.spline.wrap(sNext - s), along, 0.01f * along) << "node " << i;
        }
    }
}

// Points that are not finite are dropped, and so is a point that repeats the one before it, even
// when 0.4 mm away. A last point equal to the first also goes, because the loop closes by itself.
// The spline is empty when fewer than three remain.
TEST(ClosedSpline, DuplicateAndUnusablePointsAreDropped) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        std::vector<Vec3> points;
        std::size_t kept;
    } cases[] = {
        {"no points", {}, 0},
        {"one point", {{1, 2, 3}}, 1},
        {"two points", {{0, 0, 0}, {10, 0, 0}}, 2},
        {"three points, two the same", {{0, 0, 0}, {10, 0, 0}, {10, 0, 0.0004f}}, 2},
        {"a triangle repeated at both ends", {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {0, 0, 0}}, 3},
        {"a triangle with a broken point", {{0, 0, 0}, {nan, 0, 0}, {10, 0, 0}, {0, 0, 10}}, 3},
    };
    for (const auto& c : cases) {
        const ClosedSpline spline(c.points);
        EXPECT_EQ(spline.controlPoints().size(), c.kept) << c.what;
        EXPECT_EQ(spline.empty(), c.kept < 3) << c.what;
        // A NaN that slipped through would spread into the length.
        EXPECT_TRUE(std::isfinite(spline.length())) << c.what;
    }
    // The duplicates leave the same curve as the distinct points alone.
    const ClosedSpline clean({{0, 0, 0}, {10, 0, 0}, {0, 0, 10}});
    const ClosedSpline repeated({{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {0, 0, 0}});
    EXPECT_FLOAT_EQ(repeated.length(), clean.length());
    EXPECT_EQ(repeated.point(7), clean.point(7));
}

TEST(ClosedSpline, EmptySplineAndBadArgumentsGiveClearResults) {
    // Two points are too few for a loop, yet every query must still return a plain zero or an
    // empty list.
    const ClosedSpline empty({{0, 0, 0}, {10, 0, 0}});
    EXPECT_EQ(empty.length(), 0);
    EXPECT_EQ(empty.point(5), Vec3::zero());
    EXPECT_EQ(empty.tangent(5), Vec3::zero());
    EXPECT_EQ(empty.nearestArcLength({3, 0, 3}), 0);
    EXPECT_TRUE(empty.evenlySpaced(10).empty());

    const ClosedSpline circle(circlePoints(100, 8));
    for (const float spacing : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity()}) {
        EXPECT_TRUE(circle.evenlySpaced(spacing).empty()) << "spacing " << spacing;
    }
    // A spacing too fine to store is capped rather than exhausting memory.
    EXPECT_FALSE(circle.evenlySpaced(1e-30f).empty());
    for (const float s : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // An arc length that is not finite cannot be wrapped, so it reads as the start of the lap.
        EXPECT_EQ(circle.point(s), circle.point(0)) << "s = " << s;
    }
}

}  // namespace
}  // namespace redline
