// The drive model on the physics test car: engine, steering, brakes and shifting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/race/race_fixture.h"

namespace redline::testing {
namespace {

// Tests either hold an input and let the car drive, or write the player's fields directly and run
// a frame to see how the model reacts.
class DriveModel : public ::testing::Test, public RaceFixture {};

TEST_F(DriveModel, StandingWithoutInputIdlesOnALightBrake) {
    ground();
    race(carTemplate());
    world.run(3);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(wheel(i).brakeTorque, 10) << i;
        EXPECT_EQ(wheel(i).motorTorque, 0) << i;
    }
    // Drag is higher without input; the braking test below sees 0.005 while an input is held.
    EXPECT_EQ(body().drag, 0.1f);
    EXPECT_EQ(player->totalPower, 0);
    EXPECT_NEAR(player->engineRPM, 1000, 1);
    EXPECT_NEAR(player->KPH, 0, 0.05f);
    // Idling is below the down-shift threshold: the car has stepped down to first gear and said so.
    EXPECT_EQ(player->gearNum, 0);
    EXPECT_EQ(gearLabel->text, "1");
}

TEST_F(DriveModel, FrontWheelsSteerOnAckermannAnglesForTheRadius) {
    ground();
    race(carTemplate());
    struct Case {
        float radius, input, left, right;
    };
    // The wheel on the inside of the turn steers more: the right one for input 1. Input -1 swaps
    // the two angles and turns their sign. The input scales the angle itself, so 0.5 gives 20.70 /
    // 2 = 10.35 and 25.91 / 2 = 12.955.
    const Case cases[] = {
        {6, 1, 20.70f, 25.91f},   {11, 1, 12.24f, 13.97f},   {16, 1, 8.66f, 9.49f},
        {6, -1, -25.91f, -20.70f}, {11, -1, -13.97f, -12.24f}, {16, -1, -9.49f, -8.66f},
        {6, 0.5f, 10.35f, 12.955f}, {6, 0, 0, 0},
    };
    for (const Case& c : cases) {
        hold("Horizontal", c.input);
        player->radius = c.radius;  // the radius loop first runs 0.7 s in, after these cases
        world.frames(2);
        EXPECT_NEAR(wheel(0).steerAngle, c.left, 0.01f) << c.radius << " " << c.input;
        EXPECT_NEAR(wheel(1).steerAngle, c.right, 0.01f) << c.radius << " " << c.input;
        EXPECT_EQ(wheel(2).steerAngle, 0);
        EXPECT_EQ(wheel(3).steerAngle, 0);
    }
    // Guards the cases above: later than this, the radius loop could have replaced the radius they
    // set.
    ASSERT_LT(world.engine().time().frameTime(), 0.7);
}

TEST_F(DriveModel, SteeringRadiusFollowsTheSpeedEverySevenTenths) {
    ground(500);
    race(carTemplate());
    hold("Vertical", 1);
    float lastRadius = player->radius;
    int changes = 0;
    while (world.engine().time().frameTime() < 6) {
        world.frame();
        // A run of the loop that leaves the radius unchanged cannot be seen from outside and is
        // not counted.
        if (player->radius == lastRadius) continue;
        ++changes;
        // The radius grows with speed: 6 at a standstill, 8 at 40 km/h.
        EXPECT_FLOAT_EQ(player->radius, player->KPH / 20 + 6);
        // The change must fall within one frame after a multiple of 0.7 s. The tiny amount added
        // lifts a time that rounding left just under a multiple; otherwise the remainder would be
        // almost 0.7 and not almost 0.
        EXPECT_NEAR(std::fmod(world.engine().time().frameTime() + 1e-6, 0.7), 0, 1.0 / 60 + 1e-6);
        lastRadius = player->radius;
    }
    // Six seconds hold eight multiples of 0.7, the last at 5.6, so this leaves room for one that
    // is not seen.
    EXPECT_GE(changes, 7);
    EXPECT_GT(player->radius, 8);
}

TEST_F(DriveModel, EngineRpmClosesAFixedShareOfTheGapEachFrame) {
    ground();
    race(carTemplate());
    world.run(3);
    player->engineRPM = 3000;
    world.frame(1.0f / 60);
    // The parked car's engine heads for 1000. Of the gap of 2000, 1892.6 is left after one frame,
    // so the rpm reads about 2892.6.
    EXPECT_NEAR(player->engineRPM, 1000 + 2000 * 0.9463f, 0.5f);
}

TEST_F(DriveModel, RevLimiterBouncesBelowTheLimitAndNothingPassesTheCap) {
    physics->setGravity({});
    race(carTemplate(), {0, 5, 0});  // in the air: the wheels spin free and the car can never shift
    world.frame();
    // Far above the cap, so one frame shows both the cut to 7000 and the limiter coming on.
    player->engineRPM = 20000;
    world.frame();
    EXPECT_EQ(player->engineRPM, 7000);
    EXPECT_TRUE(player->flag);
    EXPECT_TRUE(player->test);

    hold("Vertical", 1);
    int releases = 0;
    int fallingLimiterFrames = 0;
    float peak = 0;
    for (int i = 0; i < 300; ++i) {
        // Taken before the frame, because the frame itself may set or clear the flag.
        const bool limiting = player->flag || player->engineRPM >= player->maxRPM;
        const bool wasFlagged = player->flag;
        const float before = player->engineRPM;
        world.frame();
        peak = std::max(peak, player->engineRPM);
        if (player->test) {
            // The limiter may act just in frames that began over the limit or with the flag still
            // set, and the rpm must fall in each of them.
            ASSERT_TRUE(limiting);
            ASSERT_LT(player->engineRPM, before);
            ++fallingLimiterFrames;
        }
        if (wasFlagged && !player->flag) {
            ++releases;
            // The flag is held until the rpm is well below the limit, which makes the engine
            // bounce and not hover there.
            EXPECT_LT(player->engineRPM, 5550);
        }
    }
    EXPECT_GE(releases, 3);
    // More falling frames than releases means that a fall can last longer than one frame.
    EXPECT_GT(fallingLimiterFrames, releases);
    EXPECT_LE(peak, 7000);
    EXPECT_GT(peak, 6000);
    // The rpm went high enough to shift up, yet the gear stayed, because no wheel touches the
    // ground.
    EXPECT_EQ(player->gearNum, 1);
}

TEST_F(DriveModel, ShiftsOnlyWithAllFourWheelsDownAndOneGearAtATime) {
    ground();
    race(carTemplate());
    world.run(3);  // idles in first gear
    struct Case {
        const char* what;
        std::int32_t gear;
        float shiftSpeed;  // km/h the car must reach to leave `gear`
        bool liftWheel;
        float rpm;         // set before the frame
        std::int32_t expected;
    };
    // The car is parked, so a shift speed of 0 is met and one of 1 km/h is not.
    const Case cases[] = {
        {"over the limit shifts up", 0, 0, false, 6900, 1},
        {"one more, one step", 1, 0, false, 6900, 2},
        {"top gear stays", 4, 0, false, 6900, 4},
        {"too slow for the gear", 1, 1, false, 6900, 1},
        {"below the threshold shifts down", 3, 0, false, 1000, 2},
        {"a wheel in the air: no up-shift", 1, 0, true, 6900, 1},
        {"a wheel in the air: no down-shift", 3, 0, true, 1000, 3},
    };
    for (const Case& c : cases) {
        SceneObject& mount = *player->object().findChild("wheelColliders")->findChild("3");
        // Raising the mount to 3 takes that wheel off the ground while the other three stay down.
        mount.transform().setLocalPosition({0.8f, c.liftWheel ? 3.0f : 0.465f, -1.35f});
        world.frames(3);  // the wheel's contact follows in the next physics step
        ASSERT_EQ(wheel(3).isGrounded(), !c.liftWheel) << c.what;
        // Set after the frames above, since those could already shift or pull the rpm back.
        player->gearNum = c.gear;
        // The top gear, 4, has no entry among the four shift speeds, so slot 0 is written instead;
        // its value is 0 there, which changes nothing.
        player->gearChangeSpeed[static_cast<std::size_t>(c.gear < 4 ? c.gear : 0)] = c.shiftSpeed;
        player->engineRPM = c.rpm;
        // A limiter left on from an earlier case would pull the rpm down before the shift is
        // decided.
        player->flag = false;
        world.frame();
        EXPECT_EQ(player->gearNum, c.expected) << c.what;
        player->gearChangeSpeed.assign(4, 0);
    }
}

TEST_F(DriveModel, ShiftThresholdsAreStrict) {
    ground();
    race(carTemplate());
    world.run(3);
    ASSERT_EQ(player->wheelsRPM, 0) << "a parked car's wheels stand still, so its rpm settles exactly";
    // The extra seconds let the rpm come to rest on one exact value, which the equality below
    // relies on.
    world.run(3);
    const float idle = player->engineRPM;
    player->gearNum = 2;
    player->minRPM = idle;
    world.frame();
    // Shows that the rpm was still exactly on the threshold when the gear was judged.
    EXPECT_EQ(player->engineRPM, idle);
    EXPECT_EQ(player->gearNum, 2) << "exactly at minRPM does not shift down";
    // The smallest float above the idle rpm, so the idle is now below the threshold by the least
    // possible amount.
    player->minRPM = std::nextafter(idle, 1e9f);
    world.frame();
    EXPECT_EQ(player->gearNum, 1);
}

TEST_F(DriveModel, ReversingShowsRAndBlocksUpShiftsUntilTheWheelsRollForwardAgain) {
    ground(500);
    race(carTemplate());
    world.run(1);
    hold("Vertical", -1);
    world.run(6);
    ASSERT_TRUE(player->reverse);
    EXPECT_EQ(gearLabel->text, "R");
    // Backing away, held about 10 km/h by the brake that bites from there on; speed never negative.
    EXPECT_LT(dot(body().velocity(), player->transform().forward()), -2);
    // KPH is a speed without direction, so it stays positive while the car moves backwards. The
    // extremes over 60 frames show that it holds close to 10.
    float slowest = player->KPH, fastest = player->KPH;
    for (int i = 0; i < 60; ++i) {
        world.frame();
        slowest = std::min(slowest, player->KPH);
        fastest = std::max(fastest, player->KPH);
    }
    EXPECT_GT(slowest, 8);
    EXPECT_LT(fastest, 12);

    const std::int32_t gear = player->gearNum;
    // Enough rpm to shift up when rolling forward, as the shifting cases show.
    player->engineRPM = 6900;
    world.frame();
    EXPECT_EQ(player->gearNum, gear) << "no up-shift while reversing";

    hold("Vertical", 1);
    while (player->reverse && world.engine().time().frameTime() < 30) world.frame();
    EXPECT_FALSE(player->reverse);
    EXPECT_GT(player->wheelsRPM, 0);
    // The label counts gears from 1, while gearNum counts from 0.
    EXPECT_EQ(gearLabel->text, std::to_string(player->gearNum + 1));
}

TEST_F(DriveModel, BrakesHardOnlyAboveTenKph) {
    ground(500);
    race(carTemplate());
    world.run(1);
    hold("Vertical", 1);
    world.run(4);
    // The hard brake needs more than 10 km/h, and this leaves a margin for the frames that follow.
    ASSERT_GT(player->KPH, 15);
    hold("Vertical", -1);
    world.frames(2);
    EXPECT_EQ(player->brakPower, 500);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(wheel(i).brakeTorque, 500);
    // Holding back drives the front wheels in reverse while the brake is on.
    EXPECT_LT(wheel(0).motorTorque, 0);
    EXPECT_EQ(wheel(2).motorTorque, 0) << "front-wheel drive leaves the rear undriven";
    EXPECT_EQ(body().drag, 0.005f);
    while (player->KPH >= 10) world.frame();
    // The brake is set from the speed, so one more frame is needed after the speed drops under 10
    // for it to let go.
    world.frame();
    EXPECT_EQ(player->brakPower, 0);
}

}  // namespace
}  // namespace redline::testing

namespace redline::testing {
namespace {

// The car stands on its own physics: nothing writes its wheels.
void expectUndriven(const controller& car) {
    // Goes through the object tree and not the car's own wheel list, which a car that skipped its
    // setup cannot be relied on to have filled.
    const SceneObject& mounts = *car.object().findChild("wheelColliders");
    for (std::size_t i = 0; i < mounts.childCount(); ++i) {
        const auto& wheel = *mounts.child(i)->getComponent<WheelCollider>();
        EXPECT_EQ(wheel.brakeTorque, 0) << i;
        EXPECT_EQ(wheel.motorTorque, 0) << i;
    }
    EXPECT_EQ(car.engineRPM, 0);
    EXPECT_EQ(car.radius, 6);
}

TEST_F(DriveModel, InTheGarageTheCarIsLeftToPhysics) {
    world.engine().scenes().openEmptyScene("awakeScene");
    ground();
    // Placed directly and not through race(), so this car is not the fixture's player.
    SceneObject& shown = scene().instantiate(*carTemplate(), {0, 0.05f, 0}, Quat::identity());
    world.run(2);
    const auto& car = *shown.getComponent<controller>();
    EXPECT_FALSE(car.IM);
    expectUndriven(car);
}

TEST_F(DriveModel, ATemplateWithTooFewGearsIsNotDriven) {
    ground();
    auto root = cloneTree(carTemplate()->root(), world.components());
    // Changed on a clone, so the template other cars come from keeps its gears.
    root->getComponent<controller>()->gears = {3.2f};
    race(std::make_shared<const Template>("one gear", std::move(root)));
    world.run(2);
    // Unlike the car in the garage, this one did find its input component; it is the gear table
    // that keeps it from being driven.
    ASSERT_TRUE(player->IM);
    expectUndriven(*player);
}

}  // namespace
}  // namespace redline::testing

namespace redline::testing {
namespace {

TEST_F(DriveModel, AnAiCarDrivesButGetsNoGripNitroOrGearDisplay) {
    ground(500);
    race(carTemplate());
    SceneObject& ai = scene().instantiate(*carTemplate("Rival", "AI"), {40, 0.05f, 0}, Quat::identity());
    auto& rival = *ai.getComponent<controller>();
    auto& rivalDriver = *ai.getComponent<inputManager>();
    world.run(4);  // both cars settle on their springs
    // Recorded before the handbrake is pulled, for the comparison after the run.
    const FrictionCurve authored = rival.wheels[2]->sidewaysFriction();
    // A marker text: any write to the gear display by either car would replace it.
    gearLabel->text = "untouched";
    player->object().setTag("AI");  // a parked car may rock its wheels across zero; as an AI car it says nothing
    // No track: the AI driver writes nothing, so its input can be set here.
    rivalDriver.vertical = -1;
    rivalDriver.horizontal = 1;
    rivalDriver.handbrake = true;
    rivalDriver.boosting = true;
    world.run(3);
    EXPECT_TRUE(rival.reverse);
    EXPECT_GT(rival.KPH, 5);
    EXPECT_EQ(gearLabel->text, "untouched") << "an AI car never asks for the gear display";
    EXPECT_EQ(rival.wheels[2]->sidewaysFriction(), authored);
    EXPECT_EQ(rival.wheels[0]->forwardFriction(), FrictionCurve({0.4f, 1, 0.8f, 0.5f, 1}));
    // Boosting was held for the whole run, and the nitro value still did not move.
    EXPECT_EQ(rival.nitrusValue, 0);
    EXPECT_FALSE(rival.nitrusFlag);
    EXPECT_EQ(rival.driftFactor, 0);
    EXPECT_FALSE(rival.playPauseSmoke);
}

}  // namespace
}  // namespace redline::testing
