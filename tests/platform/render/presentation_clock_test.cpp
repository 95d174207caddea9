#include <gtest/gtest.h>

#include "platform/audio/sound.h"
#include "platform/render/presentation_clock.h"
#include "platform/render/render_components.h"
#include "platform/scene/scene.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

TEST(PresentationClock, AdvancesEmittersAndSourcesOfActiveObjectsByTheFrameTime) {
    TestWorld world;
    world.engine().addSystem(std::make_unique<PresentationClock>());
    Scene& scene = world.scene();
    const auto hum = std::make_shared<const SoundClip>(SoundClip{"hum", 100, std::vector<float>(200)});
    const Asset<SoundClip> clip(hum, "hum");

    SceneObject& car = scene.createObject("Car");
    ParticleEmitter& smoke = car.addComponent<ParticleEmitter>();
    SoundSource& engine = car.addComponent<SoundSource>();
    engine.clip = clip;
    engine.loop = true;
    engine.pitch = 0.5f;
    SceneObject& parked = scene.createObject("Parked");
    ParticleEmitter& idleSmoke = parked.addComponent<ParticleEmitter>();
    SoundSource& idleEngine = parked.addComponent<SoundSource>();
    idleEngine.clip = clip;
    parked.setActive(false);
    for (auto* emitter : {&smoke, &idleSmoke}) {
        emitter->rateOverTime = 10;
        emitter->lifetime = 5;
        emitter->play();
    }
    engine.play();
    idleEngine.play();

    world.frames(50, 1.0f / 50);
    EXPECT_EQ(smoke.liveParticles(), 10);
    EXPECT_NEAR(engine.time(), 0.5f, 1e-4f);  // half speed through a two-second clip
    EXPECT_EQ(idleSmoke.liveParticles(), 0);   // hidden objects stand still
    EXPECT_FLOAT_EQ(idleEngine.time(), 0);

    parked.setActive(true);
    world.frames(25, 1.0f / 50);
    EXPECT_EQ(idleSmoke.liveParticles(), 5);
    EXPECT_NEAR(idleEngine.time(), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace redline::testing
