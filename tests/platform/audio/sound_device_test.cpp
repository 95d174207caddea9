// The sound device heard through the output library's wave writer, which records the mix into a
// file at real-time pace: each case plays a small scene for a few tenths of a second of real frames
// and measures the recording.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/sound.h"
#include "platform/audio/sound_device.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/presentation_clock.h"
#include "platform/scene/scene.h"
#include "tests/support/test_world.h"
#include "tests/support/wav_analysis.h"

namespace redline::testing {
namespace {

constexpr int kRate = 44100;               // Hz
constexpr double kListenSeconds = 0.3;     // of real frames per case
constexpr double kFrom = 0.1, kTo = 0.28;  // s: measured once the mix has settled, before the device closes
constexpr double kAudible = 0.05;          // RMS
constexpr std::size_t kLeft = 0, kRight = 1;

// A sine of `hz` for each of the spans in turn, half of full scale.
Asset<SoundClip> toneClip(const std::vector<std::pair<double, double>>& hzForSeconds) {
    std::vector<float> samples;
    double phase = 0;
    for (const auto& [hz, seconds] : hzForSeconds)
        for (int i = 0; i < static_cast<int>(seconds * kRate); ++i) {
            samples.push_back(static_cast<float>(0.5 * std::sin(phase)));
            phase += 2 * std::numbers::pi * hz / kRate;
        }
    return {std::make_shared<const SoundClip>("tone", kRate, std::move(samples)), "tone"};
}

// 22 whole periods, so it loops without a seam.
Asset<SoundClip> note220() { return toneClip({{220, 0.1}}); }

SoundSource& playingSource(Scene& scene, Vec3 position, float spatialBlend, const Asset<SoundClip>& clip = note220()) {
    SceneObject& object = scene.createObject("Source");
    object.transform().setPosition(position);
    auto& source = object.addComponent<SoundSource>();
    source.clip = clip;
    source.loop = true;
    source.spatialBlend = spatialBlend;
    source.minDistance = 10;
    source.play();
    return source;
}

SceneObject& cameraAt(Scene& scene, Vec3 position, float yawDegrees = 0) {
    SceneObject& camera = scene.createObject("Camera");
    camera.addComponent<Camera>();
    camera.transform().setPosition(position);
    camera.transform().setEulerAngles({0, yawDegrees, 0});
    return camera;
}

class HeardSound : public ::testing::Test {
protected:
    // The output library reads its settings once per process, so every test of a run shares them.
    static void SetUpTestSuite() {
        directory() = std::filesystem::temp_directory_path() / ("redline_sound_device_" + std::to_string(getpid()));
        std::filesystem::create_directories(directory());
        const auto config = directory() / "alsoft.conf";
        std::ofstream(config) << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=float32\nfrequency="
                              << kRate << "\nhrtf=false\n[wave]\nfile=" << output().string() << "\n";
        setenv("ALSOFT_CONF", config.c_str(), 1);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(directory()); }

    static std::filesystem::path& directory() {
        static std::filesystem::path path;
        return path;
    }
    static std::filesystem::path output() { return directory() / "out.wav"; }

    // Seconds of sound in the file so far (the writer's extensible header takes 68 bytes).
    static double recordedSeconds() {
        std::error_code error;
        const auto bytes = static_cast<double>(std::filesystem::file_size(output(), error));
        return error ? 0 : (bytes - 68) / (kRate * 2 * sizeof(float));
    }

    // Plays what `build` puts in a fresh scene for `seconds` of real frames, calling `beforeFrame`
    // with each frame's time first, and returns the recording once the device has closed.
    Wav listen(const std::function<void(TestWorld&)>& build, const std::function<void(float)>& beforeFrame = {},
               double seconds = kListenSeconds) {
        // The writer runs behind the frames by its update period, more on a busy machine: frames go
        // on until it has caught up, for a few seconds at most.
        constexpr double kMostLag = 3;  // s
        {
            TestWorld world;
            world.engine().addSystem(std::make_unique<PresentationClock>());
            auto device = openSoundDevice();
            if (!device->isOpen()) {
                ADD_FAILURE() << "the wave writer did not open";
                return {};
            }
            world.engine().addSystem(std::move(device));
            build(world);
            using Clock = std::chrono::steady_clock;
            const auto start = Clock::now();
            auto last = start;
            for (double elapsed = 0; elapsed < seconds || (recordedSeconds() < seconds && elapsed < seconds + kMostLag);
                 elapsed = std::chrono::duration<double>(last - start).count()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                const auto now = Clock::now();
                const float frameSeconds = std::chrono::duration<float>(now - last).count();
                last = now;
                if (beforeFrame) beforeFrame(frameSeconds);
                world.frame(frameSeconds);
            }
        }
        const Wav wav = readWav(output());
        EXPECT_EQ(wav.channels.size(), 2u);
        EXPECT_GE(wav.seconds(), seconds) << "the writer fell behind the frames";
        return wav;
    }
};

TEST_F(HeardSound, ALoopingNotePlaysOnAndPitchTwoDoublesIt) {
    const struct {
        float pitch;
        double hz;
    } cases[] = {{1, 220}, {2, 440}};
    for (const auto& c : cases) {
        // The clip lasts a tenth of a second: all that is heard later comes from looping.
        const Wav wav = listen([&](TestWorld& world) { playingSource(world.scene(), {}, 0).pitch = c.pitch; });
        for (std::size_t channel : {kLeft, kRight}) {
            EXPECT_GT(rms(wav, channel, kFrom, kTo), kAudible) << "pitch " << c.pitch;
            EXPECT_NEAR(dominantFrequency(wav, channel, kFrom, kTo), c.hz, c.hz * 0.03) << "pitch " << c.pitch;
        }
    }
}

TEST_F(HeardSound, PlaybackStartsWhereTheGameSeeksTo) {
    const Asset<SoundClip> lowThenHigh = toneClip({{220, 0.5}, {660, 0.5}});
    const struct {
        float seek;  // s
        double hz;
    } cases[] = {{0, 220}, {0.5f, 660}};
    for (const auto& c : cases) {
        const Wav wav = listen([&](TestWorld& world) {
            SoundSource& source = playingSource(world.scene(), {}, 0, lowThenHigh);
            source.loop = false;
            source.setTime(c.seek);
        });
        EXPECT_NEAR(dominantFrequency(wav, kLeft, kFrom, kTo), c.hz, c.hz * 0.03) << "from " << c.seek << " s";
    }
}

TEST_F(HeardSound, SourcesFadeWithTheirDistanceFromTheCameraUntilTheirMaxDistance) {
    // The camera stands away from the origin, so a listener left there would hear every case far off.
    const Vec3 camera{40, 0, -30};
    const auto levelAt = [&](float distance, float spatialBlend, float maxDistance) {
        const Wav wav = listen([&](TestWorld& world) {
            cameraAt(world.scene(), camera);
            SoundSource& source = playingSource(world.scene(), camera + Vec3{0, 0, distance}, spatialBlend);
            source.minDistance = 2;
            source.maxDistance = maxDistance;
        });
        return rms(wav, kLeft, kFrom, kTo);
    };
    const double near = levelAt(2, 1, 500);
    ASSERT_GT(near, kAudible);
    const struct {
        float distance, spatialBlend, maxDistance;
        double share;  // of the level at minDistance
        const char* what;
    } cases[] = {
        {20, 1, 500, 0.1, "ten times minDistance away: a tenth"},
        {60, 1, 20, 0.1, "beyond maxDistance: no quieter than at it"},
        {20, 0.5f, 500, 0.2, "half positional: heard from half way"},
    };
    for (const auto& c : cases) {
        const double share = levelAt(c.distance, c.spatialBlend, c.maxDistance) / near;
        EXPECT_NEAR(share, c.share, c.share * 0.2) << c.what;
    }
}

TEST_F(HeardSound, PositionalSourcesArePannedAsTheCameraLooksAndFlatOnesAreCentred) {
    const struct {
        bool camera;
        float cameraYaw;  // degrees: 90 looks along +x
        Vec3 source;
        float spatialBlend;
        int side;  // −1 louder on the left, 0 centred, 1 louder on the right
        const char* what;
    } cases[] = {
        {false, 0, {5, 0, 0}, 1, 1, "to the right of a listener at the origin"},
        {false, 0, {-5, 0, 0}, 1, -1, "to the left"},
        {false, 0, {5, 0, 0}, 0, 0, "flat: centred wherever it is"},
        {true, 90, {0, 0, 5}, 1, -1, "ahead in the world, on the left of a camera turned right"},
    };
    for (const auto& c : cases) {
        const Wav wav = listen([&](TestWorld& world) {
            if (c.camera) cameraAt(world.scene(), {}, c.cameraYaw);
            playingSource(world.scene(), c.source, c.spatialBlend);
        });
        const double left = rms(wav, kLeft, kFrom, kTo), right = rms(wav, kRight, kFrom, kTo);
        ASSERT_GT(left + right, kAudible) << c.what;
        if (c.side == 0) {
            EXPECT_NEAR(left / right, 1, 0.05) << c.what;
        } else {
            const double louder = c.side > 0 ? right : left, quieter = c.side > 0 ? left : right;
            EXPECT_GT(louder, 1.5 * quieter) << c.what;
        }
    }
}

TEST_F(HeardSound, ApproachingSourcesSoundHigherAndRecedingOnesLower) {
    constexpr float kSpeed = 40;  // m/s
    const struct {
        float sourceStart, sourceVelocity, listenerVelocity;  // m, m/s along z
        float dopplerLevel;
        double hz;  // the 220 Hz note as heard
        const char* what;
    } cases[] = {
        {30, -kSpeed, 0, 1, 249.0, "approaching: 343.3 / (343.3 − 40) higher"},
        {10, kSpeed, 0, 1, 197.0, "receding: 343.3 / (343.3 + 40) lower"},
        {60, 0, kSpeed, 1, 245.6, "the listener approaching: (343.3 + 40) / 343.3 higher"},
        {30, -kSpeed, 0, 0.5f, 233.6, "half the level: as if at half the speed"},
        {30, -kSpeed, 0, 0, 220.0, "no Doppler level, no shift"},
    };
    for (const auto& c : cases) {
        SceneObject* sourceObject = nullptr;
        SceneObject* camera = nullptr;
        const Wav wav = listen(
            [&](TestWorld& world) {
                camera = &cameraAt(world.scene(), {});
                SoundSource& source = playingSource(world.scene(), {0, 0, c.sourceStart}, 1);
                source.minDistance = 100;  // the level stays put while it moves
                source.dopplerLevel = c.dopplerLevel;
                sourceObject = &source.object();
            },
            [&](float seconds) {
                sourceObject->transform().setPosition(sourceObject->transform().position() +
                                                      Vec3{0, 0, c.sourceVelocity * seconds});
                camera->transform().setPosition(camera->transform().position() +
                                                Vec3{0, 0, c.listenerVelocity * seconds});
            });
        EXPECT_NEAR(dominantFrequency(wav, kLeft, kFrom, kTo), c.hz, c.hz * 0.03) << c.what;
    }
}

TEST_F(HeardSound, StoppedHiddenOrDestroyedSourcesFallSilentQuietly) {
    constexpr double kChangeAt = 0.15;  // s
    const struct {
        void (*change)(TestWorld&, SoundSource&);
        const char* what;
    } cases[] = {
        {[](TestWorld&, SoundSource& s) { s.stop(); }, "stopped"},
        {[](TestWorld&, SoundSource& s) { s.object().setActive(false); }, "its object made inactive"},
        {[](TestWorld& w, SoundSource& s) { w.scene().destroy(s.object()); }, "its object destroyed"},
        {[](TestWorld& w, SoundSource&) { w.engine().scenes().openEmptyScene("next"); }, "its scene replaced"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        TestWorld* running = nullptr;
        SoundSource* source = nullptr;
        double elapsed = 0;
        const Wav wav = listen(
            [&](TestWorld& world) {
                running = &world;
                source = &playingSource(world.scene(), {}, 0);
            },
            [&](float seconds) {
                elapsed += static_cast<double>(seconds);
                if (source && elapsed >= kChangeAt) {
                    c.change(*running, *source);
                    source = nullptr;
                }
            },
            0.4);
        EXPECT_GT(rms(wav, kLeft, 0.05, kChangeAt - 0.02), kAudible) << c.what;
        EXPECT_LT(rms(wav, kLeft, kChangeAt + 0.1, 0.38), 1e-4) << c.what;
        EXPECT_TRUE(log.lines().empty()) << c.what << ": " << log.joined();
    }
}

TEST_F(HeardSound, MoreSourcesThanTheMixerHoldsAreReportedOnce) {
    LogCapture log;
    TestWorld world;
    world.engine().addSystem(openSoundDevice());
    for (int i = 0; i < 300; ++i) playingSource(world.scene(), {}, 0);
    world.frames(3);
    ASSERT_EQ(log.lines().size(), 1u) << log.joined();
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.contains("no free source")) << log.joined();
}

}  // namespace
}  // namespace redline::testing
