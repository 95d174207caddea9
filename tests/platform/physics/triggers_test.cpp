/*
 * Takes trigger volumes through real physics steps and counts what both sides hear. A TriggerLog
 * on an object records its enter and stay callbacks, and the tests move a car through, out of and
 * onto other colliders to pin down when a new enter counts and which object receives it.
 */
#include <gtest/gtest.h>

#include "tests/platform/physics/physics_fixture.h"

namespace redline::testing {
namespace {

// Counts what its object hears from trigger volumes.
struct TriggerLog : Behaviour {
    int enters = 0;
    int stays = 0;
    std::vector<std::string> tags;
    void onTriggerEnter(Collider& other) override {
        ++enters;
        tags.push_back(other.object().tag());
    }
    void onTriggerStay(Collider&) override { ++stays; }
};

class Triggers : public ::testing::Test, public PhysicsFixture {
protected:
    // The fixture base is built first, so the world exists here, and the type is registered before
    // a test adds the component.
    Triggers() { world.components().add<TriggerLog>("triggerLog"); }

    SceneObject& finish(Vec3 position) {
        SceneObject& line = scene().createObject("Finish line");
        line.setTag("Finish");
        line.transform().setPosition(position);
        auto& volume = line.addComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.size = {4, 4, 1};
        line.addComponent<TriggerLog>();
        return line;
    }
};

TEST_F(Triggers, EnterOnceThenStayEveryStepWithTheOtherSidesTag) {
    physics->setGravity({});
    SceneObject& line = finish({0, 0, 5});
    RigidBody& car = box({0, 0, 0}, 100, "Car");
    car.object().setTag("Player");
    auto& carLog = car.object().addComponent<TriggerLog>();
    steps(1);
    car.setVelocity({0, 0, 5});  // 1 m of box through 1 m of volume at 5 m/s: about 0.4 s inside

    steps(150);
    EXPECT_EQ(carLog.enters, 1);
    EXPECT_EQ(carLog.tags, (std::vector<std::string>{"Finish"}));
    // They overlap while the car's centre goes from z = 4 to z = 6: 2 m at 5 m/s is 0.4 s, or 20
    // steps of 0.02 s. The limits allow four steps either way.
    EXPECT_GT(carLog.stays, 15);
    EXPECT_LT(carLog.stays, 25);
    auto& lineLog = *line.getComponent<TriggerLog>();
    EXPECT_EQ(lineLog.enters, 1);
    EXPECT_EQ(lineLog.tags, (std::vector<std::string>{"Player"}));
    EXPECT_EQ(lineLog.stays, carLog.stays);
}

TEST_F(Triggers, AFrozenBodyInsideAVolumeStillReportsAndLeavingEndsIt) {
    SceneObject& line = finish({0, 0, 0});
    RigidBody& car = box({0, 0, 0}, 100, "Car");
    car.setKinematic(true);  // held by a countdown, right on the line
    auto& carLog = car.object().addComponent<TriggerLog>();
    steps(10);
    EXPECT_EQ(carLog.enters, 1);
    EXPECT_GE(carLog.stays, 9);  // every step from the one that found the overlap
    EXPECT_LE(carLog.stays, 10);

    car.object().transform().setPosition({0, 0, 20});
    // Without a step out here the overlap would not be seen to end, and the return would not be a
    // new entry.
    steps(2);
    car.object().transform().setPosition({0, 0, 0});
    steps(1);
    EXPECT_EQ(carLog.enters, 2);  // out and back in is a new entry
    EXPECT_EQ(line.getComponent<TriggerLog>()->enters, 2);
}

TEST_F(Triggers, ATriggerRidingOnABodyMeetsStaticScenery) {
    SceneObject& kerb = scene().createObject("Kerb");
    kerb.setTag("Kerb");
    kerb.addComponent<BoxCollider>().size = {10, 1, 10};
    RigidBody& car = box({0, 5, 0}, 100, "Car");
    car.setKinematic(true);
    SceneObject& sensor = scene().createObject("sensor", &car.object());
    auto& volume = sensor.addComponent<SphereCollider>();
    volume.isTrigger = true;
    volume.radius = 0.5f;
    // The log sits on the car while the volume is on its child: events from a child's collider
    // reach the body's object.
    auto& carLog = car.object().addComponent<TriggerLog>();
    steps(3);
    // The sensor already overlaps the car's own box, and that must not count.
    EXPECT_EQ(carLog.enters, 0);
    // The sphere's lowest point is now 0.8 - 0.5 = 0.3, under the kerb's top at 0.5.
    car.object().transform().setPosition({0, 0.8f, 0});
    steps(3);
    EXPECT_EQ(carLog.enters, 1);
    EXPECT_EQ(carLog.tags, (std::vector<std::string>{"Kerb"}));
}

}  // namespace
}  // namespace redline::testing
