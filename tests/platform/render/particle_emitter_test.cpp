#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "platform/render/render_components.h"
#include "platform/scene/scene.h"
#include "tests/platform/input/temp_directory.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

void advanceFor(ParticleEmitter& emitter, double seconds, float step) {
    const auto steps = static_cast<int>(seconds / static_cast<double>(step) + 0.5);
    for (int i = 0; i < steps; ++i) emitter.advance(step);
}

TEST(ParticleEmitter, EmissionCountsOverTime) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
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

    emitter.stop();
    EXPECT_EQ(emitter.liveParticles(), 10);
    advanceFor(emitter, 0.5, 1.0f / 60);
    EXPECT_EQ(emitter.liveParticles(), 5);  // the older half has reached its lifetime
    advanceFor(emitter, 0.5, 1.0f / 60);
    EXPECT_EQ(emitter.liveParticles(), 0);

    // Playing again starts emission afresh, with no fraction left from before.
    emitter.rateOverTime = 4;
    emitter.play();
    advanceFor(emitter, 0.5, 1.0f / 60);
    EXPECT_EQ(emitter.liveParticles(), 2);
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
        registerRenderComponents(world.components());
        EXPECT_TRUE(world.engine().scenes().load("car"));
        world.frame();
    }
    template <typename T>
    T& at(std::string_view path) {
        SceneObject* object = world.engine().scene()->findByPath(path);
        if (!object || !object->getComponent<T>()) throw std::runtime_error("nothing at " + std::string(path));
        return *object->getComponent<T>();
    }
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
    EXPECT_EQ(lamp.getColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(lamp.getColor("_EmissionColor"), (Color{5, 0, 0, 5}));
    EXPECT_FLOAT_EQ(lamp.smoothness, 0.9f);
}

TEST_F(EffectsFile, PlayOnAwakeStartsTheEmitterAndThoseBelowIt) {
    EXPECT_TRUE(at<ParticleEmitter>("Car/Exhaust").isPlaying());
    EXPECT_TRUE(at<ParticleEmitter>("Car/Exhaust/Flame").isPlaying());
    EXPECT_FALSE(at<ParticleEmitter>("Car/Smoke").isPlaying());
}

TEST_F(EffectsFile, PlayAndStopReachEveryEmitterBelowButNotAbove) {
    auto& smoke = at<ParticleEmitter>("Car/Smoke");
    auto& puff = at<ParticleEmitter>("Car/Smoke/Puff");
    auto& wisp = at<ParticleEmitter>("Car/Smoke/Puff/Holder/Wisp");

    puff.play();
    EXPECT_FALSE(smoke.isPlaying());
    EXPECT_TRUE(puff.isPlaying());
    EXPECT_TRUE(wisp.isPlaying());  // through an object without an emitter
    puff.stop();

    smoke.play();
    EXPECT_TRUE(smoke.isPlaying() && puff.isPlaying() && wisp.isPlaying());
    EXPECT_TRUE(at<ParticleEmitter>("Car/Exhaust").isPlaying());  // a sibling branch is left alone
    for (auto* emitter : {&smoke, &puff, &wisp}) advanceFor(*emitter, 1, 1.0f / 60);
    smoke.stop();
    EXPECT_FALSE(smoke.isPlaying() || puff.isPlaying() || wisp.isPlaying());
    EXPECT_EQ(smoke.liveParticles(), 20);  // stopped, its particles live on
    EXPECT_EQ(puff.liveParticles(), 10);
}

}  // namespace
}  // namespace redline::testing
