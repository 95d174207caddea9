// The swinging door: presses toggle its target, and the leaf eases towards it in its parent's frame.
#include <gtest/gtest.h>

#include "levels/door1.h"
#include "tests/levels/levels_fixture.h"

namespace redline::testing {
namespace {

class SwingingDoor : public LevelsFixture {
protected:
    SwingingDoor() { standIn(6); }

    // A leaf hung in a frame turned 45 degrees, so only local yaw means anything.
    Door1& door(bool openInwards, float openSpeed, Quat startLocal = Quat::identity()) {
        SceneObject& frame = scene().createObject("Frame");
        frame.transform().setRotation(Quat::euler(0, 45, 0));
        SceneObject& leaf = scene().createObject("Leaf", &frame);
        leaf.transform().setLocalRotation(startLocal);
        Door1& made = add<Door1>(leaf, "Door1");
        made.openInwards = openInwards;
        made.openSpeed = openSpeed;
        return made;
    }
    static float offTarget(const Door1& door) {
        return Quat::angle(door.transform().localRotation(), Quat::euler(0, door.targetAngle, 0));
    }
};

TEST_F(SwingingDoor, EachPressTogglesAndTheLeafSwingsToItsSidesQuarterTurnAndBack) {
    struct Row {
        bool openInwards;
        int presses;
        bool open;
        float target;  // degrees of local yaw
    };
    const Row rows[] = {
        {true, 1, true, 90}, {true, 2, false, 0}, {true, 3, true, 90},
        {false, 1, true, -90}, {false, 2, false, 0},
    };
    for (const Row& row : rows) {
        Door1& leaf = door(row.openInwards, 4);
        for (int i = 0; i < row.presses; ++i) {
            leaf.Interact();
            world.run(0.5);
        }
        world.run(3);
        EXPECT_EQ(leaf.isOpen, row.open) << row.openInwards << " × " << row.presses;
        EXPECT_EQ(leaf.targetAngle, row.target) << row.openInwards << " × " << row.presses;
        EXPECT_LT(offTarget(leaf), 0.1f) << row.openInwards << " × " << row.presses;
    }
}

TEST_F(SwingingDoor, EasesByTheFrameTimeFastAtFirstAndSlowerLater) {
    Door1& leaf = door(false, 3);
    leaf.Interact();
    float before = offTarget(leaf);
    float lastStride = 1e9f;
    for (int frame = 0; frame < 60; ++frame) {
        world.frame(1.0f / 60.0f);
        const float now = offTarget(leaf);
        // Each frame covers openSpeed × dt of what is left: 5 % at 3/s and 60 frames a second.
        EXPECT_NEAR(now, before * (1 - 3.0f / 60.0f), 1e-2f) << frame;
        EXPECT_LT(before - now, lastStride) << frame;
        lastStride = before - now;
        before = now;
    }
}

TEST_F(SwingingDoor, AZeroSpeedNeverMovesAndATiltIsEasedOutOnTheWayToClosed) {
    const Quat crooked = Quat::euler(0, 20, 0);
    Door1& still = door(true, 0, crooked);
    Door1& tilted = door(true, 2, Quat::euler(10, 0, 5));
    still.Interact();
    world.run(4);
    EXPECT_LT(Quat::angle(still.transform().localRotation(), crooked), 1e-3f);
    EXPECT_LT(offTarget(tilted), 0.1f);
}

}  // namespace
}  // namespace redline::testing
