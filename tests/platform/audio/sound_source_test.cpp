/*
 * Tests SoundSource without any sound device. The first tests build a source by hand and move it
 * with advance(), so its playback clock is checked with exact steps. The fixture then writes a
 * small project of scene files to a temporary directory, registers the audio components and clips,
 * and loads scenes through the engine, to show which fields arrive from the file and that an
 * unknown clip name refuses the whole scene.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/clip_library.h"
#include "platform/audio/sound.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "tests/platform/input/temp_directory.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

// 100 samples at a rate of 100 make exactly one second, so the times expected below are simply the
// played seconds with whole clip lengths taken off.
Asset<SoundClip> oneSecondClip() {
    return {std::make_shared<const SoundClip>(SoundClip{"beep", 100, std::vector<float>(100, 0.5f)}), "beep"};
}

// Each step moves playback by step times pitch. Three steps of 0.25 s at pitch 2 give 1.5 s, which
// wraps to 0.5 in a looping one-second clip; one step of 7.5 s must drop seven whole lengths at
// once.
TEST(SoundSource, PlaybackLoopsOrEnds) {
    const struct {
        bool withClip, loop;
        float pitch;
        int steps;
        float step;  // s
        bool playing;
        float time;  // s
        const char* what;
    } cases[] = {
        {true, false, 1, 5, 0.1f, true, 0.5f, "half way through"},
        {true, false, 1, 12, 0.1f, false, 0, "past the end: stopped and rewound"},
        {true, true, 1, 1, 1.25f, true, 0.25f, "looping wraps at the clip length"},
        {true, true, 2, 3, 0.25f, true, 0.5f, "pitch 2 plays twice as fast"},
        {true, true, 1, 35, 0.1f, true, 0.5f, "many wraps in small steps"},
        {true, true, 1, 1, 7.5f, true, 0.5f, "many wraps in one long step"},
        {true, false, 0, 10, 0.1f, true, 0, "no pitch, no progress"},
        {false, true, 1, 10, 0.1f, true, 0, "without a clip: nothing plays, the flag stays"},
    };
    for (const auto& c : cases) {
        SoundSource source;
        if (c.withClip) source.clip = oneSecondClip();
        source.loop = c.loop;
        source.pitch = c.pitch;
        source.play();
        for (int i = 0; i < c.steps; ++i) source.advance(c.step);
        EXPECT_EQ(source.isPlaying(), c.playing) << c.what;
        // The tolerance absorbs the rounding that builds up when 0.1f is added many times, 35
        // times in the longest case.
        EXPECT_NEAR(source.time(), c.time, 1e-4f) << c.what;
        EXPECT_EQ(source.loop, c.loop) << c.what;
    }
}

TEST(SoundSource, StopRewindsAndPlayStartsOver) {
    SoundSource source;
    source.clip = oneSecondClip();
    source.loop = true;
    source.play();
    source.advance(0.4f);
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0);
    source.advance(0.3f);  // a stopped source stands still
    EXPECT_FLOAT_EQ(source.time(), 0);
    source.play();
    // 0.9 + 0.2 passes the end by 0.1, and looping carries that remainder over to the start. A
    // seek beyond the end does not wrap like this: it is clamped to the clip's length even though
    // loop is set.
    source.setTime(0.9f);
    source.advance(0.2f);
    EXPECT_NEAR(source.time(), 0.1f, 1e-5f);
    source.setTime(5);  // kept within the clip
    EXPECT_FLOAT_EQ(source.time(), 1);
}

class SoundFile : public ::testing::Test {
protected:
    // The body runs after both members exist, so the files are written once the world is already
    // built on the directory, but before a test loads a scene. The components and the clip library
    // must be registered before loading too, since the scenes name both.
    SoundFile() {
        std::filesystem::create_directories(content.path() / "scenes");
        content.write("build.json", R"({ "scenes": ["track", "bad"] })");
        content.write("scenes/track.json", R"({ "objects": [
            { "name": "Car", "components": [
                { "type": "soundSource", "clip": "engine_idle", "loop": true, "playOnAwake": true, "volume": 0.5,
                  "pitch": 1.5, "spatialBlend": 0.8, "dopplerLevel": 0.3, "minDistance": 2, "maxDistance": 90 } ],
              "children": [ { "name": "Tyres",
                              "components": [ { "type": "soundSource", "clip": "skid", "loop": true } ] } ] }
        ] })");
        content.write("scenes/bad.json", R"({ "objects": [
            { "name": "Car", "components": [ { "type": "soundSource", "clip": "horn" } ] } ] })");
        registerAudioComponents(world.components());
        registerClipLibrary(world.engine().content());
    }
    // Declared before world because members are built in this order and world takes its path; it
    // also outlives world on destruction.
    TempDirectory content;
    TestWorld world{content.path()};
};

TEST_F(SoundFile, FieldsAndClipsComeFromTheFileAndPlayOnAwakeStarts) {
    ASSERT_TRUE(world.engine().scenes().load("track"));
    world.frame();
    const SceneObject* car = world.engine().scene()->find("Car");
    const auto& engine = *car->getComponent<SoundSource>();
    ASSERT_TRUE(engine.clip);
    EXPECT_EQ(engine.clip.name(), "engine_idle");
    EXPECT_EQ(engine.clip->name, "engine_idle");
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_TRUE(engine.loop);
    EXPECT_FLOAT_EQ(engine.volume, 0.5f);
    EXPECT_FLOAT_EQ(engine.pitch, 1.5f);
    EXPECT_FLOAT_EQ(engine.spatialBlend, 0.8f);
    EXPECT_FLOAT_EQ(engine.dopplerLevel, 0.3f);
    EXPECT_FLOAT_EQ(engine.minDistance, 2);
    EXPECT_FLOAT_EQ(engine.maxDistance, 90);

    const auto& skid = *car->findChild("Tyres")->getComponent<SoundSource>();
    EXPECT_EQ(skid.clip.name(), "skid");
    // The Tyres source leaves out playOnAwake, so it must stay stopped although its clip is set
    // and it loops.
    EXPECT_FALSE(skid.isPlaying());
}

TEST_F(SoundFile, AnUnknownClipRefusesTheScene) {
    ASSERT_TRUE(world.engine().scenes().load("track"));
    world.frame();
    LogCapture log;
    EXPECT_FALSE(world.engine().scenes().load("bad"));
    EXPECT_TRUE(log.contains("scenes/bad.json: objects[0].components[0].clip: unknown sound 'horn'")) << log.joined();
    // Another frame runs before the check, so a switch of scene put off until the next frame would
    // show up here too.
    world.frame();
    EXPECT_EQ(world.engine().scenes().activeSceneName(), "track");
}

}  // namespace
}  // namespace redline::testing
