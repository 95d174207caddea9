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

    // Real-time frames, so what is heard keeps pace with the race: every engine idles through the
    // countdown, then the player's revs up at full throttle from the green light.
    const auto run = runCommand("ALSOFT_CONF=" + (dir / "alsoft.conf").string() + " SDL_VIDEODRIVER=offscreen " REDLINE_EXECUTABLE
                                " --scene superMarioMap --seconds 12 --width 320 --height 180 --input " REDLINE_TEST_DATA_DIR
                                "/timelines/idle_then_full_throttle.json --data-dir " +
                                (dir / "data").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Wav wav = readWav(recording);
    ASSERT_GT(wav.seconds(), 10.0);

    // The engines start with the race scene; the recording starts with the program, so the scene's
    // first sound is looked for rather than assumed, and race time is measured from it.
    double start = -1;
    for (double from = 0; from + kWindow <= wav.seconds() && start < 0; from += kWindow / 5)
        if (rms(wav, 0, from, from + kWindow) > 0.005) start = from;
    ASSERT_GE(start, 0) << "nothing was heard";

    // Idling on the grid, the cars held still by the countdown: one steady note.
    const double idlePitch = dominantFrequency(wav, 0, start + 3.0, start + 3.0 + kWindow);
    EXPECT_NEAR(dominantFrequency(wav, 0, start + 2.5, start + 2.5 + kWindow), idlePitch, 0.05 * idlePitch);
    EXPECT_GT(rms(wav, 0, start + 3.0, start + 3.0 + kWindow), 0.01) << "the idling engine is silent";

    double highestPitch = 0;
    double quietest = 1;
    for (double from = start + 8; from + kWindow <= wav.seconds(); from += kWindow) {
        highestPitch = std::max(highestPitch, dominantFrequency(wav, 0, from, from + kWindow));
        quietest = std::min(quietest, rms(wav, 0, from, from + kWindow));
    }
    EXPECT_GT(quietest, 0.01) << "the engine under way falls silent";
    EXPECT_GT(highestPitch, 2 * idlePitch) << "idle " << idlePitch << " Hz, highest under way " << highestPitch << " Hz";
}

// The volumes chosen on the settings canvas are heard at the next start: the master volume over
// everything, the engine volume over the engines. Measured on the grid, where every engine idles.
TEST(Heard, TheSettingsCanvasVolumesScaleWhatIsHeard) {
    const auto dir = std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-heard-volume";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto level = [&](const std::string& name, const char* button) {
        const auto data = dir / name;
        if (button) {
            // Seven presses of "-": 100 % down to 30 %.
            std::ofstream timeline(dir / (name + ".json"));
            timeline << R"({ "events": [ { "time": 0.1, "click": "Main canvas/Settings" })";
            for (int i = 0; i < 7; ++i) timeline << R"(, { "time": )" << 0.2 + 0.1 * i << R"(, "click": "Settings/panel/)" << button << R"(" })";
            timeline << "] }";
            timeline.close();
            const auto garage = runRedline("--headless --seconds 1.2 --data-dir " + data.string() + " --input " + (dir / (name + ".json")).string());
            EXPECT_EQ(garage.exitCode, 0) << garage.output;
        }
        const auto recording = dir / (name + ".wav");
        std::ofstream(dir / "alsoft.conf") << "[general]\ndrivers=wave\n[wave]\nfile=" << recording.string() << "\n";
        const auto run = runCommand("ALSOFT_CONF=" + (dir / "alsoft.conf").string() + " SDL_VIDEODRIVER=offscreen " REDLINE_EXECUTABLE
                                    " --scene superMarioMap --seconds 3.8 --width 320 --height 180 --data-dir " + data.string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const Wav wav = readWav(recording);
        // From the scene's first sound on, the grid idles until the green light at 4 s of race time.
        for (double from = 0; from + 2.0 + kWindow <= wav.seconds(); from += kWindow / 5)
            if (rms(wav, 0, from, from + kWindow) > 0.001) return rms(wav, 0, from + 0.5, from + 2.0);
        return 0.0;
    };
    const double full = level("full", nullptr);
    ASSERT_GT(full, 0.005) << "the idling engines are silent";
    EXPECT_NEAR(level("master", "master volume down") / full, 0.3, 0.06);
    EXPECT_NEAR(level("engine", "engine volume down") / full, 0.3, 0.06);
}

}  // namespace
