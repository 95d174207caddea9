#include <gtest/gtest.h>

#include <vector>

#include "platform/render/render_components.h"
#include "platform/scene/scene.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

constexpr float kStep = 0.125f;  // s, exact in binary so ages compare exactly

// A tyre on a car that the test drives along +z.
class TyreTrail : public ::testing::Test {
protected:
    TyreTrail() { tyre.emitting = true; }
    // Moves `metres` along z in each of `steps` steps, advancing the trail after each move.
    void drive(int steps, float metres) {
        for (int i = 0; i < steps; ++i) {
            car.transform().setPosition(car.transform().position() + Vec3{0, 0, metres});
            tyre.advance(kStep);
        }
    }
    std::vector<TrailPoint> points() const {
        std::vector<TrailPoint> all;
        for (const TrailStrip& strip : tyre.strips()) all.insert(all.end(), strip.begin(), strip.end());
        return all;
    }
    TestWorld world;
    SceneObject& car = world.scene().createObject("Car");
    Trail& tyre = car.addComponent<Trail>();
};

TEST_F(TyreTrail, LaysPointsWhileEmittingAndRetiresThemOnceTimeOld) {
    tyre.time = 1;
    drive(4, 0.5f);
    ASSERT_EQ(tyre.pointCount(), 4u);
    EXPECT_EQ(points().front().position, (Vec3{0, 0, 0.5f}));
    EXPECT_EQ(points().back().position, car.transform().position());
    EXPECT_FLOAT_EQ(tyre.age01(points().front()), 3 * kStep);
    EXPECT_FLOAT_EQ(tyre.age01(points().back()), 0);

    drive(8, 0.5f);  // 1.5 s in: the points laid in the first half second are a second old
    const std::vector<TrailPoint> laid = points();
    ASSERT_EQ(laid.size(), 8u);
    EXPECT_EQ(laid.front().position, (Vec3{0, 0, 2.5f}));
    EXPECT_EQ(tyre.pointCount(), laid.size());

    tyre.emitting = false;
    drive(7, 0.5f);
    EXPECT_EQ(tyre.pointCount(), 1u);  // the rest of the mark fades on where it was laid
    EXPECT_EQ(points().front().position, (Vec3{0, 0, 6}));
    drive(1, 0.5f);
    EXPECT_TRUE(tyre.strips().empty());
}

TEST_F(TyreTrail, KeepsPointsASpacingApartAndTheNewestAtTheTyre) {
    drive(40, 0.03f);  // 1.2 m at a crawl
    const std::vector<TrailPoint> laid = points();
    ASSERT_GE(laid.size(), 2u);
    EXPECT_LE(laid.size(), 14u);
    for (std::size_t i = 1; i + 1 < laid.size(); ++i)
        EXPECT_GE(distance(laid[i - 1].position, laid[i].position), Trail::kPointSpacing - 1e-5f) << i;
    EXPECT_EQ(laid.back().position, car.transform().position());
    EXPECT_FLOAT_EQ(tyre.age01(laid.back()), 0);
}

TEST_F(TyreTrail, AGapInEmissionOrInVisibilityStartsANewStrip) {
    drive(4, 1);
    tyre.emitting = false;
    drive(3, 1);
    tyre.emitting = true;
    drive(4, 1);
    ASSERT_EQ(tyre.strips().size(), 2u);
    EXPECT_EQ(tyre.strips()[0].back().position, (Vec3{0, 0, 4}));
    EXPECT_EQ(tyre.strips()[1].front().position, (Vec3{0, 0, 8}));

    // Hidden and moved while still emitting: shown again, it does not draw a line to where it went.
    car.setActive(false);
    car.transform().setPosition({0, 0, 100});
    car.setActive(true);
    drive(2, 1);
    ASSERT_EQ(tyre.strips().size(), 3u);
    EXPECT_EQ(tyre.strips()[1].back().position, (Vec3{0, 0, 11}));
    EXPECT_EQ(tyre.strips()[2].front().position, (Vec3{0, 0, 101}));
    EXPECT_EQ(tyre.pointCount(), 10u);
}

TEST_F(TyreTrail, ALongDriftDropsItsOldestPointsAtTheCap) {
    tyre.time = 1e6f;
    const int steps = static_cast<int>(Trail::kMaxPoints) + 500;
    drive(steps, 1);
    EXPECT_EQ(tyre.pointCount(), Trail::kMaxPoints);
    EXPECT_EQ(points().size(), Trail::kMaxPoints);
    EXPECT_EQ(points().back().position, car.transform().position());
    EXPECT_FLOAT_EQ(points().front().position.z, static_cast<float>(steps - static_cast<int>(Trail::kMaxPoints) + 1));
}

}  // namespace
}  // namespace redline::testing
