#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "tests/platform/scene/test_components.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

struct Recorder : Behaviour {
    void onCreate() override { note("create"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onPhysicsStep() override { note("step"); }
    void onLateFrame() override { note("late"); }
    void note(const char* what) { journal().push_back(object().name() + ":" + what); }
};

// Only a frame callback: must never be called for anything else.
struct FrameOnly : Behaviour {
    int frames = 0;
    void onFrame() override { ++frames; }
};
static_assert(callbacksOf<FrameOnly>() == kCallFrame);
static_assert(callbacksOf<Recorder>() == (kCallFrame | kCallPhysicsStep | kCallLateFrame));

class Lifecycle : public ::testing::Test {
protected:
    Lifecycle() {
        journal().clear();
        registerTestComponents(world.components());
        world.components().add<Recorder>("recorder");
        world.components().add<FrameOnly>("frameOnly");
    }
    TestWorld world;
};

TEST_F(Lifecycle, CallbacksRunInTheOrderOfTheFrame) {
    Scene& scene = world.scene();
    scene.createObject("A").addComponent<Recorder>();
    scene.createObject("B").addComponent<Recorder>();
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:create", "B:create"}));

    journal().clear();
    world.frame(1.0f / 60);  // 16.7 ms: not yet a whole physics step
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:start", "B:start", "A:frame", "B:frame", "A:late", "B:late"}));

    journal().clear();
    world.frame(1.0f / 60);  // 33.3 ms accumulated: one physics step before the frame
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:step", "B:step", "A:frame", "B:frame", "A:late", "B:late"}));
}

TEST_F(Lifecycle, StartComesBeforeTheFirstPhysicsStepAndInactiveObjectsWait) {
    Scene& scene = world.scene();
    SceneObject& sleeper = scene.createObject("S");
    sleeper.setActive(false);
    sleeper.addComponent<Recorder>();
    scene.createObject("A").addComponent<Recorder>();
    world.frame(0.05f);  // two physics steps in the first frame
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:create", "A:start", "A:step", "A:step", "A:frame", "A:late"}));

    journal().clear();
    sleeper.setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"S:create"}));
    journal().clear();
    world.frame(0.01f);
    // Lists keep the order components were added in: S's recorder came first.
    EXPECT_EQ(journal(), (std::vector<std::string>{"S:start", "S:step", "A:step", "S:frame", "A:frame", "S:late", "A:late"}));
}

TEST_F(Lifecycle, FixedPhysicsStepsFollowGameTimeAndCatchUpIsCapped) {
    world.scene();
    const double before = world.engine().time().physicsTime();
    world.run(1.0);  // 60 frames of 1/60 s
    EXPECT_NEAR(world.engine().time().physicsTime() - before, 1.0, 0.02 + 1e-6);

    const double stalled = world.engine().time().physicsTime();
    world.frame(1.0f);  // a one-second stall runs 8 steps, not 50
    EXPECT_NEAR(world.engine().time().physicsTime() - stalled, 8 * 0.02, 1e-6);
}

TEST_F(Lifecycle, DisabledAndDestroyedBehavioursGetNoCallbacks) {
    Scene& scene = world.scene();
    auto& quiet = scene.createObject("Q").addComponent<FrameOnly>();
    quiet.enabled = false;
    SceneObject& doomed = scene.createObject("D");
    auto& gone = doomed.addComponent<FrameOnly>();
    Ref<FrameOnly> watch(&gone);
    world.frame();
    EXPECT_EQ(quiet.frames, 0);
    EXPECT_EQ(gone.frames, 1);

    scene.destroy(doomed);
    EXPECT_TRUE(watch);  // still there until the end of the frame
    world.frame();
    EXPECT_FALSE(watch);
    EXPECT_EQ(scene.find("D"), nullptr);
}

// A timed loop that notes the game time of each of its steps.
struct Ticker : Behaviour {
    std::vector<double> ticks;
    int frames = 0;
    Loop every(double seconds) {
        while (true) {
            ticks.push_back(time().frameTime());
            co_await waitSeconds(seconds);
        }
    }
    Loop eachFrame() {
        for (;;) {
            ++frames;
            co_await waitFrame();
        }
    }
    void onCreate() override {
        startLoop(every(0.7));
        startLoop(eachFrame());
    }
};

TEST_F(Lifecycle, TimedLoopsWaitGameTimeAndFrames) {
    world.components().add<Ticker>("ticker");
    SceneObject& object = world.scene().createObject("T");
    auto& ticker = object.addComponent<Ticker>();
    EXPECT_EQ(ticker.ticks.size(), 1u);  // runs up to its first wait at once
    EXPECT_EQ(ticker.frames, 1);

    world.run(3.0);
    // Steps at 0.7, 1.4, 2.1 and 2.8 s: each on the first frame at or after its time.
    ASSERT_EQ(ticker.ticks.size(), 5u);
    for (std::size_t k = 1; k < ticker.ticks.size(); ++k) {
        EXPECT_GE(ticker.ticks[k] - ticker.ticks[k - 1], 0.7 - 1e-6);
        EXPECT_LT(ticker.ticks[k] - ticker.ticks[k - 1], 0.7 + 1.0 / 60 + 1e-6);
    }
    EXPECT_EQ(ticker.frames, 1 + 180);

    object.setActive(false);  // deactivating stops the loops
    world.run(1.0);
    EXPECT_EQ(ticker.ticks.size(), 5u);
    EXPECT_FALSE(ticker.hasLoops());
}

TEST_F(Lifecycle, LoopsDieWithTheirOwner) {
    world.components().add<Ticker>("ticker");
    SceneObject& object = world.scene().createObject("T");
    object.addComponent<Ticker>();
    world.frames(3);
    world.scene().destroy(object);
    world.frames(3);  // nothing resumes a freed coroutine (the sanitizers would say)
    EXPECT_EQ(world.scene().find("T"), nullptr);
}

}  // namespace
}  // namespace redline::testing
