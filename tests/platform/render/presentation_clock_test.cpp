/*
 * Runs a PresentationClock as an engine system and checks how far frame time carries particle
 * emitters, trails and sound sources. The clock enrols components as they join a scene and
 * advances them on each engine frame, so the tests add it first, build objects, then step the
 * world with fixed frame times. The expected values follow from frames times step: 50 frames of
 * 1/50 s make one second.
 */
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
    // 200 samples at 100 a second last two seconds.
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
    // Inactive before playback is asked for: the request must be kept, not lost, since the same
    // components run once the object is active again.
    parked.setActive(false);
    for (auto* emitter : {&smoke, &idleSmoke}) {
        emitter->rateOverTime = 10;
        emitter->lifetime = 5;
        emitter->play();
    }
    engine.play();
    idleEngine.play();
    marks.emitting = idleMarks.emitting = true;

    // One second in all: 10 particles a second gives 10, and none reaches its lifetime of 5 s. The
    // car moves before each frame, so the trail finds it in a new place every time.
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
    // Half a second gives 10 * 0.5 = 5 particles and 0.5 s of sound; the second spent hidden is
    // not caught up.
    world.frames(25, 1.0f / 50);
    EXPECT_EQ(idleSmoke.liveParticles(), 5);
    // The parked object never moves, so only the presence of a point is checked, not a count.
    EXPECT_GT(idleMarks.pointCount(), 0u);
    EXPECT_NEAR(idleEngine.time(), 0.5f, 1e-4f);
}

// One of each kind on a new object; returns the object.
SceneObject& presentedObject(Scene& scene, const char* name, SceneObject* parent = nullptr) {
    SceneObject& object = scene.createObject(name, parent);
    object.addComponent<ParticleEmitter>();
    object.addComponent<Trail>();
    object.addComponent<SoundSource>();
    return object;
}

TEST(PresentationClock, HoldsTheComponentsOfItsScenesFromAttachUntilDestroyedOrTheSceneGoes) {
    TestWorld world;
    // The engine owns the clock and hands it back as a system; the cast gives access to
    // enrolled().
    auto& clock = static_cast<PresentationClock&>(world.engine().addSystem(std::make_unique<PresentationClock>()));
    SceneObject& kept = presentedObject(world.scene(), "Kept");
    SceneObject& gone = presentedObject(world.scene(), "Gone");
    presentedObject(world.scene(), "Below", &gone);
    // Three objects with three components each, the child included.
    EXPECT_EQ(clock.enrolled(), 9u);

    world.scene().destroy(gone);
    // Destroying the parent takes its child along, so 9 - 6 = 3 remain once a frame has run.
    world.frame();
    EXPECT_EQ(clock.enrolled(), 3u);
    kept.addComponent<Trail>();
    // Enrolled at once, with no frame in between.
    EXPECT_EQ(clock.enrolled(), 4u);

    // A new scene in its place: the old one's components must not linger to be advanced.
    world.engine().scenes().openEmptyScene("next");
    EXPECT_EQ(clock.enrolled(), 0u);
    // The same clock must pick up components of the new scene: 30 frames of 1/60 s bring this
    // source to 0.5 s.
    SoundSource& source = world.scene().createObject("Car").addComponent<SoundSource>();
    source.clip = {std::make_shared<const SoundClip>(SoundClip{"hum", 100, std::vector<float>(200)}), "hum"};
    source.loop = true;
    source.play();
    world.frames(30, 1.0f / 60);
    EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
}

TEST(PresentationClock, WhenNothingIsDrawnOnlySoundPlaybackMovesOn) {
    TestWorld world;
    auto& clock = static_cast<PresentationClock&>(world.engine().addSystem(std::make_unique<PresentationClock>(false)));
    SceneObject& car = presentedObject(world.scene(), "Car");
    // Of the object's three components only the sound source is enrolled when the clock is made
    // with false.
    EXPECT_EQ(clock.enrolled(), 1u);

    auto& smoke = *car.getComponent<ParticleEmitter>();
    auto& marks = *car.getComponent<Trail>();
    auto& engine = *car.getComponent<SoundSource>();
    // 10 samples at 100 a second last 0.1 s, and the ten frames below cover 0.2 s, enough to run
    // past the end.
    engine.clip = {std::make_shared<const SoundClip>(SoundClip{"beep", 100, std::vector<float>(10)}), "beep"};
    smoke.play();
    marks.emitting = true;
    engine.play();
    world.frames(10, 1.0f / 50);
    // Still playing by its own flag, but no time has reached it, so no particle was born.
    EXPECT_TRUE(smoke.isPlaying());
    EXPECT_EQ(smoke.liveParticles(), 0);
    EXPECT_EQ(marks.pointCount(), 0u);
    EXPECT_FALSE(engine.isPlaying()) << "a clip that does not loop still ends on time";
}

}  // namespace
}  // namespace redline::testing
