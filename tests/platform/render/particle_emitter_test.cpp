/*
 * Particle emitters are driven by hand through advance, so the number, age and place of their
 * particles can be worked out exactly from rate, lifetime, speed and elapsed time. The first tests
 * use bare emitters, the next ones attach them to scene objects to check direction and movement,
 * and the last group loads a scene file to check field values and how play and stop spread through
 * the hierarchy. Several tests rely on particles being visited from oldest to newest.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/render/render_components.h"
#include "platform/scene/scene.h"
#include "tests/platform/input/temp_directory.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

void advanceFor(ParticleEmitter& emitter, double seconds, float step) {
    // Rounds to the nearest whole step. The float 1/60 is slightly above the true value, so one
    // second divided by it falls just short of 60 and plain truncation would run only 59 steps.
    const auto steps = static_cast<int>(seconds / static_cast<double>(step) + 0.5);
    for (int i = 0; i < steps; ++i) emitter.advance(step);
}

TEST(ParticleEmitter, EmissionCountsOverTime) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The expected count is the rate times the shorter of elapsed time and lifetime, with any
    // unfinished particle left out: 10 a second for 0.25 s makes 2.5 due and 2 alive. The step
    // length must not change the result.
    const struct {
        float rate, lifetime;
        double seconds;
        float step;
        int live;
        const char* what;
    } cases[] = {
        {10, 5, 1, 1.0f / 60, 10, "a second at 60 frames/s"},
        {10, 5, 1, 1, 10, "the same second in one step"},
        {10, 5, 0.25, 1.0f / 60, 2, "2.5 due: the half carries"},
        {3, 100, 1, 0.1f, 3, "0.3 per step, carried until whole"},
        {10, 1, 3, 1.0f / 60, 10, "steady state: rate × lifetime"},
        {10, 0.5f, 3, 1.0f / 60, 5, "a shorter life, fewer alive"},
        {10, 1, 3, 3, 10, "one long step: only those born in its last second live"},
        {0, 5, 1, 1.0f / 60, 0, "no rate"},
        {-4, 5, 1, 1.0f / 60, 0, "a negative rate emits nothing"},
        {nan, 5, 1, 1.0f / 60, 0, "nor does a rate that is not a number"},
        {10, 0, 1, 1.0f / 60, 0, "no lifetime: particles die as they are born"},
        {1e9f, 10, 1, 1, static_cast<int>(ParticleEmitter::kMaxParticles), "a full emitter drops the rest"},
    };
    for (const auto& c : cases) {
        // A fresh emitter for each case keeps particles and carried fractions from leaking into
        // the next one.
        ParticleEmitter emitter;
        emitter.rateOverTime = c.rate;
        emitter.lifetime = c.lifetime;
        emitter.play();
        advanceFor(emitter, c.seconds, c.step);
        EXPECT_EQ(emitter.liveParticles(), c.live) << c.what;
    }
}

TEST(ParticleEmitter, StoppingEndsEmissionAndLiveParticlesFinishTheirLifetime) {
    ParticleEmitter emitter;
    emitter.rateOverTime = 10;
    emitter.lifetime = 1;
    emitter.play();
    advanceFor(emitter, 2, 1.0f / 60);
    ASSERT_EQ(emitter.liveParticles(), 10);

    // Stopping must not remove anything, so the count is read before time moves on.
    emitter.stop();
    EXPECT_EQ(emitter.liveParticles(), 10);
    advanceFor(emitter, 0.5, 1.0f / 60);
    EXPECT_EQ(emitter.liveParticles(), 5);  // the older half has reached its lifetime
    advanceFor(emitter, 0.5, 1.0f / 60);
    EXPECT_EQ(emitter.liveParticles(), 0);

    // Playing again starts emission afresh, with no fraction left from before.
    emitter.rateOverTime = 4;
    emitter.play();
    // 4 a second for half a second gives 2 births, both far younger than the 1 s lifetime.
    advanceFor(emitter, 0.5, 1.0f / 60);
    EXPECT_EQ(emitter.liveParticles(), 2);
}

// Copies the particles in the order the emitter visits them, so that tests can index them and
// compare neighbours.
std::vector<Particle> particlesOf(const ParticleEmitter& emitter) {
    std::vector<Particle> particles;
    emitter.forEachParticle([&](const Particle& particle) { particles.push_back(particle); });
    return particles;
}

TEST(ParticleEmitter, ParticlesRiseAtStartSpeedGrowFadeAndRetire) {
    // Built by a function so that the same emitter can be made twice and the two runs compared.
    const auto made = [] {
        ParticleEmitter emitter;
        emitter.rateOverTime = 10;
        emitter.lifetime = 2;
        emitter.startSpeed = 3;
        emitter.startSize = 0.4f;
        emitter.startColor = {0.5f, 0.5f, 0.5f, 0.8f};
        emitter.play();
        emitter.advance(1);  // births at 0.1 s .. 1 s, so ages 0.9 s .. 0
        return emitter;
    };
    ParticleEmitter emitter = made();
    const std::vector<Particle> particles = particlesOf(emitter);
    ASSERT_EQ(particles.size(), 10u);
    // The starting values lie outside the drift allowed below, at most about 0.64 m/s, so the
    // first particle measured replaces both.
    float leastDrift = 1, mostDrift = -1;  // sideways m/s along x
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const Particle& p = particles[i];
        // Index 0 is the oldest: it was born at 0.1 s and is 0.9 s old, while index 9 has just
        // been born.
        const float age = 0.9f - 0.1f * static_cast<float>(i);
        EXPECT_NEAR(p.position.y, 3 * age, 1e-4f) << i;
        // A small sideways drift, never more than a few degrees off straight up.
        EXPECT_LE(std::hypot(p.position.x, p.position.z), 0.15f * std::sqrt(2.0f) * 3 * age + 1e-5f) << i;
        // The newest particle has an age of about zero, which would make the division meaningless.
        if (age > 0.05f) {
            leastDrift = std::min(leastDrift, p.position.x / age);
            mostDrift = std::max(mostDrift, p.position.x / age);
        }
        // Age is given as a share of the 2 s lifetime. The oldest particle, at 0.9 s, has age01
        // 0.45, size 0.4 × 1.45 = 0.58 and alpha 0.8 × 0.55 = 0.44.
        EXPECT_NEAR(p.age01, age / 2, 1e-5f) << i;
        EXPECT_NEAR(p.size, 0.4f * (1 + age / 2), 1e-5f) << i;
        EXPECT_NEAR(p.color.a, 0.8f * (1 - age / 2), 1e-5f) << i;
        // Only alpha fades; the colour itself stays as set.
        EXPECT_FLOAT_EQ(p.color.r, 0.5f) << i;
    }
    EXPECT_GT(mostDrift - leastDrift, 0.1f) << "every particle drifts the same way";

    // The drift comes from the particle's index alone: a second emitter repeats the first exactly.
    const std::vector<Particle> again = particlesOf(made());
    // Exact equality is intended here, since any random source or shared state would make the two
    // runs differ.
    for (std::size_t i = 0; i < particles.size(); ++i) EXPECT_EQ(again[i].position, particles[i].position) << i;

    emitter.stop();
    // The oldest particle is now 1.95 s old, just inside its 2 s, so all ten remain. One more
    // second takes even the newest to 2.05 s.
    emitter.advance(1.05f);
    EXPECT_EQ(emitter.liveParticles(), 10);
    emitter.advance(1);
    EXPECT_EQ(emitter.liveParticles(), 0);
}

TEST(ParticleEmitter, ParticlesLeaveAlongTheObjectsOwnAxes) {
    const struct {
        Vec3 euler;
        EmitDirection direction;
        Vec3 expected;
        const char* what;
    } cases[] = {
        {{0, 0, 0}, EmitDirection::Up, Vec3::up(), "upright: smoke rises"},
        {{0, 90, 0}, EmitDirection::Up, Vec3::up(), "turning does not tip it"},
        {{0, 0, 180}, EmitDirection::Up, -Vec3::up(), "upside down, it falls"},
        {{0, 0, 0}, EmitDirection::Backward, -Vec3::forward(), "an exhaust blows out behind"},
        {{0, 90, 0}, EmitDirection::Backward, -Vec3::right(), "behind a car facing +x"},
    };
    TestWorld world;
    for (const auto& c : cases) {
        // Objects from earlier cases stay in the scene, but no world frame is run, so only the
        // emitter advanced below gains particles.
        SceneObject& object = world.scene().createObject("Emitter");
        object.transform().setLocalEulerAngles(c.euler);
        auto& emitter = object.addComponent<ParticleEmitter>();
        emitter.rateOverTime = 20;
        emitter.lifetime = 5;
        emitter.startSpeed = 2;
        emitter.direction = c.direction;
        emitter.play();
        emitter.advance(1);
        emitter.forEachParticle([&](const Particle& p) {
            const float age = p.age01 * 5;
            // The object sits at the origin, so projecting the position on the expected axis gives
            // the distance travelled and leaves the sideways drift out of the comparison.
            EXPECT_NEAR(dot(p.position, c.expected), 2 * age, 1e-4f) << c.what;
        });
        // Without this count, an emitter with no particles would pass, as the callback above would
        // never run.
        EXPECT_EQ(emitter.liveParticles(), 20) << c.what;
    }
}

TEST(ParticleEmitter, AMovingEmitterLeavesAnEvenStreamAlongItsPath) {
    TestWorld world;
    SceneObject& car = world.scene().createObject("Car");
    auto& exhaust = car.addComponent<ParticleEmitter>();
    exhaust.rateOverTime = 600;  // ten a frame at 60 frames/s
    exhaust.lifetime = 10;
    exhaust.startSpeed = 0;  // where each particle was born is where it stays
    // Taken before play and with the car still at the origin, so this step emits nothing and the
    // first moving frame covers the path from 0 to 0.5 m.
    exhaust.advance(1.0f / 60);
    exhaust.play();
    // Checks the gap between each particle and the next along z, and that the newest one was born
    // where the car is now. A failed ASSERT leaves only this lambda, and the test carries on.
    const auto expectEvenStream = [&](float spacing, const char* what) {
        const std::vector<Particle> particles = particlesOf(exhaust);
        ASSERT_GE(particles.size(), 2u) << what;
        for (std::size_t i = 1; i < particles.size(); ++i)
            ASSERT_NEAR(particles[i].position.z - particles[i - 1].position.z, spacing, 1e-3f) << what << ": particle " << i;
        EXPECT_NEAR(particles.back().position.z, car.transform().position().z, 1e-3f) << what;
    };

    for (int frame = 1; frame <= 30; ++frame) {
        // The car moves 0.5 m a frame while ten particles are born, which puts them 0.05 m apart,
        // across frame boundaries too.
        car.transform().setPosition({0, 0, 30.0f * static_cast<float>(frame) / 60});
        exhaust.advance(1.0f / 60);
    }
    expectEvenStream(30.0f / 600, "30 m/s: one particle every 5 cm, not ten at each frame's position");

    // Hidden and moved far away, it starts afresh where it is shown, not along the way there.
    exhaust.stop();
    // 11 s outlasts the 10 s lifetime, so the old stream is gone and the count below holds only
    // new particles.
    exhaust.advance(11);
    car.setActive(false);
    car.transform().setPosition({0, 0, 500});
    car.setActive(true);
    exhaust.play();
    exhaust.advance(0.5f);
    EXPECT_EQ(exhaust.liveParticles(), 300);
    // Spacing 0 means that all 300 were born at z = 500; one born on the way from 15 m would show
    // up as a gap.
    expectEvenStream(0, "a standing emitter after a jump");
}

// A car's effects as a scene file: smoke with a child puff and a grandchild beside a plain object,
// exhaust flames that play on awake, a skid trail and a lamp material.
class EffectsFile : public ::testing::Test {
protected:
    EffectsFile() {
        std::filesystem::create_directories(content.path() / "scenes");
        content.write("build.json", R"({ "scenes": ["car"] })");
        content.write("scenes/car.json", R"({ "objects": [
            { "name": "Car", "children": [
                { "name": "Smoke", "components": [ { "type": "particleEmitter", "rateOverTime": 20, "lifetime": 2,
                    "startSpeed": 3, "startSize": 0.8, "startColor": [0.5, 0.5, 0.5, 0.4] } ],
                  "children": [ { "name": "Puff", "components": [ { "type": "particleEmitter" } ],
                                  "children": [ { "name": "Holder", "children": [
                                      { "name": "Wisp", "components": [ { "type": "particleEmitter" } ] } ] } ] } ] },
                { "name": "Exhaust", "components": [ { "type": "particleEmitter", "playOnAwake": true } ],
                  "children": [ { "name": "Flame", "components": [ { "type": "particleEmitter" } ] } ] },
                { "name": "Tyre", "components": [ { "type": "trail", "emitting": true, "time": 5, "width": 0.3,
                    "color": [0.1, 0.1, 0.1, 0.9] } ] },
                { "name": "Lamp", "components": [ { "type": "material", "color": [1, 0, 0], "emission": [5, 0, 0, 5],
                    "smoothness": 0.9 } ] }
            ] }
        ] })");
        // The scene file names its components by type, so they are registered before it is loaded.
        registerRenderComponents(world.components());
        EXPECT_TRUE(world.engine().scenes().load("car"));
        world.frame();
    }
    template <typename T>
    T& at(std::string_view path) {
        // Returning a reference leaves no way to report a missing object or component, so a wrong
        // path throws and names itself instead of dereferencing null.
        SceneObject* object = world.engine().scene()->findByPath(path);
        if (!object || !object->getComponent<T>()) throw std::runtime_error("nothing at " + std::string(path));
        return *object->getComponent<T>();
    }
    // Declared before world, whose initialiser uses its path: members are built in this order and
    // destroyed in reverse.
    TempDirectory content;
    TestWorld world{content.path()};
};

TEST_F(EffectsFile, FieldsComeFromTheFile) {
    const auto& smoke = at<ParticleEmitter>("Car/Smoke");
    EXPECT_FLOAT_EQ(smoke.rateOverTime, 20);
    EXPECT_FLOAT_EQ(smoke.lifetime, 2);
    EXPECT_FLOAT_EQ(smoke.startSpeed, 3);
    EXPECT_FLOAT_EQ(smoke.startSize, 0.8f);
    EXPECT_EQ(smoke.startColor, (Color{0.5f, 0.5f, 0.5f, 0.4f}));

    const auto& trail = at<Trail>("Car/Tyre");
    EXPECT_TRUE(trail.emitting);
    EXPECT_FLOAT_EQ(trail.time, 5);
    EXPECT_FLOAT_EQ(trail.width, 0.3f);
    EXPECT_EQ(trail.color, (Color{0.1f, 0.1f, 0.1f, 0.9f}));

    const auto& lamp = at<Material>("Car/Lamp");
    // The file lists three numbers for this colour, and alpha comes out as 1.
    EXPECT_EQ(lamp.getColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(lamp.getColor("_EmissionColor"), (Color{5, 0, 0, 5}));
    EXPECT_FLOAT_EQ(lamp.smoothness, 0.9f);
}

TEST_F(EffectsFile, PlayOnAwakeStartsTheEmitterAndThoseBelowIt) {
    EXPECT_TRUE(at<ParticleEmitter>("Car/Exhaust").isPlaying());
    // Flame does not ask to play on awake in the file; it runs because Exhaust above it does.
    EXPECT_TRUE(at<ParticleEmitter>("Car/Exhaust/Flame").isPlaying());
    EXPECT_FALSE(at<ParticleEmitter>("Car/Smoke").isPlaying());
}

TEST_F(EffectsFile, PlayAndStopReachEveryEmitterBelowButNotAbove) {
    auto& smoke = at<ParticleEmitter>("Car/Smoke");
    auto& puff = at<ParticleEmitter>("Car/Smoke/Puff");
    auto& wisp = at<ParticleEmitter>("Car/Smoke/Puff/Holder/Wisp");

    // Starting in the middle of the branch shows both directions at once: Wisp below starts, Smoke
    // above does not.
    puff.play();
    EXPECT_FALSE(smoke.isPlaying());
    EXPECT_TRUE(puff.isPlaying());
    EXPECT_TRUE(wisp.isPlaying());  // through an object without an emitter
    puff.stop();

    smoke.play();
    EXPECT_TRUE(smoke.isPlaying() && puff.isPlaying() && wisp.isPlaying());
    EXPECT_TRUE(at<ParticleEmitter>("Car/Exhaust").isPlaying());  // a sibling branch is left alone
    // Each emitter is advanced on its own, since the counts below depend on each having had
    // exactly one second.
    for (auto* emitter : {&smoke, &puff, &wisp}) advanceFor(*emitter, 1, 1.0f / 60);
    smoke.stop();
    EXPECT_FALSE(smoke.isPlaying() || puff.isPlaying() || wisp.isPlaying());
    EXPECT_EQ(smoke.liveParticles(), 20);  // stopped, its particles live on
    // The file gives Puff no rate or lifetime, so these 10 particles come from the component's
    // default values.
    EXPECT_EQ(puff.liveParticles(), 10);
}

}  // namespace
}  // namespace redline::testing
