// Crossing the finish line marks the car finished; other volumes do not.
#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "race/finish_trigger.h"
#include "tests/race/race_fixture.h"

namespace redline::testing {
namespace {

// Drives a car through a trigger volume, once for each tag, and checks that only the "Finish" tag
// sets hasFinished and that the flag is still set after the car has left.
class FinishLine : public ::testing::Test, public RaceFixture {};

TEST_F(FinishLine, OnlyTheFinishVolumeMarksTheCarFinishedAndItStaysSo) {
    const std::pair<const char*, bool> cases[] = {{"Finish", true}, {"Checkpoint", false}};
    for (const auto& [tag, finishes] : cases) {
        world.engine().scenes().openEmptyScene("race");
        physics->setGravity({});
        SceneObject& line = scene().createObject("Line");
        line.setTag(tag);
        line.transform().setPosition({0, 1, 8});
        auto& volume = line.addComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.size = {10, 4, 1};
        race(carTemplate(), {0, 0.5f, 0});
        player->object().addComponent<finishTrigger>().Controller = player;
        world.frame(0.02f);
        body().setVelocity({0, 0, 8});
        world.run(2.5);  // through the line and out again
        // The volume is 1 deep around z = 8, so it ends at 8.5; a car beyond 12 has really gone
        // through and not stopped short.
        EXPECT_GT(player->transform().position().z, 12);
        EXPECT_EQ(player->hasFinished, finishes) << tag;
    }
}

}  // namespace
}  // namespace redline::testing
