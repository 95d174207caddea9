// The chase camera behind a player car whose speed and nitro the test sets.
#include <gtest/gtest.h>

#include "feedback/camera_controller.h"
#include "feedback/register.h"
#include "platform/render/camera.h"
#include "race/controller.h"
#include "race/register.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

// Tests a chase camera's movement, aim and nitro view. The fixture builds a car with two child
// points, one for the camera to close in on and one for it to face, plus a separate camera object.
// Each test writes speed or the nitro flag straight into the car's controller, steps the world by
// 0.02 s and reads the camera back.
constexpr Vec3 kConstraint{0, 3, -10};
constexpr Vec3 kLookAt{0, 1, 2};
constexpr float kStep = 0.02f;

class ChaseCamera : public ::testing::Test {
protected:
    ChaseCamera() {
        registerRaceComponents(world.components());
        registerFeedbackComponents(world.components());
        SceneObject& car = world.scene().createObject("Car");
        // Nothing here hands the camera controller the car or its points, so keep this tag and the
        // child names as they are.
        car.setTag("Player");
        drive = &car.addComponent<controller>();
        world.scene().createObject("camera constraint", &car).transform().setPosition(kConstraint);
        world.scene().createObject("camera lookAt", &car).transform().setPosition(kLookAt);
        SceneObject& rig = world.scene().createObject("Camera");
        view = &rig.addComponent<Camera>();
        chase = &rig.addComponent<cameraController>();
    }

    Vec3 cameraPosition() const { return chase->transform().position(); }
    void step() { world.frame(kStep); }

    TestWorld world;
    controller* drive = nullptr;
    Camera* view = nullptr;
    cameraController* chase = nullptr;
};

TEST_F(ChaseCamera, ClosesAShareOfTheGapThatGrowsWithSpeedAndAlwaysFacesTheAimingPoint) {
    struct Case {
        float kph;
        float smoothTime;
        float share;  // of the gap to the constraint point closed in one 0.02 s step
    };
    // The share is km/h times the step over the smooth time, capped at 1: 100 * 0.02 / 8 = 0.25,
    // while 1e6 would overshoot 2500 times over.
    const Case cases[] = {
        {0, 8, 0}, {100, 8, 0.25f}, {100, 16, 0.125f}, {200, 16, 0.25f}, {400, 8, 1}, {1e6f, 8, 1},
    };
    for (const Case& c : cases) {
        // Starting from the origin makes the expected position simply the constraint point times
        // the share.
        chase->transform().setPosition({});
        chase->transform().setRotation(Quat::identity());
        drive->KPH = c.kph;
        chase->smothTime = c.smoothTime;
        step();
        const Vec3 expected = kConstraint * c.share;
        EXPECT_NEAR(distance(cameraPosition(), expected), 0, 1e-4f) << c.kph << " km/h, " << c.smoothTime;
        const Vec3 towardsAim = (kLookAt - cameraPosition()).normalized();
        EXPECT_NEAR(distance(chase->transform().forward(), towardsAim), 0, 1e-4f) << c.kph << " km/h";
    }
}

TEST_F(ChaseCamera, NitroWidensTheViewByFifteenDegreesAndEndingItNarrowsItBack) {
    const float normal = view->fieldOfView;
    drive->nitrusFlag = true;
    step();
    EXPECT_NEAR(view->fieldOfView, normal + 1.5f, 1e-4f);  // a tenth of the way per step
    // Each step leaves 0.9 of the gap, so five nitro steps widen the view by 15 * (1 - 0.9^5),
    // about 6.1 degrees, and the release starts part way.
    for (int i = 0; i < 4; ++i) step();
    const float midway = view->fieldOfView;
    drive->nitrusFlag = false;
    step();
    EXPECT_NEAR(view->fieldOfView, midway + (normal - midway) * 0.1f, 1e-4f);
    drive->nitrusFlag = true;
    world.run(5, kStep);
    EXPECT_NEAR(view->fieldOfView, normal + 15, 1e-3f);
    drive->nitrusFlag = false;
    world.run(5, kStep);
    EXPECT_NEAR(view->fieldOfView, normal, 1e-3f);
}

}  // namespace
}  // namespace redline::testing
