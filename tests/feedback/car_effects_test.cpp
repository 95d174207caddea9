// Car effects on a car whose drive state the test sets: smoke, skid trails and sound, brake lights
// and nitro flames, each switched once per change.
#include <gtest/gtest.h>

#include "feedback/car_effects.h"
#include "feedback/register.h"
#include "race/controller.h"
#include "race/input_manager.h"
#include "race/register.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

// Tests how a car's input and drive state switch its smoke, trails, skid sound, brake lights and
// nitro flames. The fixture wires one car's effects to components it also keeps pointers to, so a
// test writes the driver or drive, steps 0.02 s and reads the effects. The pointers are null until
// car() is called, which must therefore come before driveAt(). Nitro is started and stopped by
// direct calls that act without a step, and the choice between dust and skid marks is tested as a
// plain function of the surfaces under the tyres.
constexpr Color kGlow{5, 0, 0, 5};
constexpr Color kDark{0, 0, 0, 1};

class CarEffects : public ::testing::Test {
protected:
    CarEffects() {
        registerRaceComponents(world.components());
        registerFeedbackComponents(world.components());
    }

    // A car with two of each effect. Untagged, so its driver leaves the input the test sets.
    carEffects& car(const char* tag = "Untagged") {
        SceneObject& object = world.scene().createObject("Car");
        object.setTag(tag);
        driver = &object.addComponent<inputManager>();
        drive = &object.addComponent<controller>();
        lights = &object.addComponent<Material>();
        skid = &object.addComponent<SoundSource>();
        auto& effects = object.addComponent<carEffects>();
        effects.brakeLights = lights;
        effects.skidClip = skid;
        for (int i = 0; i < 2; ++i) {
            SceneObject& wheel = world.scene().createObject("Wheel", &object);
            effects.tireMarks.emplace_back(&wheel.addComponent<Trail>());
            effects.smoke.emplace_back(&wheel.addComponent<ParticleEmitter>());
            SceneObject& exhaust = world.scene().createObject("Exhaust", &object);
            effects.nitrusSmoke.emplace_back(&exhaust.addComponent<ParticleEmitter>());
        }
        // At 50 km/h with no input the brake lights stay dark, so a test that wants them lit has
        // to ask for it.
        driveAt(50);
        return effects;
    }

    void driveAt(float kph) { drive->KPH = kph; }
    void step() { world.frame(0.02f); }

    TestWorld world;
    inputManager* driver = nullptr;
    controller* drive = nullptr;
    Material* lights = nullptr;
    SoundSource* skid = nullptr;
};

TEST_F(CarEffects, SmokeFollowsTheSlipAndThickensWithWholeKph) {
    carEffects& effects = car();
    struct Case {
        bool slipping;
        float kph;
        bool playing;
        float rate;
    };
    // The rate is ten times the whole km/h, capped at 2000: 12.9 gives 12 * 10 = 120, and 250
    // gives 2000 rather than 2500. 1e30 is far beyond an int, so the cap has to hold before any
    // narrowing. The last case relies on the one before it: had the rate still been updated at 100
    // km/h, it would read 1000.
    const Case cases[] = {
        {true, 0, true, 0}, {true, 12.9f, true, 120}, {true, 55.5f, true, 550}, {true, 250, true, 2000},
        {true, 1e30f, true, 2000}, {false, 100, false, 2000 /* a stopped emitter keeps its last rate */},
    };
    for (const Case& c : cases) {
        drive->playPauseSmoke = c.slipping;
        driveAt(c.kph);
        step();
        for (const auto& emitter : effects.smoke) {
            EXPECT_EQ(emitter->isPlaying(), c.playing) << c.kph;
            EXPECT_EQ(emitter->rateOverTime, c.rate) << c.kph;
        }
    }
}

TEST_F(CarEffects, BrakeLightsGlowWhenBrakingReversingOrStanding) {
    car();
    struct Case {
        float vertical, kph;
        Color emission;
    };
    // Standing means up to and including 1 km/h, hence the pair 1.0 and 1.01, and it lights the
    // lamps even under full throttle. Above that, any negative vertical does, however slight. The
    // cases run on one car, so the lights are switched both on and off along the way.
    const Case cases[] = {
        {0, 50, kDark}, {0, 1.0f, kGlow}, {0, 1.01f, kDark}, {1, 0, kGlow},
        {0.5f, 1.01f, kDark}, {-0.1f, 100, kGlow}, {-1, 0, kGlow},
    };
    for (const Case& c : cases) {
        driver->vertical = c.vertical;
        driveAt(c.kph);
        step();
        EXPECT_EQ(lights->getColor("_EmissionColor"), c.emission) << c.vertical << " at " << c.kph;
    }
}

TEST_F(CarEffects, EachSwitchActsOncePerChange) {
    carEffects& effects = car();
    driveAt(0);
    driver->handbrake = true;
    step();
    EXPECT_TRUE(effects.tireMarks[0]->emitting);
    EXPECT_TRUE(skid->isPlaying());
    EXPECT_EQ(lights->getColor("_EmissionColor"), kGlow);
    // Undo each effect behind the switches' backs: a switch that acted on every step would redo it.
    effects.tireMarks[0]->emitting = false;
    skid->stop();
    lights->setColor("_EmissionColor", kDark);
    step();
    EXPECT_FALSE(effects.tireMarks[0]->emitting);
    EXPECT_FALSE(skid->isPlaying());
    EXPECT_EQ(lights->getColor("_EmissionColor"), kDark);
    // The second trail was not touched by hand, so it shows that the held handbrake still keeps
    // trails on.
    EXPECT_TRUE(effects.tireMarks[1]->emitting);

    driver->handbrake = false;
    // The sound was stopped by hand above, so it is started again to give the handbrake's release
    // something to stop.
    skid->play();
    step();
    EXPECT_FALSE(effects.tireMarks[1]->emitting);
    EXPECT_FALSE(skid->isPlaying());

    effects.startNitrusEmitter();
    EXPECT_TRUE(drive->nitrusFlag);
    EXPECT_TRUE(effects.nitrusSmoke[0]->isPlaying());
    // Stopped by hand while nitro is still on: a second start must see no change and leave this
    // emitter off.
    effects.nitrusSmoke[0]->stop();
    effects.startNitrusEmitter();
    EXPECT_FALSE(effects.nitrusSmoke[0]->isPlaying());
    effects.stopNitrusEmitter();
    EXPECT_FALSE(drive->nitrusFlag);
    EXPECT_FALSE(effects.nitrusSmoke[1]->isPlaying());
    // The reverse check: with nitro already off, a second stop must leave an emitter started by
    // hand playing.
    effects.nitrusSmoke[1]->play();
    effects.stopNitrusEmitter();
    EXPECT_TRUE(effects.nitrusSmoke[1]->isPlaying());
}

TEST(TyreTrace, DustOnDustyGroundAndMarksOnlyWhereEveryRearTyreCanLeaveThem) {
    Surface road, grass;
    grass.dust = true;
    grass.skidMarks = false;
    // One dusty surface is enough for dust, while a single surface that takes no marks rules them
    // out for both wheels. A wheel in the air adds no entry, so an empty list finds neither and
    // gives marks without dust.
    const struct {
        const char* what;
        std::vector<Surface> under;
        bool dust, marks;
    } cases[] = {
        {"both rear wheels on the road: smoke and marks", {road, road}, false, true},
        {"both on the grass: dust, no marks", {grass, grass}, true, false},
        {"one on each: the grass's dust and no marks", {road, grass}, true, false},
        {"both in the air: as on the road", {}, false, true},
    };
    for (const auto& c : cases) {
        const TyreTrace trace = tyreTraceOn(c.under);
        EXPECT_EQ(trace.dust, c.dust) << c.what;
        EXPECT_EQ(trace.marks, c.marks) << c.what;
    }
}

TEST_F(CarEffects, AnAiCarShowsNothing) {
    carEffects& effects = car("AI");
    // The same state sets off effects on an untagged car: standing lights the lamps, the handbrake
    // starts trails and the skid sound, and slip starts smoke. Several steps are run so that a
    // late switch would show too.
    driveAt(0);
    driver->vertical = -1;
    driver->handbrake = true;
    drive->playPauseSmoke = true;
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(lights->getColor("_EmissionColor"), kDark);
    EXPECT_FALSE(effects.smoke[0]->isPlaying());
    EXPECT_FALSE(effects.tireMarks[0]->emitting);
    EXPECT_FALSE(skid->isPlaying());
}

}  // namespace
}  // namespace redline::testing
