// Without any output the game runs on silent. In a program of its own: the output library reads
// which outputs it may use once per process.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/sound.h"
#include "platform/audio/sound_device.h"
#include "platform/core/log.h"
#include "platform/render/presentation_clock.h"
#include "platform/scene/scene.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

TEST(SilentSoundDevice, WithNoOutputOneWarningSaysSoAndPlaybackStillMovesOn) {
    setenv("ALSOFT_DRIVERS", "none-at-all", 1);  // names no output the library knows
    LogCapture log;
    TestWorld world;
    world.engine().addSystem(std::make_unique<PresentationClock>());
    auto device = openSoundDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->isOpen());
    world.engine().addSystem(std::move(device));

    auto& source = world.scene().createObject("Car").addComponent<SoundSource>();
    source.clip = {std::make_shared<const SoundClip>(SoundClip{"hum", 100, std::vector<float>(200, 0.5f)}), "hum"};
    source.loop = true;
    source.play();
    world.frames(30, 1.0f / 60);
    EXPECT_NEAR(source.time(), 0.5f, 1e-4f);

    ASSERT_EQ(log.lines().size(), 1u) << log.joined();
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.lines()[0].text, "sound: no sound device could be opened; the game runs silent");
}

}  // namespace
}  // namespace redline::testing
