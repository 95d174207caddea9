// Grip, hand-brake drift and nitro of the player's car. The car floats without gravity, so its wheels
// report no slip, and tiny frames that run no physics step let the speed be set exactly.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/race/race_fixture.h"

namespace redline::testing {
namespace {

// s: forty of these make one physics step, and 0.7 of one is still above the smoothing floor
constexpr float kNoPhysicsStep = 5e-4f;

class Traction : public ::testing::Test, public RaceFixture {
protected:
    Traction() {
        physics->setGravity({});
        race(carTemplate(), {0, 5, 0});
        world.frame(0.02f);  // one physics step puts the body in the world
    }

    void driveAt(float kph) {
        body().setVelocity(player->transform().forward() * (kph / 3.6f));
        world.frame(kNoPhysicsStep);
    }

    static void expectGrip(const WheelCollider& wheel, float grip, const char* what) {
        for (const FrictionCurve& curve : {wheel.forwardFriction(), wheel.sidewaysFriction()}) {
            EXPECT_NEAR(curve.extremumValue, grip, 1e-3f) << what;
            EXPECT_NEAR(curve.asymptoteValue, grip, 1e-3f) << what;
        }
    }
};

TEST_F(Traction, WithoutTheHandBrakeGripGrowsWithSpeedOnAllFourWheels) {
    const std::pair<float, float> cases[] = {{0, 1.0f}, {100, 1.667f}, {150, 2.0f}, {300, 3.0f}};
    for (const auto& [kph, grip] : cases) {
        driveAt(kph);
        for (std::size_t i = 0; i < 4; ++i) expectGrip(wheel(i), grip, std::to_string(kph).c_str());
    }
}

TEST_F(Traction, EveryWheelTakesWheelZerosSlipPointsAndStiffness) {
    FrictionCurve own = wheel(3).forwardFriction();
    own.extremumSlip = 0.9f;
    own.stiffness = 3;
    wheel(3).setForwardFriction(own);
    world.frame(kNoPhysicsStep);
    EXPECT_EQ(wheel(3).forwardFriction().extremumSlip, wheel(0).forwardFriction().extremumSlip);
    EXPECT_EQ(wheel(3).forwardFriction().stiffness, wheel(0).forwardFriction().stiffness);
}

TEST_F(Traction, HandBrakeHoldsTheFrontAndSmoothsTheRearTowardsTheDriftGrip) {
    struct Case {
        float driftFactor;  // times the multiplier 2 is the rear's target
        float firstFrame, later;
    };
    // The first frame starts from the standing speed grip 1.0, later ones from the front's 1.1.
    const Case cases[] = {{0, 0.291f, 0.320f}, {0.5f, 1.0f, 1.029f}, {1, 1.709f, 1.738f}};
    for (const Case& c : cases) {
        input().handbrake = false;
        world.frame(kNoPhysicsStep);
        player->driftFactor = c.driftFactor;
        input().handbrake = true;
        world.frame(kNoPhysicsStep);
        expectGrip(wheel(2), c.firstFrame, "first frame");
        for (int i = 0; i < 3; ++i) world.frame(kNoPhysicsStep);
        expectGrip(wheel(0), 1.1f, "front");
        expectGrip(wheel(1), 1.1f, "front");
        expectGrip(wheel(2), c.later, "rear");
        expectGrip(wheel(3), c.later, "rear");
        EXPECT_EQ(player->driftFactor, c.driftFactor) << "no side slip in the air leaves it";
    }
    input().handbrake = false;
    world.frame(kNoPhysicsStep);
    for (std::size_t i = 0; i < 4; ++i) expectGrip(wheel(i), 1.0f, "released");
}

TEST_F(Traction, HandBrakeAndNitroPushTheCarForward) {
    struct Case {
        const char* what;
        bool handbrake, boosting;
        float reserve, kph, push;
    };
    const Case cases[] = {
        {"drift at 100 km/h", true, false, 5, 100, 2500},
        {"drift standing", true, false, 5, 0, 0},
        {"nitro", false, true, 5, 0, 5000},
        {"both", true, true, 5, 100, 7500},
        {"nitro with an empty reserve", false, true, 0, 0, 0},
        {"neither", false, false, 5, 100, 0},
    };
    for (const Case& c : cases) {
        input().handbrake = c.handbrake;
        input().boosting = c.boosting;
        player->nitrusValue = c.reserve;
        body().setVelocity(player->transform().forward() * (c.kph / 3.6f));
        world.frame(kNoPhysicsStep);
        body().clearPendingForces();
        world.frame(kNoPhysicsStep);
        EXPECT_NEAR(dot(body().pendingForce(), player->transform().forward()), c.push, 1) << c.what;
        EXPECT_EQ(player->nitrusFlag, c.boosting && c.reserve > 0) << c.what;
    }
}

TEST_F(Traction, NitroReserveRefillsToTenAndSettlesThere) {
    constexpr float kFrame = 1.0f / 60;
    float most = 0;
    while (world.engine().time().frameTime() < 25) {
        world.frame(kFrame);
        most = std::max(most, player->nitrusValue);
    }
    EXPECT_NEAR(player->nitrusValue, 10, kFrame);
    EXPECT_LE(most, 10 + 0.5f * kFrame);

    player->nitrusValue = 12;  // more than the rest level, as a template may give
    world.run(1);
    EXPECT_NEAR(player->nitrusValue, 11, 0.02f);
    world.run(2.5);
    EXPECT_NEAR(player->nitrusValue, 10, kFrame);
}

TEST_F(Traction, AHeldNitroKeyBurnsTheReserveDownAndStaysEmpty) {
    player->nitrusValue = 3;
    hold("Nitro", 1);
    world.run(2.9);
    EXPECT_TRUE(player->nitrusFlag);
    EXPECT_NEAR(player->nitrusValue, 0.1f, 0.05f);  // the driver sees the key from its first physics step
    world.run(0.2);
    EXPECT_FALSE(player->nitrusFlag);
    world.run(3);
    EXPECT_LE(player->nitrusValue, 0);
    EXPECT_GT(player->nitrusValue, -1.0f / 60);
    hold("Nitro", 0);
    world.run(1);
    EXPECT_NEAR(player->nitrusValue, 0.5f, 0.02f);
}

}  // namespace
}  // namespace redline::testing
