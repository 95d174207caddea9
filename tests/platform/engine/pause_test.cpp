/*
 * Runs a behaviour that counts physics steps and loop rounds through two seconds of play, three
 * seconds of pause and one second after resuming. The counts and the game time must hold still
 * during the pause, while frames keep coming and the unpaused clock runs on.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

struct Counter : Behaviour {
    int steps = 0;
    int loopRounds = 0;
    float frameDelta = -1;
    void onCreate() override { startLoop(everySecond()); }
    void onPhysicsStep() override { ++steps; }
    void onFrame() override { frameDelta = time().deltaTime(); }
    Loop everySecond() {
        while (true) {
            co_await waitSeconds(1);
            ++loopRounds;
        }
    }
};

TEST(Pause, StopsPhysicsLoopsAndGameTimeThenResumes) {
    TestWorld world;
    world.components().add<Counter>("counter");
    auto& counter = world.scene().createObject("C").addComponent<Counter>();
    world.frames(120);  // 2 s
    const int steps = counter.steps;
    const int rounds = counter.loopRounds;
    const double gameTime = world.engine().time().frameTime();
    EXPECT_EQ(rounds, 2);

    world.engine().setPaused(true);
    world.frames(180);  // 3 s of frames with the game paused
    EXPECT_EQ(counter.steps, steps);
    EXPECT_EQ(counter.loopRounds, rounds);
    // The last frame of play left a positive delta, so 0 here shows that onFrame still ran while
    // paused.
    EXPECT_EQ(counter.frameDelta, 0.0f);
    EXPECT_DOUBLE_EQ(world.engine().time().frameTime(), gameTime);
    // This clock counts both the 2 s of play and the 3 s of pause.
    EXPECT_NEAR(world.engine().time().unpausedTime(), 5.0, 1e-6);

    world.engine().setPaused(false);
    world.frames(60);
    EXPECT_EQ(counter.steps, steps + 50);  // 1 s at 0.02 s a step
    EXPECT_EQ(counter.loopRounds, rounds + 1);
    EXPECT_GT(counter.frameDelta, 0.0f);
}

}  // namespace
}  // namespace redline::testing
