/*
 * Effects are judged by pixels read back from a drawn image. Each test places a camera, lets world
 * frames pass so that particles or a trail build up, then draws and compares colours or
 * brightness. Cameras are aimed so that the effect falls on the centre pixel.
 */
#include <gtest/gtest.h>

#include "platform/render/presentation_clock.h"
#include "tests/platform/render/render_fixture.h"

namespace redline::testing {
namespace {

class EffectRendering : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        world_.engine().addSystem(std::make_unique<PresentationClock>());
    }
    Rgba8 centre(const RgbaImage& image) const { return image.at(image.width / 2, image.height / 2); }
};

TEST_F(EffectRendering, SmokeBlendsOverTheSkyButNotOverASolidInFrontOfIt) {
    addCamera({0, 1, -8}, {0, 0, 0});
    SceneObject& exhaust = scene().createObject("Exhaust");
    exhaust.transform().setPosition({0, 1, 0});
    ParticleEmitter& smoke = exhaust.addComponent<ParticleEmitter>();
    smoke.rateOverTime = 2;  // a few puffs, so the sky still shows through them
    smoke.lifetime = 2;
    smoke.startSpeed = 0;
    smoke.startSize = 2;
    smoke.startColor = {1, 0, 0, 0.5f};
    smoke.play();
    world_.frames(120);

    const Rgba8 seen = centre(draw());
    EXPECT_TRUE(redDominant(seen)) << seen;
    EXPECT_GT(seen.b, 5) << "blended with the sky behind, not painted over it";

    // At z = -4 the wall stands between the camera at z = -8 and the smoke at z = 0, and covers
    // the centre pixel.
    SceneObject& wall = addShape("Wall", PrimitiveShape::Box, {0, 1, -4}, {3, 3, 0.2f}, {0.1f, 0.2f, 0.9f, 1});
    const Rgba8 hidden = centre(draw());
    EXPECT_GT(hidden.b, hidden.r + 60) << "the wall hides the smoke behind it";

    wall.setActive(false);
    exhaust.setActive(false);
    EXPECT_TRUE(skyBlue(centre(draw()))) << "an inactive emitter's particles are not drawn";
}

TEST_F(EffectRendering, ATrailLeavesADarkMarkOnTheFloor) {
    addCamera({0, 10, 0}, {90, 0, 0});
    addShape("Floor", PrimitiveShape::Plane, {0, 0, 0}, {40, 0, 40}, {0.9f, 0.9f, 0.9f, 1});
    SceneObject& wheel = scene().createObject("Wheel");
    Trail& trail = wheel.addComponent<Trail>();
    trail.width = 0.6f;
    trail.emitting = true;
    for (int i = 0; i <= 20; ++i) {
        // x runs from -5 to 5 in half-metre steps, one frame each, so the strip passes under the
        // camera at i = 10.
        wheel.transform().setPosition({-5 + 0.5f * static_cast<float>(i), 0, 0});
        world_.frame();
    }
    const RgbaImage image = draw();
    // Row 10 of the middle column lies off the strip, which crosses the picture sideways, so it
    // samples bare floor.
    const int floor = brightness(image.at(kWidth / 2, 10));
    EXPECT_LT(brightness(centre(image)), floor / 2);
}

}  // namespace
}  // namespace redline::testing
