// The spinning sign turns about its own up axis at its speed, whatever its tilt.
#include <gtest/gtest.h>

#include <cmath>

#include "levels/cam.h"
#include "tests/levels/levels_fixture.h"

namespace redline::testing {
namespace {

class Spinner : public LevelsFixture {};

TEST_F(Spinner, TurnsSpeedTimesTimeAboutItsOwnUp) {
    struct Row {
        float speed;  // degrees per second; 0 keeps the default
        float seconds;
        Quat start;
    };
    const Row rows[] = {
        {0, 2, Quat::identity()},             // the default half a degree per second
        {30, 3, Quat::euler(20, 0, 15)},      // tilted: its own up, not the world's
    };
    for (const Row& row : rows) {
        standIn(9);
        SceneObject& sign = scene().createObject("Sign");
        sign.transform().setRotation(row.start);
        Cam& spin = add<Cam>(sign, "Cam");
        if (row.speed > 0) spin.speed = row.speed;
        world.run(row.seconds);
        // The turn seen from the sign's starting frame is a pure yaw.
        const Vec3 turned = (row.start.inverse() * sign.transform().rotation()).eulerAngles();
        EXPECT_NEAR(turned.y, spin.speed * row.seconds, 1e-3f) << spin.speed;
        EXPECT_NEAR(std::fmod(turned.x + 180, 360.0f) - 180, 0, 1e-3f) << spin.speed;
        EXPECT_NEAR(std::fmod(turned.z + 180, 360.0f) - 180, 0, 1e-3f) << spin.speed;
    }
}

}  // namespace
}  // namespace redline::testing
