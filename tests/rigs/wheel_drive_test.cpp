// The simple wheel drive: front wheels steer, rear wheels brake on X, the drive type picks which
// wheels get the torque, and a copy of the wheel model is posed on every wheel, turned on the left.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/template.h"
#include "rigs/wheel_drive.h"
#include "tests/rigs/rigs_fixture.h"

namespace redline::testing {
namespace {

using Drive = WheelDrive::DriveType;

// What a wheel holds before the drive writes to it, so a value left alone shows.
constexpr float kSteerBefore = 7, kBrakeBefore = 8, kMotorBefore = 9;

// Each test builds cars with car(), sets fields on the drive, then calls drive(), which sets the
// input and runs one frame, and reads the results off the wheel colliders. A wheel has to exist
// and be active before the first drive() to be driven, so set up a car fully before that call. The
// values car() puts in each collider tell a wheel the drive wrote to from one it passed over.
class SimpleDrive : public RigsFixture {
protected:
    struct Car {
        WheelDrive* drive = nullptr;
        SceneObject* body = nullptr;
        // In the order of the list given to car(), so tests pick a wheel by its index there.
        std::vector<WheelCollider*> wheels;
    };

    // A car at `x` whose wheels sit at local z `wheelZ`, turned a little so poses are not trivial.
    Car car(const std::vector<std::pair<std::string, float>>& wheelZ, float x = 0) {
        Car made;
        made.body = &placed("Car", {x, 1, 0});
        made.body->transform().setRotation(Quat::euler(0, 25, 0));
        made.drive = &add<WheelDrive>(*made.body, "WheelDrive");
        float side = -1;
        for (const auto& [name, z] : wheelZ) {
            SceneObject& wheel = scene().createObject(name, made.body);
            // The sign flips before use, so wheels alternate from x = 1: four wheels sit at 1, -1,
            // 1, -1. The side comes from the place in the list, not from the name.
            wheel.transform().setLocalPosition({side = -side, 0, z});
            auto& collider = wheel.addComponent<WheelCollider>();
            collider.steerAngle = kSteerBefore;
            collider.brakeTorque = kBrakeBefore;
            collider.motorTorque = kMotorBefore;
            made.wheels.push_back(&collider);
        }
        return made;
    }
    void drive(float horizontal, float vertical, bool brake) {
        // Both axes and the key list are replaced whole, so an X held in one call does not carry
        // over into the next.
        keyboard->directAxes = {{"Horizontal", horizontal}, {"Vertical", vertical}};
        keyboard->keys.clear();
        if (brake) keyboard->keys.push_back(Key::X);
        world.frame();
    }
    static std::shared_ptr<const Template> wheelModel() {
        auto root = std::make_unique<SceneObject>("Rim");
        // Away from the origin and from the wheels, so a copy that is never posed fails the
        // position check.
        root->transform().setPosition({5, 5, 5});
        return std::make_shared<const Template>("wheel model", std::move(root));
    }
};

TEST_F(SimpleDrive, FrontSteersRearBrakesAndTheDriveTypePicksTheDrivenWheels) {
    struct Row {
        Drive type;
        bool frontDriven, middleDriven, rearDriven;
    };
    const Row rows[] = {
        {Drive::RearWheelDrive, false, false, true},  // the default: the front keeps its torque
        {Drive::FrontWheelDrive, true, true, false},  // a wheel at z = 0 counts as front
        {Drive::AllWheelDrive, true, true, true},
    };
    float x = 0;
    std::vector<Car> cars;
    for (const Row& row : rows) {
        // The cars stand at x = 10, 20 and 30, and the one frame below drives all three with the
        // same input.
        cars.push_back(car({{"front", 1}, {"middle", 0}, {"rear", -1}}, x += 10));
        cars.back().drive->driveType = row.type;
    }
    drive(0.5f, 0.8f, true);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const Row& row = rows[i];
        const WheelCollider& front = *cars[i].wheels[0];
        const WheelCollider& middle = *cars[i].wheels[1];
        const WheelCollider& rear = *cars[i].wheels[2];
        // 300 * 0.8 = 240, well apart from the 9 a wheel starts with, so driven and untouched
        // wheels cannot be confused.
        const float driven = 300 * 0.8f;
        EXPECT_FLOAT_EQ(front.steerAngle, 30 * 0.5f) << i;
        // At z = 0 the middle wheel neither steers nor brakes: steering needs z above 0 and the
        // brake z below 0. Only the drive type can reach it.
        EXPECT_FLOAT_EQ(middle.steerAngle, kSteerBefore) << i;
        EXPECT_FLOAT_EQ(rear.steerAngle, kSteerBefore) << i;
        EXPECT_FLOAT_EQ(front.brakeTorque, kBrakeBefore) << i;
        EXPECT_FLOAT_EQ(middle.brakeTorque, kBrakeBefore) << i;
        EXPECT_FLOAT_EQ(rear.brakeTorque, 30000) << i;
        EXPECT_FLOAT_EQ(front.motorTorque, row.frontDriven ? driven : kMotorBefore) << i;
        EXPECT_FLOAT_EQ(middle.motorTorque, row.middleDriven ? driven : kMotorBefore) << i;
        EXPECT_FLOAT_EQ(rear.motorTorque, row.rearDriven ? driven : kMotorBefore) << i;
    }
}

TEST_F(SimpleDrive, TheRearBrakeHoldsWhileXIsHeldAndLetsGoTheFrameAfterAndReverseIsNegativeTorque) {
    const Car made = car({{"front", 1}, {"rear", -1}});
    drive(0, -1, true);
    EXPECT_FLOAT_EQ(made.wheels[1]->brakeTorque, 30000);
    EXPECT_FLOAT_EQ(made.wheels[1]->motorTorque, -300);
    drive(0, -1, false);
    // The released brake is written as 0 and not merely left alone, or the 30000 of the frame
    // before would remain. The front wheel keeps its 8 through both frames because its brake is
    // never written.
    EXPECT_FLOAT_EQ(made.wheels[1]->brakeTorque, 0);
    EXPECT_FLOAT_EQ(made.wheels[0]->brakeTorque, kBrakeBefore);
}

TEST_F(SimpleDrive, EveryWheelGetsOneModelAtItsPoseTurnedAboutOnTheLeftAndAWheelWithoutOneIsSkipped) {
    const Car made = car({{"a0l", 1}, {"a1l", 1}, {"a2l", -1}, {"a0r", -1}});
    made.drive->wheelShape = wheelModel();
    // Steering 0.6 sets the two wheels at z = 1 to 18 degrees, while the rear pair keeps the 7
    // from car().
    drive(0.6f, 0, false);
    for (const WheelCollider* wheel : made.wheels) {
        const SceneObject& mount = wheel->object();
        // Stops the test before child(0) is read from a wheel that got no model.
        ASSERT_EQ(mount.childCount(), 1u) << mount.name();
        Vec3 position;
        Quat rotation;
        wheel->worldPose(position, rotation);
        // The side goes by name here: a1l sits at x = -1 just like a0r, yet its model is expected
        // turned.
        const bool left = mount.name() != "a0r";
        const Quat drawn = left ? rotation * Quat::euler(0, 180, 0) : rotation;
        expectNear(mount.child(0)->transform().position(), position, mount.name().c_str());
        EXPECT_LT(Quat::angle(mount.child(0)->transform().rotation(), drawn), 0.05f) << mount.name();
    }
    // Its model gone, a wheel is still driven and the others are still posed.
    scene().destroy(*made.wheels[3]->object().child(0));
    // The axes of the last drive() still stand, so the drive meets the missing model once before
    // the steering swings over to -18 degrees.
    world.frame();
    drive(-0.6f, 1, false);
    // The lost model is not made again, and the wheel, at z = -1, still gets its full 300 * 1
    // under the default rear drive.
    EXPECT_EQ(made.wheels[3]->object().childCount(), 0u);
    EXPECT_FLOAT_EQ(made.wheels[3]->motorTorque, 300);
    Vec3 position;
    Quat rotation;
    made.wheels[0]->worldPose(position, rotation);
    EXPECT_LT(Quat::angle(made.wheels[0]->object().child(0)->transform().rotation(), rotation * Quat::euler(0, 180, 0)), 0.05f);
}

TEST_F(SimpleDrive, WithoutAWheelModelNothingIsMadeAndAuthoredWheelsAreLeftWhereTheyAre) {
    const Car made = car({{"a0l", 1}, {"a0r", -1}});
    // The child sits half a unit above the wheel's centre, so posing it as if it were a wheel
    // model would move it and show. wheelShape stays unset.
    for (WheelCollider* wheel : made.wheels) scene().createObject("Authored", &wheel->object()).transform().setLocalPosition({0, 0.5f, 0});
    drive(1, 1, false);
    // A second frame covers the running state as well as the start.
    drive(1, 1, false);
    for (const WheelCollider* wheel : made.wheels) {
        ASSERT_EQ(wheel->object().childCount(), 1u);
        expectNear(wheel->object().child(0)->transform().localPosition(), {0, 0.5f, 0}, wheel->object().name().c_str());
    }
}

TEST_F(SimpleDrive, WithNoWheelsAtTheStartTheFrameDoesNothingAndLaterWheelsAreNotDriven) {
    const Car made = car({});
    made.drive->wheelShape = wheelModel();
    drive(1, 1, true);
    SceneObject& late = scene().createObject("late", made.body);
    // Behind the centre, where a driven wheel would get 300 of torque and 30000 of brake from the
    // input below, and a model too.
    late.transform().setLocalPosition({0, 0, -1});
    auto& wheel = late.addComponent<WheelCollider>();
    drive(1, 1, true);
    // This collider was not made by car(), so 0 is its own starting value and not one of the
    // marker values.
    EXPECT_EQ(wheel.motorTorque, 0);
    EXPECT_EQ(wheel.brakeTorque, 0);
    EXPECT_EQ(late.childCount(), 0u);
}

TEST_F(SimpleDrive, OnlyActiveWheelsAreFoundAndTheSubSteppingReachesEveryWheelOfTheBody) {
    world.engine().addSystem(std::make_unique<PhysicsWorld>());
    const Car made = car({{"front", 1}, {"spare", 0}, {"rear", -1}});
    made.body->addComponent<RigidBody>();
    // Switched off before the first frame, so the search for wheels passes it over and its torque
    // stays at 9.
    made.wheels[1]->object().setActive(false);
    made.drive->stepsBelow = 3;
    made.drive->stepsAbove = 2;
    drive(0, 1, false);
    drive(0, 1, false);
    EXPECT_FLOAT_EQ(made.wheels[1]->motorTorque, kMotorBefore);  // switched off before the start
    // Both wheels are checked although only the rear one is driven: the sub-steps do not depend on
    // the drive type.
    for (const WheelCollider* wheel : {made.wheels[0], made.wheels[2]}) EXPECT_EQ(wheel->substepsWanted(), 3);
    made.drive->criticalSpeed = 0;  // the body is falling, so it is above any speed of 0
    drive(0, 1, false);
    drive(0, 1, false);
    // Going from 3 to 2 shows that a criticalSpeed changed after the start still takes effect.
    for (const WheelCollider* wheel : {made.wheels[0], made.wheels[2]}) EXPECT_EQ(wheel->substepsWanted(), 2);
}

}  // namespace
}  // namespace redline::testing
