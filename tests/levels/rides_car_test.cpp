// Getting into the car with E from inside its volume, and out anywhere with Q.
#include <gtest/gtest.h>

#include <string>

#include "levels/rides_car.h"
#include "tests/levels/levels_fixture.h"

namespace redline::testing {
namespace {

const Vec3 kCarAt{10, 0, 0};

class CarRide : public LevelsFixture {
protected:
    // A car level: the vehicle named "car" with a trigger volume round it, an inactive object of the
    // same name before it that must not be taken, a seat (the object switched on while riding)
    // elsewhere, and a character of this tag standing in the volume.
    RidesCar& level(const char* tag, bool inCarl = false) {
        standIn(7);
        scene().createObject("car").setActive(false);
        vehicle = &scene().createObject("car");
        vehicle->transform().setPosition(kCarAt);
        seat = &scene().createObject("Driver seat");
        seat->setActive(inCarl);
        RidesCar& ride = add<RidesCar>(volume("Door zone", kCarAt, {4, 2, 4}, vehicle), "RidesCar");
        character = &walker(tag, kCarAt + Vec3{1, 0, 0});
        ride.player = character;
        ride.car = seat;
        ride.inCarl = inCarl;
        world.frames(2, 0.02f);
        return ride;
    }
    std::string parentOf(const SceneObject& object) const { return object.parent() ? object.parent()->path() : ""; }

    SceneObject* vehicle = nullptr;
    SceneObject* seat = nullptr;
    SceneObject* character = nullptr;
};

TEST_F(CarRide, EGetsThePlayerInFromTheVolumeAndQGetsThemOut) {
    struct Row {
        const char* tag;
        bool inCarl;
        Key key;
        bool inAfter;
        bool ridingAfter;  // the character is a child of "car" and switched off
    };
    const Row rows[] = {
        {"Player", false, Key::E, true, true},
        {"Player", false, Key::Q, false, false},  // on foot, Q does nothing
        {"Player", true, Key::E, true, false},    // already in: E does nothing
        {"Player", true, Key::Q, false, false},
        {"AI", false, Key::E, false, false},  // only the player gets in
        {"AI", true, Key::Q, false, false},   // getting out asks nothing of the volume
    };
    for (const Row& row : rows) {
        const std::string what = std::string(row.tag) + (row.inCarl ? " in, " : " out, ") + std::string(keyName(row.key));
        RidesCar& ride = level(row.tag, row.inCarl);
        press(row.key);
        EXPECT_EQ(ride.inCarl, row.inAfter) << what;
        EXPECT_EQ(seat->activeSelf(), row.inAfter) << what;
        EXPECT_EQ(parentOf(*character), row.ridingAfter ? vehicle->path() : "") << what;
        EXPECT_EQ(character->activeSelf(), !row.ridingAfter) << what;
        if (row.ridingAfter) {
            EXPECT_EQ(character->parent(), vehicle) << "the active \"car\", not the `car` field";
        }
    }
}

TEST_F(CarRide, ThePlayerRidesWithTheCarAndStepsOutWhereItHasGone) {
    RidesCar& ride = level("Player");
    const Vec3 offset = character->transform().position() - kCarAt;
    press(Key::E);
    ASSERT_TRUE(ride.inCarl);
    EXPECT_LT(distance(character->transform().position(), kCarAt + offset), 1e-5f) << "kept its world placement";
    vehicle->transform().setPosition({30, 0, 5});
    world.frame(0.02f);
    press(Key::Q);
    EXPECT_EQ(character->parent(), nullptr);
    EXPECT_TRUE(character->activeSelf());
    EXPECT_LT(distance(character->transform().position(), Vec3{30, 0, 5} + offset), 1e-5f);
}

TEST_F(CarRide, EPressedOnTheStepThePlayerWalksInCounts) {
    RidesCar& ride = level("Player");
    character->transform().setPosition({-20, 0, 0});
    world.frames(2, 0.02f);
    character->transform().setPosition(kCarAt);
    press(Key::E);
    EXPECT_TRUE(ride.inCarl);
}

TEST_F(CarRide, EPressedInAFrameWithoutAPhysicsStepCountsOnTheNextStep) {
    RidesCar& ride = level("Player");
    // At 60 frames a second, one frame in six runs no 0.02 s step; the one after the next such
    // frame gets the press.
    const Time& clock = world.engine().time();
    for (int frame = 0; frame < 6; ++frame) {
        const double before = clock.physicsTime();
        world.frame(1.0f / 60.0f);
        if (clock.physicsTime() == before) break;
    }
    world.frames(5, 1.0f / 60.0f);
    const double before = clock.physicsTime();
    press(Key::E, 1.0f / 60.0f);
    ASSERT_EQ(clock.physicsTime(), before) << "the press frame runs no step";
    EXPECT_FALSE(ride.inCarl);
    world.frame(1.0f / 60.0f);
    EXPECT_TRUE(ride.inCarl);
    // The kept press is spent: out again, it gets nobody back in.
    press(Key::Q, 1.0f / 60.0f);
    character->transform().setPosition(kCarAt);
    world.frames(6, 1.0f / 60.0f);
    EXPECT_FALSE(ride.inCarl);
}

TEST_F(CarRide, WithoutAPlayerOrACarEAndQDoNothing) {
    for (const bool playerSet : {false, true}) {
        RidesCar& ride = level("Player");
        if (playerSet)
            ride.car.reset();
        else
            ride.player.reset();
        press(Key::E);
        EXPECT_FALSE(ride.inCarl) << playerSet;
        EXPECT_TRUE(character->activeSelf()) << playerSet;
        EXPECT_EQ(character->parent(), nullptr) << playerSet;
        ride.inCarl = true;
        press(Key::Q);
        EXPECT_TRUE(ride.inCarl) << playerSet;
    }
}

}  // namespace
}  // namespace redline::testing
