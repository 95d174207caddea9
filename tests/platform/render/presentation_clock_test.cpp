#include <gtest/gtest.h>

#include "platform/audio/sound.h"
#include "platform/render/presentation_clock.h"
#include "platform/render/render_components.h"
#include "platform/scene/scene.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

TEST(PresentationClock, AdvancesEmittersTrailsAndSourcesOfActiveObjectsByTheFrameTime) {
    TestWorld world;
    world.engine().addSystem(std::make_unique<PresentationClock>());
    Scene& scene = world.scene();
    const auto hum = std::make_shared<const SoundClip>(SoundClip{"hum", 100, std::vector<float>(200)});
    const Asset<SoundClip> clip(hum, "hum");

    SceneObject& car = scene.createObject("Car");
    ParticleEmitter& smoke = car.addComponent<ParticleEmitter>();
    SoundSource& engine = car.addComponent<SoundSource>();
    Trail& marks = car.addComponent<Trail>();
    engine.clip = clip;
    engine.loop = true;
    engine.pitch = 0.5f;
    SceneObject& parked = scene.createObject("Parked");
    ParticleEmitter& idleSmoke = parked.addComponent<ParticleEmitter>();
    SoundSource& idleEngine = parked.addComponent<SoundSource>();
    Trail& idleMarks = parked.addComponent<Trail>();
    idleEngine.clip = clip;
    parked.setActive(false);
    for (auto* emitter : {&smoke, &idleSmoke}) {
        emitter->rateOverTime = 10;
        emitter->lifetime = 5;
        emitter->play();
    }
    engine.play();
    idleEngine.play();
    marks.emitting = idleMarks.emitting = true;

    for (int frame = 1; frame <= 50; ++frame) {
        car.transform().setPosition({0, 0, static_cast<float>(frame)});
        world.frame(1.0f / 50);
    }
    EXPECT_EQ(smoke.liveParticles(), 10);
    EXPECT_EQ(marks.pointCount(), 50u);  // a point for every frame of a metre each
    EXPECT_EQ(idleMarks.pointCount(), 0u);
    EXPECT_NEAR(engine.time(), 0.5f, 1e-4f);  // half speed through a two-second clip
    EXPECT_EQ(idleSmoke.liveParticles(), 0);   // hidden objects stand still
    EXPECT_FLOAT_EQ(idleEngine.time(), 0);

    parked.setActive(true);
    world.frames(25, 1.0f / 50);
    EXPECT_EQ(idleSmoke.liveParticles(), 5);
    EXPECT_GT(idleMarks.pointCount(), 0u);
    EXPECT_NEAR(idleEngine.time(), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace redline::testing
