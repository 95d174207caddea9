#include "platform/physics/character_motor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "tests/platform/input/fake_device.h"
#include "tests/platform/physics/physics_fixture.h"

namespace redline::testing {
namespace {

constexpr float kRadius = 0.3f;   // m
constexpr float kHeight = 1.8f;   // m, feet to crown
constexpr float kCameraHeight = 1.6f;
constexpr float kOnGround = 0.02f;  // m: the motor keeps a skin of 1 cm under the feet

struct TriggerLog : Behaviour {
    int enters = 0;
    int stays = 0;
    std::vector<std::string> tags;
    std::vector<Collider*> others;
    void onTriggerEnter(Collider& other) override {
        ++enters;
        tags.push_back(other.object().tag());
        others.push_back(&other);
    }
    void onTriggerStay(Collider&) override { ++stays; }
};

// A walker (feet at its origin) on a 100 m ground whose top is y = 0, walked by hand-set axes.
class CharacterMotorTest : public ::testing::Test, public PhysicsFixture {
protected:
    CharacterMotorTest() : input(addFakeDevice(world.engine().input())) {
        world.components().add<TriggerLog>("triggerLog");
        ground();
    }

    CharacterMotor& walker(Vec3 feet, float yawDegrees = 0) {
        SceneObject& object = scene().createObject("Walker");
        object.setTag("Player");
        object.transform().setPositionAndRotation(feet, Quat::angleAxis(yawDegrees, Vec3::up()));
        auto& capsule = object.addComponent<CapsuleCollider>();
        capsule.radius = kRadius;
        capsule.height = kHeight;
        capsule.center = {0, kHeight / 2, 0};
        object.addComponent<RigidBody>().mass = 70;
        return object.addComponent<CharacterMotor>();
    }

    SceneObject& block(Vec3 centre, Vec3 size, float rollDegrees = 0, const char* name = "Block") {
        SceneObject& object = scene().createObject(name);
        object.transform().setPositionAndRotation(centre, Quat::angleAxis(rollDegrees, Vec3::right()));
        object.addComponent<BoxCollider>().size = size;
        return object;
    }

    void axes(float walk, float turn) { input.directAxes = {{"Vertical", walk}, {"Horizontal", turn}}; }
    static Vec3 feet(const CharacterMotor& motor) { return motor.transform().position(); }

    FakeDevice& input;
};

TEST_F(CharacterMotorTest, WalksAlongItsForwardAndTurnsOnTheAxes) {
    struct Case {
        const char* what;
        float walk, turn, startYaw;
        float yaw;    // degrees after 0.5 s
        Vec3 moved;   // m after 0.5 s
    };
    const Case cases[] = {
        {"full forward: walkSpeed", 1, 0, 0, 0, {0, 0, 1.5f}},
        {"half back", -0.5f, 0, 0, 0, {0, 0, -0.75f}},
        {"forward is the heading", 1, 0, 90, 90, {1.5f, 0, 0}},
        {"right on the spot: turnSpeed", 0, 1, 0, 60, {}},
        {"left on the spot", 0, -1, 0, -60, {}},
        // 60° of a circle of radius walkSpeed / turnSpeed = 1.43 m, turned right.
        {"turning while walking", 1, 1, 0, 60, {0.72f, 0, 1.24f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterMotor& motor = walker({0, 0, 0}, c.startYaw);
        axes(0, 0);
        steps(5);
        const Vec3 start = feet(motor);
        axes(c.walk, c.turn);
        steps(25);  // 0.5 s
        const Vec3 moved = feet(motor) - start;
        EXPECT_NEAR(moved.x, c.moved.x, 0.08f);
        EXPECT_NEAR(moved.y, 0, 1e-3f);
        EXPECT_NEAR(moved.z, c.moved.z, 0.08f);
        const Vec3 forward = motor.transform().forward();
        EXPECT_NEAR(forward.x, std::sin(c.yaw * kDegToRad), 1e-3f);
        EXPECT_NEAR(forward.z, std::cos(c.yaw * kDegToRad), 1e-3f);
        EXPECT_TRUE(motor.isGrounded());
        scene().destroy(motor.object());
        steps(1);
    }
}

TEST_F(CharacterMotorTest, StopsAtAWallAndSlidesAlongItWhenWalkingIntoItAtAnAngle) {
    block({0, 1.5f, 3}, {40, 3, 1}, 0, "Wall");  // its face towards the walker at z = 2.5
    struct Case {
        const char* what;
        float yaw;
        float sideways;  // m/s along the wall once touching it
    };
    const Case cases[] = {
        {"head-on: stands", 0, 0},
        {"at 45°: slides at walkSpeed·sin 45°", 45, 3 * 0.7071f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterMotor& motor = walker({0, 0, 0}, c.yaw);
        axes(1, 0);
        steps(75);  // 1.5 s: at the wall since about 1 s
        const Vec3 touching = feet(motor);
        EXPECT_NEAR(touching.z, 2.5f - kRadius, 0.03f);
        steps(50);
        const Vec3 later = feet(motor);
        EXPECT_NEAR(later.z, touching.z, 1e-3f);
        EXPECT_NEAR((later.x - touching.x) / 1.0f, c.sideways, 0.05f);
        EXPECT_NEAR(later.y, 0, kOnGround);
        scene().destroy(motor.object());
        steps(1);
    }
}

TEST_F(CharacterMotorTest, FallsToTheGroundAndStaysOnIt) {
    CharacterMotor& motor = walker({0, 1, 0});
    steps(10);
    EXPECT_FALSE(motor.isGrounded());
    EXPECT_GT(motor.fallSpeed(), 1.5f);  // g·0.2 s
    steps(40);
    EXPECT_TRUE(motor.isGrounded());
    EXPECT_NEAR(feet(motor).y, 0, kOnGround);
    EXPECT_EQ(motor.fallSpeed(), 0);
    const Vec3 landed = feet(motor);
    steps(100);
    EXPECT_EQ(feet(motor), landed);
}

TEST_F(CharacterMotorTest, ClimbsAStepUpToStepHeightButNotAHigherOne) {
    struct Case {
        float rise;  // m
        bool climbs;
    };
    for (const Case c : {Case{0.3f, true}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.rise);
        SceneObject& step = block({0, c.rise / 2, 4}, {4, c.rise, 4}, 0, "Step");  // front face at z = 2
        CharacterMotor& motor = walker({0, 0, 0});
        axes(1, 0);
        steps(75);  // 1.5 s, 4.5 m of walking
        const Vec3 at = feet(motor);
        if (c.climbs) {
            EXPECT_NEAR(at.y, c.rise, kOnGround);
            EXPECT_NEAR(at.z, 4.5f, 0.1f);
        } else {
            EXPECT_NEAR(at.y, 0, kOnGround);
            EXPECT_NEAR(at.z, 2 - kRadius, 0.03f);
        }
        EXPECT_TRUE(motor.isGrounded());
        scene().destroy(motor.object());
        scene().destroy(step);
        steps(1);
    }
}

TEST_F(CharacterMotorTest, WalksDownASlopeOnItsSurfaceAndCannotWalkUpASteepOne) {
    // A 20 m board tilted about x; walking along +z goes down it for a positive tilt.
    const float tilt = 20;
    block({0, 0, 10}, {4, 0.2f, 20}, tilt, "Slope");
    const float slope = std::tan(tilt * kDegToRad);
    const auto surface = [&](float z) { return (10 - z) * slope + 0.1f / std::cos(tilt * kDegToRad); };
    CharacterMotor& motor = walker({0, surface(2) + 0.5f, 2});
    steps(25);
    ASSERT_TRUE(motor.isGrounded());
    axes(1, 0);
    for (int i = 0; i < 100; ++i) {
        steps(1);
        ASSERT_TRUE(motor.isGrounded()) << "step " << i;
        // The capsule's round bottom rests on the slope a little ahead of the point below its axis.
        const float rest = kRadius * (1 / std::cos(tilt * kDegToRad) - 1);
        ASSERT_NEAR(feet(motor).y, surface(feet(motor).z) + rest, kOnGround) << "step " << i;
    }
    EXPECT_GT(feet(motor).z, 7.5f);

    scene().destroy(motor.object());
    block({0, 0, 14}, {4, 0.2f, 20}, -60, "Steep slope");  // rises out of the ground at z = 13.9
    CharacterMotor& climber = walker({0, 0, 9});
    axes(1, 0);
    steps(100);  // 6 m of walking into it
    EXPECT_NEAR(feet(climber).y, 0, kOnGround);
    EXPECT_LT(feet(climber).z, 13.9f);
    EXPECT_TRUE(climber.isGrounded());
}

TEST_F(CharacterMotorTest, ATriggerBoxHearsTheWalkerEnterOnceAndStayWithItsTag) {
    SceneObject& zone = scene().createObject("Door zone");
    zone.transform().setPosition({0, 1, 3});
    auto& volume = zone.addComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {3, 2, 1};
    auto& heard = zone.addComponent<TriggerLog>();
    CharacterMotor& motor = walker({0, 0, 0});
    axes(1, 0);
    steps(75);  // through the zone (z 2.5..3.5) and out of it by 1.3 s
    axes(0, 0);
    steps(20);
    EXPECT_EQ(heard.enters, 1);
    EXPECT_EQ(heard.tags, std::vector<std::string>{"Player"});
    ASSERT_EQ(heard.others.size(), 1u);
    EXPECT_EQ(heard.others[0], motor.getComponent<CapsuleCollider>());
    // 1 m of zone and 0.6 m of capsule at 3 m/s: 0.53 s of overlap, about 27 steps.
    EXPECT_GT(heard.stays, 20);
    EXPECT_LT(heard.stays, 32);
    EXPECT_GT(feet(motor).z, 3.5f + kRadius);
}

TEST_F(CharacterMotorTest, ARayFromItsCameraHitsTheWallAheadNotTheCapsule) {
    block({0, 1.5f, 4}, {10, 3, 1}, 0, "Wall");  // face at z = 3.5
    CharacterMotor& motor = walker({0, 0, 0});
    SceneObject& camera = scene().createObject("camera", &motor.object());
    camera.transform().setLocalPosition({0, kCameraHeight, 0});
    axes(1, 0);
    steps(10);  // 0.6 m on: the body has moved with the walker
    const auto hit = physics->raycast(camera.transform().position(), camera.transform().forward(), 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Wall");
    EXPECT_NEAR(hit->distance, 3.5f - feet(motor).z, 1e-3f);
}

TEST_F(CharacterMotorTest, DoesNothingWhileInactiveAndCarriesOnUprightFromWhereACarTookIt) {
    CharacterMotor& motor = walker({0, 0, 0});
    SceneObject& car = scene().createObject("car");
    steps(5);
    const Vec3 parked = feet(motor);
    motor.object().setActive(false);
    motor.object().setParent(&car, true);
    axes(1, 1);
    steps(25);
    EXPECT_EQ(feet(motor), parked);
    EXPECT_EQ(motor.transform().forward(), Vec3::forward());

    // The car drives off, turned right by 90° and rolled over by 20° on a bank 0.5 m up.
    car.transform().setPositionAndRotation({10, 0.5f, 5}, Quat::angleAxis(90, Vec3::up()) * Quat::angleAxis(20, Vec3::forward()));
    motor.object().setParent(nullptr, true);
    motor.object().setActive(true);
    axes(1, 0);
    steps(50);  // 1 s: drops 0.5 m, then walks on along the car's heading
    const Transform& placement = motor.transform();
    EXPECT_NEAR(placement.up().y, 1, 1e-5f);
    EXPECT_NEAR(placement.forward().x, 1, 1e-5f);
    EXPECT_NEAR(placement.position().y, 0, kOnGround);
    EXPECT_NEAR(placement.position().z, 5, 0.01f);
    EXPECT_GT(placement.position().x, 12);
    EXPECT_LT(placement.position().x, 13.05f);
    EXPECT_TRUE(motor.isGrounded());
}

}  // namespace
}  // namespace redline::testing
