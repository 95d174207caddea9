// A race heard as a player hears it: the executable in a window (SDL's offscreen driver) with its
// sound recorded by OpenAL Soft's wave writer, then listened to.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/app/run_redline.h"
#include "tests/support/wav_analysis.h"

namespace {

using namespace redline::testing;

constexpr double kWindow = 0.25;  // s of recording per measurement

TEST(Heard, TheEngineIsAudibleAndItsPitchRisesFromIdleWithTheRevs) {
    const auto dir = std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-heard";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto recording = dir / "race.wav";
    std::ofstream(dir / "alsoft.conf") << "[general]\ndrivers=wave\n[wave]\nfile=" << recording.string() << "\n";

    // Real-time frames, so what is heard keeps pace with the race: a four-second countdown at idle,
    // then the autopilot driving off through the gears.
    const auto run = runCommand("ALSOFT_CONF=" + (dir / "alsoft.conf").string() + " SDL_VIDEODRIVER=offscreen " REDLINE_EXECUTABLE
                                " --scene superMarioMap --autopilot --seconds 13 --width 320 --height 180 --data-dir " +
                                (dir / "data").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Wav wav = readWav(recording);
    ASSERT_GT(wav.seconds(), 12.0);

    // Idle: well inside the countdown (the scene takes a moment to load before it starts).
    const double idleFrom = 2.0;
    const double idleLevel = rms(wav, 0, idleFrom, idleFrom + kWindow);
    const double idlePitch = dominantFrequency(wav, 0, idleFrom, idleFrom + kWindow);
    EXPECT_GT(idleLevel, 0.005) << "the idling engine is silent";

    double loudest = 0;
    double highestPitch = 0;
    for (double from = 6; from + kWindow <= wav.seconds(); from += kWindow) {
        loudest = std::max(loudest, rms(wav, 0, from, from + kWindow));
        highestPitch = std::max(highestPitch, dominantFrequency(wav, 0, from, from + kWindow));
    }
    EXPECT_GT(loudest, 0.01) << "the engine under way is silent";
    EXPECT_GT(highestPitch, 1.5 * idlePitch) << "idle " << idlePitch << " Hz, highest under way " << highestPitch << " Hz";
}

}  // namespace
