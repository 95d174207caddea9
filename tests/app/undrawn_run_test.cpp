// A run that will never draw a frame keeps no particles or trail points, and synthesises no sound,
// yet every flag the game or its report reads steps exactly as in a run that draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/game.h"
#include "platform/audio/sound.h"
#include "platform/engine/engine.h"
#include "platform/render/render_components.h"
#include "platform/scene/scene.h"

namespace redline::testing {
namespace {

constexpr float kFrame = 1.0f / 60;  // s
constexpr int kFrames = 60 * 8;      // through the countdown and off the grid
constexpr int kEffectsFrom = 60 * 5;  // every emitter and trail is switched on here, in both runs

std::unique_ptr<Engine> race(bool drawn) {
    auto engine = std::make_unique<Engine>(loadProjectSettings(REDLINE_CONTENT_DIR));
    setUpGame(*engine, {.autopilot = true, .drawn = drawn});
    engine->scenes().load("superMarioMap");
    engine->scenes().switchIfReady();
    return engine;
}

// What the game and the report can read of the presentation, and what only drawing reads.
struct Presentation {
    std::vector<bool> emittersPlaying, trailsEmitting, sourcesPlaying;
    std::vector<float> playbackTimes;
    int particles = 0;
    std::size_t trailPoints = 0;
    int synthesisedClips = 0;
};

// Smoke and skid marks everywhere, as if every car slid at once.
void switchEffectsOn(const Scene& scene) {
    for (const SceneObject* object : scene.objects()) {
        for (ParticleEmitter* emitter : object->getComponents<ParticleEmitter>()) emitter->play();
        for (Trail* trail : object->getComponents<Trail>()) trail->emitting = true;
    }
}

Presentation presentationOf(const Scene& scene) {
    Presentation seen;
    for (const SceneObject* object : scene.objects()) {
        for (const ParticleEmitter* emitter : object->getComponents<ParticleEmitter>()) {
            seen.emittersPlaying.push_back(emitter->isPlaying());
            seen.particles += emitter->liveParticles();
        }
        for (const Trail* trail : object->getComponents<Trail>()) {
            seen.trailsEmitting.push_back(trail->emitting);
            seen.trailPoints += trail->pointCount();
        }
        for (const SoundSource* source : object->getComponents<SoundSource>()) {
            seen.sourcesPlaying.push_back(source->isPlaying());
            seen.playbackTimes.push_back(source->time());
            if (source->clip && source->clip->isSynthesised()) ++seen.synthesisedClips;
        }
    }
    return seen;
}

TEST(UndrawnRun, KeepsNoParticlesTrailPointsOrSamplesWhileEveryFlagStepsAsInADrawnRun) {
    const auto drawn = race(true);
    const auto undrawn = race(false);
    int mostParticles = 0;
    std::size_t mostTrailPoints = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        if (frame == kEffectsFrom)
            for (const Engine* engine : {drawn.get(), undrawn.get()}) switchEffectsOn(*engine->scene());
        drawn->runFrame(kFrame);
        undrawn->runFrame(kFrame);
        const Presentation shown = presentationOf(*drawn->scene());
        const Presentation unseen = presentationOf(*undrawn->scene());
        ASSERT_EQ(unseen.emittersPlaying, shown.emittersPlaying) << "frame " << frame;
        ASSERT_EQ(unseen.trailsEmitting, shown.trailsEmitting) << "frame " << frame;
        ASSERT_EQ(unseen.sourcesPlaying, shown.sourcesPlaying) << "frame " << frame;
        ASSERT_EQ(unseen.playbackTimes, shown.playbackTimes) << "frame " << frame;
        ASSERT_EQ(unseen.particles, 0) << "frame " << frame;
        ASSERT_EQ(unseen.trailPoints, 0u) << "frame " << frame;
        ASSERT_EQ(unseen.synthesisedClips, 0) << "frame " << frame;
        mostParticles = std::max(mostParticles, shown.particles);
        mostTrailPoints = std::max(mostTrailPoints, shown.trailPoints);
    }
    EXPECT_GT(mostParticles, 0) << "the drawn run kept no particles";
    EXPECT_GT(mostTrailPoints, 0u) << "the drawn run laid no trail points";
}

}  // namespace
}  // namespace redline::testing
