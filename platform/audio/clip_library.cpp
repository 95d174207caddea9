#include "platform/audio/clip_library.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "platform/scene/content_library.h"

namespace redline {
namespace {

constexpr int kSampleRate = 44100;  // Hz
constexpr double kTwoPi = 2 * std::numbers::pi;

void normalise(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest > 0)
        for (float& s : samples) s *= peak / loudest;
}

// A steady engine note. Partials sit at whole multiples of the lowest one (one turn of the
// crankshaft pair; the firing note is the second partial), and the clip holds a whole number of
// its periods, so the waveform at the end runs straight on into the start.
SoundClip engineNote(std::string_view name, double lowest, double seconds) {
    // Relative strength of partials 1, 2, ...: firing harmonics (even) dominate, odd ones add rumble.
    static constexpr float kPartials[] = {0.35f, 1.0f, 0.25f, 0.55f, 0.15f, 0.35f, 0.1f, 0.22f,
                                          0.08f, 0.15f, 0.06f, 0.1f, 0.05f, 0.07f, 0.04f, 0.05f};
    constexpr double kHighestPartial = 6000;  // Hz: above it the note only hisses
    constexpr double kRoughness = 7;          // Hz of the uneven firing's slow amplitude wobble

    const auto periods = static_cast<std::int64_t>(std::llround(lowest * seconds));
    const auto count = static_cast<std::int64_t>(std::llround(static_cast<double>(periods) * kSampleRate / lowest));
    const auto wobbles = std::max<std::int64_t>(1, std::llround(kRoughness * seconds));

    SoundClip clip{std::string(name), kSampleRate, std::vector<float>(static_cast<std::size_t>(count))};
    for (std::int64_t i = 0; i < count; ++i) {
        double sample = 0;
        for (std::size_t p = 0; p < std::size(kPartials); ++p) {
            const auto harmonic = static_cast<std::int64_t>(p + 1);
            if (static_cast<double>(harmonic) * lowest > kHighestPartial) break;
            // Whole-number phase steps modulo the clip length keep every partial exactly periodic.
            const auto step = (harmonic * periods * i) % count;
            const double phase = 0.7 * static_cast<double>(harmonic * harmonic);  // spreads the peaks
            sample += static_cast<double>(kPartials[p]) *
                      std::sin(kTwoPi * static_cast<double>(step) / static_cast<double>(count) + phase);
        }
        const double wobble = 1 + 0.12 * std::sin(kTwoPi * static_cast<double>((wobbles * i) % count) /
                                                  static_cast<double>(count));
        clip.samples[static_cast<std::size_t>(i)] = static_cast<float>(sample * wobble);
    }
    normalise(clip.samples, 0.8f);
    return clip;
}

// A second-order filter section (the usual audio-cookbook band-pass).
struct BandPass {
    double b0, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    BandPass(double centre, double q) {
        const double w = kTwoPi * centre / kSampleRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    double operator()(double x) {
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

struct Band {
    double centre;  // Hz
    double q;
    double gain;
};

// White noise through a bank of band-passes. The bank runs over the noise twice and the second pass
// is kept: the filters then enter the clip's start in the state its end leaves them in, so the loop
// has no seam.
SoundClip filteredNoise(std::string_view name, double seconds, std::uint32_t seed, std::initializer_list<Band> bands) {
    const auto count = static_cast<std::size_t>(std::llround(seconds * kSampleRate));
    std::mt19937 random(seed);
    std::vector<double> noise(count);
    for (double& n : noise) n = static_cast<double>(random()) / static_cast<double>(std::mt19937::max()) * 2 - 1;

    std::vector<std::pair<BandPass, double>> filters;  // with their gains
    for (const Band& band : bands) filters.emplace_back(BandPass(band.centre, band.q), band.gain);
    SoundClip clip{std::string(name), kSampleRate, std::vector<float>(count)};
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < count; ++i) {
            double sample = 0;
            for (auto& [filter, gain] : filters) sample += gain * filter(noise[i]);
            clip.samples[i] = static_cast<float>(sample);
        }
    normalise(clip.samples, 0.7f);
    return clip;
}

struct ClipRecipe {
    std::string_view name;
    SoundClip (*make)(std::string_view name);
};

const ClipRecipe kClips[] = {
    {"engine_idle", [](std::string_view n) { return engineNote(n, 45, 1); }},
    {"engine_low", [](std::string_view n) { return engineNote(n, 70, 1); }},
    {"engine_mid", [](std::string_view n) { return engineNote(n, 110, 1); }},
    {"engine_high", [](std::string_view n) { return engineNote(n, 165, 1); }},
    // A squeal: a narrow band where rubber sings, and its higher overtone.
    {"skid", [](std::string_view n) { return filteredNoise(n, 2, 0x51d, {{1200, 5, 1}, {2600, 7, 0.5}}); }},
    // A rush: broad noise weighted to the middle of hearing.
    {"nitro", [](std::string_view n) { return filteredNoise(n, 2, 0x417, {{900, 0.7, 1}, {3500, 0.8, 0.6}}); }},
};

}  // namespace

std::shared_ptr<const SoundClip> synthesiseClip(std::string_view name) {
    for (const ClipRecipe& recipe : kClips)
        if (recipe.name == name) return std::make_shared<const SoundClip>(recipe.make(name));
    return nullptr;
}

void registerClipLibrary(ContentLibrary& content) { content.registerAssetKind<SoundClip>(synthesiseClip); }

}  // namespace redline
