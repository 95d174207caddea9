/*
 * Checks that the start of a dial's red zone follows the maxRPM of the car tagged "Player". The
 * fixture puts a dial and the component that drives it on one HUD object, and each test step adds,
 * alters or destroys a car, then runs frames before reading the dial.
 */
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"
#include "race/controller.h"
#include "race/rev_counter_red_zone.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

class RevCounterRedZone : public ::testing::Test {
protected:
    RevCounterRedZone() {
        SceneObject& hud = scene().createObject("HUD");
        dial = &hud.addComponent<Dial>();
        // Matches no rev limit used in the test, so an untouched dial can be told from an updated
        // one.
        dial->redFrom = 9000;
        hud.addComponent<revCounterRedZone>().dial = dial;
    }
    controller& car(const char* tag, float maxRPM) {
        SceneObject& object = scene().createObject(tag);
        object.setTag(tag);
        auto& drive = object.addComponent<controller>();
        drive.maxRPM = maxRPM;
        return drive;
    }
    Scene& scene() { return world.scene(); }
    void step() { world.frames(2, 0.02f); }

    TestWorld world;
    Dial* dial = nullptr;
};

TEST_F(RevCounterRedZone, StartsAtThePlayersRevLimitOnceThePlayerIsPlaced) {
    // With this car alone, a lookup that ignored the tag would put 5000 on the dial.
    car("AI", 5000);
    step();
    EXPECT_FLOAT_EQ(dial->redFrom, 9000) << "no player car yet: the face is left as the scene has it";
    controller& player = car("Player", 6500);
    step();
    EXPECT_FLOAT_EQ(dial->redFrom, 6500);
    // A car whose limit changes, and a car that replaces it, move the zone.
    player.maxRPM = 7200;
    step();
    EXPECT_FLOAT_EQ(dial->redFrom, 7200);
    // Frames run before the replacement is created, so the destroyed car is gone and two objects
    // never share the tag.
    scene().destroy(player.object());
    step();
    car("Player", 8000);
    step();
    EXPECT_FLOAT_EQ(dial->redFrom, 8000);
}

}  // namespace
}  // namespace redline::testing
