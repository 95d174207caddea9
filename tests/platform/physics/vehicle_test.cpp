// The test car template on real Bullet, driven by constant torques: no game code involved.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/geometry/road.h"
#include "platform/physics/wheel_collider.h"
#include "tests/platform/physics/physics_fixture.h"

namespace redline::testing {
namespace {

class Vehicle : public ::testing::Test, public PhysicsFixture {
protected:
    Vehicle() : PhysicsFixture(REDLINE_CONTENT_DIR) {
        flatRoad();
        car = &scene().instantiate(*world.engine().content().loadTemplate("templates/cars/test_car.json"), {0, 0.05f, 0},
                                   Quat::identity());
        body = car->getComponent<RigidBody>();
        for (std::size_t i = 0; i < 4; ++i) wheels[i] = car->findChild("wheelColliders")->child(i)->getComponent<WheelCollider>();
    }

    void flatRoad() {
        SceneObject& road = scene().createObject("Road");
        auto mesh = std::make_shared<TriangleMesh>();
        constexpr float kHalf = 3000;  // m: room for minutes of driving
        mesh->positions = {{-kHalf, 0, -kHalf}, {kHalf, 0, -kHalf}, {kHalf, 0, kHalf}, {-kHalf, 0, kHalf}};
        mesh->indices = {0, 2, 1, 0, 3, 2};
        road.addComponent<MeshCollider>().setMesh(mesh);
    }

    void drive(float torque, float brake = 0, float steer = 0) {
        for (auto* wheel : wheels) {
            wheel->motorTorque = torque;
            wheel->brakeTorque = brake;
        }
        wheels[0]->steerAngle = wheels[1]->steerAngle = steer;
    }

    float forwardSpeed() const { return dot(body->velocity(), car->transform().forward()); }
    float yawRate() const { return body->angularVelocity().y; }  // rad/s, positive turning right

    SceneObject* car = nullptr;
    RigidBody* body = nullptr;
    WheelCollider* wheels[4] = {};
};

TEST_F(Vehicle, SettlesAtItsTargetPositionAndDoesNotCreep) {
    steps(150);  // 3 s to settle
    const Vec3 settled = car->transform().position();
    for (const auto* wheel : wheels) {
        EXPECT_TRUE(wheel->isGrounded());
        // Rest compression targetPosition × travel = 0.5 × 0.25 m.
        EXPECT_NEAR(wheel->suspensionCompression(), 0.125f, 0.01f);
    }
    steps(500);  // 10 s parked
    EXPECT_LT(distance(car->transform().position(), settled), 0.01f);
    for (const auto* wheel : wheels) {
        ASSERT_TRUE(wheel->groundHit().has_value());
        EXPECT_LT(std::fabs(wheel->groundHit()->forwardSlip), 0.05f);
        EXPECT_LT(std::fabs(wheel->groundHit()->sidewaysSlip), 0.05f);
        EXPECT_NEAR(wheel->groundHit()->force, 1200 * 9.81f / 4, 1200 * 9.81f / 4 * 0.1f);
    }
}

TEST_F(Vehicle, ANewTargetPositionIsSettledAtWhileTheCarStands) {
    steps(150);
    for (auto* wheel : wheels) wheel->targetPosition = 0.8f;
    steps(150);
    // 0.8 × 0.25 m of travel: the spring's rest follows the setting, not the one of the first step.
    for (const auto* wheel : wheels) EXPECT_NEAR(wheel->suspensionCompression(), 0.2f, 0.01f);
}

TEST_F(Vehicle, ATeleportedCarStandsOnTheGroundWhereItWasPut) {
    steps(150);
    // A 1 m high block off to the side; the car is put on it, turned to face +x.
    SceneObject& block = scene().createObject("Block");
    block.transform().setPosition({30, 0.5f, 0});
    block.addComponent<BoxCollider>().size = {8, 1, 8};
    car->transform().setPositionAndRotation({30, 1.05f, 0}, Quat::euler(0, 90, 0));
    steps(1);
    for (const auto* wheel : wheels) {
        const auto hit = wheel->groundHit();
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->point.y, 1.0f, 1e-3f);  // the block's top, not the road left behind
        EXPECT_NEAR(hit->point.x, 30.0f, 2.0f);
        EXPECT_GT(dot(hit->forwardDir, Vec3::right()), 0.99f);
    }
    steps(150);
    for (const auto* wheel : wheels) EXPECT_NEAR(wheel->suspensionCompression(), 0.125f, 0.01f);
    EXPECT_NEAR(car->transform().position().x, 30.0f, 0.05f);
}

TEST_F(Vehicle, ConstantTorqueReachesASteadyTopSpeed) {
    // With linear drag d the body's loss is m·d·v, and the wheels' own damping c·ω: the speed
    // settles where 4·(T − c·v/r)/r = m·d·v.
    constexpr float kTorque = 300, kDrag = 0.1f, kRadius = 0.34f, kMass = 1200, kWheelDamping = 0.25f;
    constexpr float kExpected = 4 * kTorque / (kRadius * kMass * kDrag + 4 * kWheelDamping / kRadius);
    body->drag = kDrag;
    steps(100);
    drive(kTorque);
    float previous = 0;
    for (int second = 0; second < 60; ++second) {
        previous = forwardSpeed();
        steps(50);
    }
    EXPECT_GT(forwardSpeed(), 10.0f);
    EXPECT_NEAR(forwardSpeed(), previous, 0.01f * kExpected);  // steady over the last second
    EXPECT_NEAR(forwardSpeed(), kExpected, 0.05f * kExpected);
    // Straight ahead: less than half a metre of drift per hundred metres run.
    EXPECT_LT(std::fabs(car->transform().position().x), 0.005f * car->transform().position().z);
    EXPECT_LT(std::fabs(car->transform().forward().x), 0.01f);
}

TEST_F(Vehicle, TwoDrivenWheelsPullAwayWhileTheOthersRoll) {
    steps(100);
    wheels[2]->motorTorque = wheels[3]->motorTorque = 250;  // gentle, rear wheels only
    steps(100);
    EXPECT_GT(forwardSpeed(), 2.0f);  // 500 N·m over 0.34 m on 1200 kg: about 1.2 m/s² for 2 s
    EXPECT_GT(wheels[0]->rpm(), 50.0f);  // the undriven front wheels roll along, not held
}

TEST_F(Vehicle, BrakesToAStopWithoutRollingBackwards) {
    steps(100);
    drive(400);
    steps(400);
    ASSERT_GT(forwardSpeed(), 10.0f);
    drive(0, 3000);
    float slowest = forwardSpeed();
    for (int i = 0; i < 400; ++i) {
        steps(1);
        slowest = std::min(slowest, forwardSpeed());
        for (const auto* wheel : wheels) ASSERT_GE(wheel->rpm(), -1e-3f) << "a braked wheel spun backwards";
    }
    EXPECT_GT(slowest, -0.05f);
    EXPECT_LT(std::fabs(forwardSpeed()), 0.05f);
    const Vec3 stopped = car->transform().position();
    steps(200);
    EXPECT_LT(distance(car->transform().position(), stopped), 0.02f);
}

TEST_F(Vehicle, LessRearSideGripMakesTheRearSlideOutInATurn) {
    steps(100);
    drive(500);
    steps(250);
    drive(150, 0, 12);
    steps(50);
    const float gripped = yawRate();
    const float rearSlip = std::fabs(wheels[2]->groundHit()->sidewaysSlip);
    ASSERT_GT(gripped, 0.05f);  // turning right
    FrictionCurve loose = wheels[2]->sidewaysFriction();
    loose.stiffness = 0.35f;
    wheels[2]->setSidewaysFriction(loose);
    wheels[3]->setSidewaysFriction(loose);
    steps(25);
    EXPECT_GT(yawRate(), gripped * 1.3f);
    EXPECT_GT(std::fabs(wheels[2]->groundHit()->sidewaysSlip), 1.5f * rearSlip);
}

TEST(VehicleOnRoad, DrivesOverTheKerbOfASplineRoadAndStaysOnItsWheels) {
    PhysicsFixture world(REDLINE_CONTENT_DIR);
    // A circle of 150 m radius; the car starts on the centre line and runs wide over the outer kerb.
    std::vector<Vec3> ring;
    for (int i = 0; i < 16; ++i) {
        const float a = 2 * 3.14159265f * static_cast<float>(i) / 16;
        ring.push_back({150 * std::cos(a), 0, 150 * std::sin(a)});
    }
    const ClosedSpline track(ring);
    const Mesh road = buildRoadMesh(track, RoadSettings{});
    auto triangles = std::make_shared<TriangleMesh>();
    triangles->positions = road.positions;
    triangles->indices = road.indices;
    world.scene().createObject("Road").addComponent<MeshCollider>().setMesh(triangles);

    const Vec3 start = track.point(0);
    SceneObject& car = world.scene().instantiate(
        *world.world.engine().content().loadTemplate("templates/cars/test_car.json"), start + Vec3{0, 0.05f, 0},
        Quat::lookRotation(track.tangent(0)));
    WheelCollider* wheels[4];
    for (std::size_t i = 0; i < 4; ++i) wheels[i] = car.findChild("wheelColliders")->child(i)->getComponent<WheelCollider>();
    car.getComponent<RigidBody>()->drag = 0.1f;
    world.steps(100);
    for (auto* wheel : wheels) wheel->motorTorque = 200;
    float highest = 0;
    float wide = 0;  // m off the centre line
    // Straight on while the road curves away under it, until the whole car is on the verge
    // (7 m of half road, then 1.2 m of kerb): its inner wheels have crossed the kerb too.
    for (int i = 0; i < 1000 && wide < 10; ++i) {
        world.steps(1);
        const Vec3 at = car.transform().position();
        highest = std::max(highest, at.y);
        wide = distance(Vec3{at.x, 0, at.z}, Vec3{}) - 150;
    }
    EXPECT_GE(wide, 10.0f);
    EXPECT_LT(highest, 0.25f);         // rolled over an 8 cm kerb, no jump
    EXPECT_GT(car.transform().up().y, 0.95f);
    for (auto* wheel : wheels) EXPECT_TRUE(wheel->isGrounded());
}

TEST_F(Vehicle, TenMinutesOfDrivingStayFinite) {
    const auto finite = [](Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    for (int step = 0; step < 30000; ++step) {
        const int phase = (step / 500) % 4;  // ten seconds each: drive, turn, brake, reverse
        const float steer = phase == 1 ? 20.0f * std::sin(static_cast<float>(step) * 0.01f) : 0.0f;
        drive(phase == 3 ? -200.0f : phase == 2 ? 0.0f : 350.0f, phase == 2 ? 1500.0f : 0.0f, steer);
        steps(1);
        ASSERT_TRUE(finite(car->transform().position()) && finite(body->velocity()) && finite(body->angularVelocity()))
            << "at step " << step;
        for (const auto* wheel : wheels) ASSERT_TRUE(std::isfinite(wheel->rpm())) << "at step " << step;
    }
    EXPECT_GT(car->transform().up().y, 0.9f);  // still on its wheels
}

}  // namespace
}  // namespace redline::testing
