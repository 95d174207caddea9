// The engine sound of a car whose revs and throttle the test sets, heard from a camera the test moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "feedback/engine_audio.h"
#include "feedback/register.h"
#include "garage/stored_settings.h"
#include "platform/engine/engine.h"
#include "platform/store/key_value_store.h"
#include "platform/render/camera.h"
#include "race/controller.h"
#include "race/input_manager.h"
#include "race/register.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

// Sets a car's revs, throttle and camera distance as plain inputs, then reads back the volume,
// pitch, Doppler level and lifetime of the sound sources that the engine component creates. The
// fixture wires the car once. A test then sets its inputs through run() and cameraAt(), and run()
// ends with a 0.02 s frame in which the component reacts. The sources are looked up afresh among
// the car's children after a step, because they come and go while a test runs.
constexpr float kClipSeconds = 2;

// The samples are all zero, 2 s × 44100 Hz = 88200 of them, because the tests read settings and
// play positions rather than sound. The name matters more than the content: source() tells the
// channels apart by it.
Asset<SoundClip> clip(const char* name) {
    constexpr int kRate = 44100;  // Hz
    return {std::make_shared<const SoundClip>(name, kRate, std::vector<float>(static_cast<std::size_t>(kClipSeconds * kRate))), name};
}

// The raw pointers are borrowed. The scene inside world owns the objects and components, so the
// pointers hold as long as the car and the camera are not destroyed.
class EngineSound : public ::testing::Test {
protected:
    EngineSound() {
        registerRaceComponents(world.components());
        registerFeedbackComponents(world.components());
        car = &world.scene().createObject("Car");
        driver = &car->addComponent<inputManager>();
        drive = &car->addComponent<controller>();
        // The pitch cases are laid out around this limit: 4500 rpm is half of it, 9000 meets it
        // and 18000 is twice as much.
        drive->maxRPM = 9000;
        // This source sits on the car itself and not on a child, so engineSources() does not count
        // it. It stands for the car's other sounds, which must survive when the engine's sources
        // are torn down.
        skid = &car->addComponent<SoundSource>();
        engine = &car->addComponent<audio>();
        engine->m_CarController = drive;
        engine->InputManager = driver;
        // The clip names do not mirror the field names. "engine_mid" is the low-rev clip for a
        // released throttle and "engine_idle" the high-rev one, so at 8000 rpm with no throttle it
        // is "engine_idle" that plays at full volume.
        engine->lowAccelClip = clip("engine_low");
        engine->lowDecelClip = clip("engine_mid");
        engine->highAccelClip = clip("engine_high");
        engine->highDecelClip = clip("engine_idle");
        camera = &world.scene().createObject("Camera");
        camera->addComponent<Camera>();
        // 10 is well within the roll-off distance of 500, so a test that leaves the camera alone
        // hears the engine from its first step.
        cameraAt(10);
    }

    void cameraAt(float distance) { camera->transform().setPosition({distance, 0, 0}); }
    void step() { world.frame(0.02f); }
    // Both inputs are set before the step, so the values read afterwards belong to this pair. A
    // negative throttle is braking.
    void run(float rpm, float throttle) {
        drive->engineRPM = rpm;
        driver->vertical = throttle;
        step();
    }

    // The engine's own sources, found by the clip each plays.
    std::vector<SoundSource*> engineSources() const {
        std::vector<SoundSource*> found;
        for (std::size_t i = 0; i < car->childCount(); ++i) {
            const SceneObject* child = car->child(i);
            // A destroyed child that is still listed must not count, or a torn-down engine would
            // look as if it were still there.
            if (child->isDestroyed()) continue;
            for (const auto& component : child->components())
                if (auto* source = dynamic_cast<SoundSource*>(component.get())) found.push_back(source);
        }
        return found;
    }
    SoundSource& source(const char* clipName) const {
        for (SoundSource* candidate : engineSources())
            if (candidate->clip.name() == clipName) return *candidate;
        ADD_FAILURE() << "no source plays " << clipName;
        // The failure is already recorded. Returning the skid source merely gives the caller a
        // valid reference, so the test can run on and report its other mismatches.
        return *skid;
    }

    TestWorld world;
    SceneObject* car = nullptr;
    SceneObject* camera = nullptr;
    inputManager* driver = nullptr;
    controller* drive = nullptr;
    SoundSource* skid = nullptr;
    audio* engine = nullptr;
};

TEST_F(EngineSound, FourChannelsCrossFadeByRevsAndThrottle) {
    struct Case {
        float rpm;
        float throttle;
        bool limiter;
        float lowAccel, lowDecel, highAccel, highDecel;
    };
    // Rows at 1000 and 9500 rpm show that the low and high channels stay at their ends beyond 2000
    // and 8000. At 5000 rpm and half throttle all four channels are equal at 0.5625 = 0.75 × 0.75,
    // so the four volumes add up to 2.25 and not to 1.
    const Case cases[] = {
        {2000, 1, false, 1, 0, 0, 0},
        {1000, 1, false, 1, 0, 0, 0},
        {8000, 0, false, 0, 0, 0, 1},
        {9500, -1, false, 0, 0, 0, 1},  // braking is no throttle
        {5000, 0.5f, false, 0.5625f, 0.5625f, 0.5625f, 0.5625f},
        {2000, 1, true, 0, 1, 0, 0},  // the rev limiter counts as a released throttle
    };
    for (const Case& c : cases) {
        drive->test = c.limiter;
        run(c.rpm, c.throttle);
        EXPECT_NEAR(source("engine_low").volume, c.lowAccel, 1e-5f) << c.rpm << " rpm, " << c.throttle;
        EXPECT_NEAR(source("engine_mid").volume, c.lowDecel, 1e-5f) << c.rpm << " rpm, " << c.throttle;
        EXPECT_NEAR(source("engine_high").volume, c.highAccel, 1e-5f) << c.rpm << " rpm, " << c.throttle;
        EXPECT_NEAR(source("engine_idle").volume, c.highDecel, 1e-5f) << c.rpm << " rpm, " << c.throttle;
    }
}

TEST_F(EngineSound, PitchRisesWithRevsUpToItsCapAndDopplerFollowsItsSwitch) {
    struct Case {
        float rpm;
        bool doppler;
        float lowPitch, highPitch, dopplerLevel;
    };
    // The low pair runs from 1 to 6 in proportion to the revs, and the high pair is a quarter of
    // that: 4500 of 9000 rpm gives 1 + 5 × 0.5 = 3.5 and 3.5 / 4 = 0.875. Twice the limit gives no
    // more than the limit itself.
    const Case cases[] = {
        {0, true, 1, 0.25f, 1}, {4500, true, 3.5f, 0.875f, 1}, {9000, false, 6, 1.5f, 0}, {18000, true, 6, 1.5f, 1},
    };
    for (const Case& c : cases) {
        engine->useDoppler = c.doppler;
        run(c.rpm, 1);
        for (const char* low : {"engine_low", "engine_mid"}) EXPECT_NEAR(source(low).pitch, c.lowPitch, 1e-5f) << c.rpm;
        for (const char* high : {"engine_high", "engine_idle"})
            EXPECT_NEAR(source(high).pitch, c.highPitch, 1e-5f) << c.rpm;
        for (SoundSource* each : engineSources()) EXPECT_EQ(each->dopplerLevel, c.dopplerLevel) << c.rpm;
    }
}

TEST_F(EngineSound, TheSimpleStylePlaysOnlyTheHighThrottleClipAtFullVolume) {
    engine->engineSoundStyle = audio::EngineAudioOptions::Simple;
    run(18000, 0);
    ASSERT_EQ(engineSources().size(), 1u);
    EXPECT_EQ(source("engine_high").volume, 1);
    EXPECT_NEAR(source("engine_high").pitch, 1.5f, 1e-5f);
    EXPECT_EQ(source("engine_high").dopplerLevel, 1);
}

// The player's engine volume scales the whole mix, and a change is heard at the next step.
TEST_F(EngineSound, TheStoredEngineVolumeScalesEveryChannel) {
    const struct {
        int percent;
        float level;
    } cases[] = {{100, 1}, {30, 0.3f}, {0, 0}, {250, 1}};  // out of range is held to the scale's end
    for (const auto& c : cases) {
        world.engine().store().setInt(settingKeys::engineVolume(), c.percent);
        // This is the point where the four channels share one volume, so a single expectation fits
        // them all: at 30 % it is 0.5625 × 0.3 = 0.16875.
        run(5000, 0.5f);
        for (SoundSource* each : engineSources()) EXPECT_NEAR(each->volume, 0.5625f * c.level, 1e-5f) << c.percent << " %";
    }
    engine->engineSoundStyle = audio::EngineAudioOptions::Simple;
    world.engine().store().setInt(settingKeys::engineVolume(), 40);
    run(5000, 1);
    EXPECT_NEAR(source("engine_high").volume, 0.4f, 1e-5f);
}

TEST_F(EngineSound, SourcesAreBuiltWithinTheRollOffDistanceAndTornDownBeyondIt) {
    struct Case {
        float cameraDistance;
        bool heard;
    };
    // Exactly at the distance nothing changes: silent stays silent, playing keeps playing.
    skid->play();
    // The order of the rows matters, because each starts from the state the last one left. 500
    // appears once after silence and once after playing, with opposite results, and 499 shows that
    // the sources are built again after a teardown.
    const Case cases[] = {{600, false}, {500, false}, {400, true}, {500, true}, {501, false}, {499, true}};
    for (const Case& c : cases) {
        cameraAt(c.cameraDistance);
        run(3000, 1);
        ASSERT_EQ(engineSources().size(), c.heard ? 4u : 0u) << c.cameraDistance;
        for (SoundSource* each : engineSources()) {
            EXPECT_TRUE(each->isPlaying());
            EXPECT_TRUE(each->loop);
            EXPECT_EQ(each->spatialBlend, 1);
            EXPECT_EQ(each->minDistance, 5);
            EXPECT_EQ(each->maxDistance, 500);
        }
        EXPECT_TRUE(skid->isPlaying()) << "the car's other sounds are left alone";
    }
}

TEST_F(EngineSound, EachBuiltSourceStartsAtARandomPointOfItsClip) {
    run(3000, 1);
    float latest = 0;
    for (SoundSource* each : engineSources()) {
        EXPECT_LE(each->time(), kClipSeconds);
        latest = std::max(latest, each->time());
    }
    // With start points spread evenly over the 2 s clip, all four would fall below 0.05 s with a
    // chance of about (0.05 / 2)^4, or 4 in ten million, so a random start practically never fails
    // here.
    EXPECT_GT(latest, 0.05f);  // far more than one step of playback from the start
}

}  // namespace
}  // namespace redline::testing
