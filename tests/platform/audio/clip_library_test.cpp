/*
 * Checks the clips that synthesiseClip builds by name. The tests measure the samples themselves:
 * loudness, the step across the loop point and the repeat period, found by correlating a clip with
 * a shifted copy of itself. Others cover samples that are made only on first request and the null
 * result for names without a clip.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/clip_library.h"

namespace redline::testing {
namespace {

const char* const kClipNames[] = {"engine_idle", "engine_low", "engine_mid", "engine_high", "skid", "nitro"};

// Samples of the period the waveform repeats at: the first lag, after the correlation has fallen
// away, where the clip matches itself shifted.
std::size_t period(const std::vector<float>& s) {
    // A quarter of the clip bounds both the window and the lag, so i + lag stays below half the
    // clip and never runs past its end.
    const std::size_t window = s.size() / 4;
    const auto correlation = [&](std::size_t lag) {
        double both = 0, first = 0, second = 0;
        for (std::size_t i = 0; i < window; ++i) {
            const double a = s[i], b = s[i + lag];
            both += a * b;
            first += a * a;
            second += b * b;
        }
        return both / std::sqrt(first * second);
    };
    // Neighbouring samples of a smooth wave are nearly alike, so tiny lags already score close to
    // 1. A match counts only once the score has dropped below 0.5; otherwise the search could
    // return lag 1.
    bool fell = false;
    for (std::size_t lag = 1; lag < window; ++lag) {
        const double c = correlation(lag);
        if (c < 0.5) fell = true;
        if (fell && c > 0.95) return lag;
    }
    return 0;
}

TEST(ClipLibrary, EveryClipIsAudibleAndLoopsWithoutASeam) {
    for (const char* name : kClipNames) {
        const auto clip = synthesiseClip(name);
        ASSERT_NE(clip, nullptr) << name;
        const auto& s = clip->samples();
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sampleRate, 44100) << name;
        EXPECT_GE(clip->length(), 0.5f) << name;
        float loudest = 0, biggestStep = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            loudest = std::max(loudest, std::abs(s[i]));
            if (i > 0) biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
        }
        EXPECT_GT(loudest, 0.3f) << name;
        EXPECT_LE(loudest, 1.0f) << name;
        // From the last sample back to the first is a step like any other in the clip: no click.
        EXPECT_LE(std::abs(s.front() - s.back()), biggestStep) << name;
    }
}

TEST(ClipLibrary, EngineNotesRiseFromIdleToHigh) {
    std::size_t previous = 0;
    for (const char* name : {"engine_idle", "engine_low", "engine_mid", "engine_high"}) {
        // A shorter period is a higher note, hence the falling numbers expected below. The
        // temporary clip lives until this full expression ends, long enough for period to read its
        // samples by reference.
        const std::size_t samples = period(synthesiseClip(name)->samples());
        ASSERT_GT(samples, 0u) << name << " has no steady period";
        if (previous) {
            EXPECT_LT(samples, previous) << name << " is not higher than the note before";
        }
        previous = samples;
    }
}

TEST(ClipLibrary, AClipKnowsItsLengthBeforeItsSamplesAreMade) {
    const auto clip = synthesiseClip("engine_idle");
    ASSERT_NE(clip, nullptr);
    // The order matters: length() must answer while this is still false, and the samples() call
    // below is what turns it true.
    EXPECT_FALSE(clip->isSynthesised());
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    EXPECT_EQ(clip->samples().size(), clip->frameCount());
    EXPECT_TRUE(clip->isSynthesised());
}

TEST(ClipLibrary, UnknownNamesHaveNoClip) {
    EXPECT_EQ(synthesiseClip("horn"), nullptr);
    EXPECT_EQ(synthesiseClip(""), nullptr);
}

}  // namespace
}  // namespace redline::testing
