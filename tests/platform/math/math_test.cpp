/*
 * Checks rotations, key curves and tyre-style slip curves against small values worked out by hand.
 * Rotations are judged by the directions and angles they yield and not by their four components,
 * since q and −q turn a vector alike. The tests share no state, so each can run or change alone.
 */
#include <gtest/gtest.h>

#include "platform/math/curve.h"
#include "platform/math/friction_curve.h"
#include "platform/math/quat.h"

namespace redline {
namespace {

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Quat, PositiveYawTurnsForwardTowardsRight) {
    expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
    expectNear(Quat::angleAxis(90, Vec3::up()) * Vec3::forward(), Vec3::right());
    // Positive pitch tips the nose down.
    expectNear(Quat::euler(90, 0, 0) * Vec3::forward(), {0, -1, 0});
}

// A quaternion product applies its right-hand factor first, so `stepwise` turns the probe by 50°
// about z, then 30° about x, then 40° about y. The probe's three different components make a
// swapped order show.
TEST(Quat, EulerAppliesZThenXThenY) {
    const Quat combined = Quat::euler(30, 40, 50);
    const Quat stepwise = Quat::euler(0, 40, 0) * Quat::euler(30, 0, 0) * Quat::euler(0, 0, 50);
    const Vec3 probe{0.3f, -0.5f, 0.8f};
    expectNear(combined * probe, stepwise * probe);
}

TEST(Quat, EulerAnglesRoundTripIntoZeroTo360) {
    const struct {
        Vec3 in, out;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{0, -90, 0}, {0, 270, 0}},
        {{-15, 0, 0}, {345, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) expectNear(Quat::euler(c.in).eulerAngles(), c.out, 1e-2f);
}

TEST(Quat, LookRotationFacesTheTargetWithUpKept) {
    // The target is horizontal, so up can stay exactly up; a sloping one would have to tilt it.
    const Quat q = Quat::lookRotation({1, 0, 1}, Vec3::up());
    expectNear(q * Vec3::forward(), Vec3{1, 0, 1}.normalized());
    expectNear(q * Vec3::up(), Vec3::up());
    // Looking straight up still gives a valid rotation.
    expectNear(Quat::lookRotation(Vec3::up()) * Vec3::forward(), Vec3::up());
}

TEST(Quat, SlerpAndAngle) {
    const Quat a = Quat::identity();
    const Quat b = Quat::euler(0, 90, 0);
    EXPECT_NEAR(Quat::angle(a, Quat::slerp(a, b, 0.5f)), 45.0f, 1e-3f);
    // Clamped to t = 1: extrapolating would give 180°.
    EXPECT_NEAR(Quat::angle(a, Quat::slerp(a, b, 2.0f)), 90.0f, 1e-3f);
}

TEST(Curve, PassesThroughKeysAndHoldsBeyondThem) {
    const Curve power = Curve::smooth({{1000, 200}, {4000, 450}, {7000, 300}});
    EXPECT_FLOAT_EQ(power.evaluate(0), 200);
    EXPECT_FLOAT_EQ(power.evaluate(1000), 200);
    EXPECT_FLOAT_EQ(power.evaluate(4000), 450);
    EXPECT_FLOAT_EQ(power.evaluate(9000), 300);
    // 2500 is half way between the first two keys. Only bounds are checked, because the exact
    // value depends on the tangents that smooth() chooses.
    EXPECT_GT(power.evaluate(2500), 200);
    EXPECT_LT(power.evaluate(2500), 450);
    EXPECT_FLOAT_EQ(Curve().evaluate(5), 0);
}

TEST(Curve, LinearTangentsGiveAStraightLine) {
    // Both tangents equal the slope between the keys, 20 / 10 = 2, so 2.5 must give 5.
    const Curve line({{0, 0, 2, 2}, {10, 20, 2, 2}});
    EXPECT_NEAR(line.evaluate(2.5f), 5.0f, 1e-4f);
    EXPECT_NEAR(line.evaluate(7.5f), 15.0f, 1e-4f);
}

TEST(FrictionCurve, ShapeOfTheDefaultSidewaysCurve) {
    const FrictionCurve side{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    const struct {
        float slip, grip;
    } cases[] = {
        {0.0f, 0.0f},
        {0.1f, 0.625f},  // a = 0.5: 0.5 + 0.25 − 0.125
        {0.2f, 1.0f},    // the extremum
        {-0.2f, 1.0f},   // symmetric in the slip's sign
        {0.35f, 0.875f}, // half way down the fall
        {0.5f, 0.75f},
        {3.0f, 0.75f},   // the asymptote holds
    };
    for (const auto& c : cases) EXPECT_NEAR(side.evaluate(c.slip), c.grip, 1e-5f) << "slip " << c.slip;
    // The last field scales the whole result: 1.0 at the extremum, times 2.
    EXPECT_NEAR((FrictionCurve{0.2f, 1.0f, 0.5f, 0.75f, 2.0f}).evaluate(0.2f), 2.0f, 1e-6f);
}

// With extremum and asymptote at the same slip, the falling part has no width to interpolate over;
// beyond it the asymptote's value must come out.
TEST(FrictionCurve, DegenerateCurvesStayFinite) {
    EXPECT_FLOAT_EQ((FrictionCurve{0, 1, 0, 0.5f, 1}).evaluate(0.3f), 0.5f);
    EXPECT_FLOAT_EQ((FrictionCurve{0.4f, 1, 0.4f, 0.5f, 1}).evaluate(0.6f), 0.5f);
    EXPECT_FLOAT_EQ((FrictionCurve{}).evaluate(1.0f), 0.0f);
}

}  // namespace
}  // namespace redline
