// The follow camera behind objects that the test places and turns.
#include <gtest/gtest.h>

#include <cmath>

#include "feedback/follow_camera.h"
#include "platform/math/quat.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

// Places target objects in an empty world and checks where the follow camera ends up after a
// number of frames. The fixture gives the camera an offset of 8 m behind and 3 m above its target,
// and an aim point ahead of it; the tests then choose the target, the list of targets and the lag.
// Camera movement happens while a frame runs, so a position is read after world.frame() or
// world.frames(). Three targets stand 50 m apart along x, which lets a position tell which one is
// being followed.
class FollowCamera : public ::testing::Test {
protected:
    FollowCamera() {
        for (const char* name : {"first", "second", "third"}) cars.push_back(&world.scene().createObject(name));
        cars[1]->transform().setPosition({50, 0, 0});
        cars[2]->transform().setPosition({-50, 0, 0});
        camera = &world.scene().createObject("Camera").addComponent<followCamera>();
        camera->offset = {0, 3, -8};
        camera->aim = {0, 1, 2};
    }

    Vec3 position() const { return camera->transform().position(); }

    TestWorld world;
    std::vector<SceneObject*> cars;
    followCamera* camera = nullptr;
};

TEST_F(FollowCamera, SitsAtTheOffsetBehindTheHeadingAndLooksAtTheAimWhateverThePitchOrRoll) {
    struct Case {
        Vec3 euler;     // degrees, the target's rotation
        Vec3 expected;  // m, the camera's place with no lag
    };
    // The offset turns with the heading alone: a yaw of 90 degrees carries {0, 3, -8} to {-8, 3,
    // 0}. The last row adds pitch and roll to the same yaw and expects the same place.
    const Case cases[] = {
        {{0, 0, 0}, {0, 3, -8}},
        {{0, 90, 0}, {-8, 3, 0}},     // facing +x, the camera sits on the −x side
        {{0, 180, 0}, {0, 3, 8}},
        {{-20, 90, 15}, {-8, 3, 0}},  // nose up and rolled over a bump: the same place
    };
    // With no lag the camera is on its spot after a single frame, so one frame per case is enough.
    camera->lag = 0;
    camera->target = cars[0];
    for (const Case& c : cases) {
        cars[0]->transform().setRotation(Quat::euler(c.euler));
        world.frame();
        EXPECT_NEAR(distance(position(), c.expected), 0, 1e-4f) << c.euler.y;
        // The car stands at the origin, so the turned aim is already a point in the world. At 90
        // degrees {0, 1, 2} becomes {2, 1, 0}, and from {-8, 3, 0} the camera looks along {10, -2,
        // 0}.
        const Vec3 aimPoint = Quat::euler(0, c.euler.y, 0) * camera->aim;
        EXPECT_NEAR(distance(camera->transform().forward(), (aimPoint - position()).normalized()), 0, 1e-4f) << c.euler.y;
    }
}

TEST_F(FollowCamera, StartsOnTheSpotThenClosesTheGapAtTheSameRateWhateverTheFrameRate) {
    camera->target = cars[0];
    camera->lag = 0.5f;
    world.frame();
    EXPECT_NEAR(distance(position(), {0, 3, -8}), 0, 1e-4f) << "no swoop from the camera's placement";

    // Puts the camera back on its spot for a car at the origin and the car 10 m further on, so
    // both runs start with the same 10 m gap to {0, 3, 2}.
    const auto after = [&](float frameTime, int frames) {
        cars[0]->transform().setPosition({0, 0, 0});
        camera->transform().setPosition({0, 3, -8});
        cars[0]->transform().setPosition({0, 0, 10});
        world.frames(frames, frameTime);
        return position();
    };
    // The gap shrinks by exp(-frame time / lag) in a frame. 60 frames of 1/60 s and 20 frames of
    // 1/20 s both multiply to exp(-2), which leaves about 1.35 m; a fixed share per frame would
    // leave different gaps.
    const float expectedGap = 10 * std::exp(-1.0f / 0.5f);  // one second at a 0.5 s lag
    EXPECT_NEAR(distance(after(1.0f / 60, 60), {0, 3, 2}), expectedGap, 1e-3f);
    EXPECT_NEAR(distance(after(1.0f / 20, 20), {0, 3, 2}), expectedGap, 1e-3f);
}

TEST_F(FollowCamera, NextTargetCyclesThroughTheListSkippingWhatIsGoneAndAnEmptyListKeepsTheTarget) {
    camera->lag = 0;
    camera->targets = {cars[0], cars[1], cars[2]};
    world.frame();
    EXPECT_EQ(camera->target.get(), cars[0]) << "an unset target starts on the first of the list";
    camera->nextTarget();
    world.frame();
    EXPECT_EQ(camera->target.get(), cars[1]);
    EXPECT_NEAR(distance(position(), {50, 3, -8}), 0, 1e-4f);

    world.scene().destroy(*cars[2]);
    // A frame passes with the destroyed car still in the list, so nextTarget() has to step over a
    // dead entry and not merely a shorter list.
    world.frame();
    camera->nextTarget();
    EXPECT_EQ(camera->target.get(), cars[0]) << "the destroyed third is skipped and the list wraps";

    camera->targets.clear();
    camera->nextTarget();
    EXPECT_EQ(camera->target.get(), cars[0]);
}

TEST_F(FollowCamera, WithoutATargetItStaysWhereItIs) {
    camera->transform().setPosition({1, 2, 3});
    world.frames(3);
    EXPECT_NEAR(distance(position(), {1, 2, 3}), 0, 1e-6f);
    camera->target = cars[1];
    world.frame();
    world.scene().destroy(*cars[1]);
    world.frames(2);
    // The place is read two frames after the target was destroyed, so the comparison covers just
    // the frames in which the camera has nothing to follow.
    const Vec3 left = position();
    world.frames(3);
    EXPECT_NEAR(distance(position(), left), 0, 1e-6f) << "a destroyed target leaves the camera inert";
}

}  // namespace
}  // namespace redline::testing
