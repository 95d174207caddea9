#include "platform/audio/clip_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>
#include <random>
#include <utility>
#include <variant>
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
struct EngineNote {
    double lowest;   // Hz
    double seconds;  // about this long; rounded to whole periods
};

std::int64_t periodsIn(const EngineNote& note) { return std::llround(note.lowest * note.seconds); }

std::size_t frameCount(const EngineNote& note) {
    return static_cast<std::size_t>(std::llround(static_cast<double>(periodsIn(note)) * kSampleRate / note.lowest));
}

// The values of `value(k)` for the phase steps k = (multiple × i) mod count that samples i = 0, 1, ...
// meet. They repeat after count / gcd(multiple, count) samples, so only that many are worked out:
// the engine notes need a few hundred sines per partial instead of one per sample.
template <typename Value>
std::vector<double> repeatingSteps(std::int64_t multiple, std::int64_t count, Value value) {
    std::vector<double> values(static_cast<std::size_t>(count / std::gcd(multiple, count)));
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = value((multiple * static_cast<std::int64_t>(i)) % count);
    return values;
}

std::vector<float> synthesise(const EngineNote& note) {
    // Relative strength of partials 1, 2, ...: firing harmonics (even) dominate, odd ones add rumble.
    static constexpr float kPartials[] = {0.35f, 1.0f, 0.25f, 0.55f, 0.15f, 0.35f, 0.1f, 0.22f,
                                          0.08f, 0.15f, 0.06f, 0.1f, 0.05f, 0.07f, 0.04f, 0.05f};
    constexpr double kHighestPartial = 6000;  // Hz: above it the note only hisses
    constexpr double kRoughness = 7;          // Hz of the uneven firing's slow amplitude wobble

    const std::int64_t periods = periodsIn(note);
    const auto count = static_cast<std::int64_t>(frameCount(note));
    const auto wobbles = std::max<std::int64_t>(1, std::llround(kRoughness * note.seconds));
    const auto turn = [count](std::int64_t step) { return kTwoPi * static_cast<double>(step) / static_cast<double>(count); };

    std::vector<std::vector<double>> partials;
    for (std::size_t p = 0; p < std::size(kPartials); ++p) {
        const auto harmonic = static_cast<std::int64_t>(p + 1);
        if (static_cast<double>(harmonic) * note.lowest > kHighestPartial) break;
        const double phase = 0.7 * static_cast<double>(harmonic * harmonic);  // spreads the peaks
        // Whole-number phase steps modulo the clip length keep every partial exactly periodic.
        partials.push_back(repeatingSteps(harmonic * periods, count, [&](std::int64_t step) {
            return static_cast<double>(kPartials[p]) * std::sin(turn(step) + phase);
        }));
    }
    const std::vector<double> wobble =
        repeatingSteps(wobbles, count, [&](std::int64_t step) { return 1 + 0.12 * std::sin(turn(step)); });

    std::vector<float> samples(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double sample = 0;
        for (const std::vector<double>& partial : partials) sample += partial[i % partial.size()];
        samples[i] = static_cast<float>(sample * wobble[i % wobble.size()]);
    }
    normalise(samples, 0.8f);
    return samples;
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
struct FilteredNoise {
    double seconds;
    std::uint32_t seed;
    std::array<Band, 2> bands;
};

std::size_t frameCount(const FilteredNoise& noise) {
    return static_cast<std::size_t>(std::llround(noise.seconds * kSampleRate));
}

std::vector<float> synthesise(const FilteredNoise& recipe) {
    const std::size_t count = frameCount(recipe);
    std::mt19937 random(recipe.seed);
    std::vector<double> noise(count);
    for (double& n : noise) n = static_cast<double>(random()) / static_cast<double>(std::mt19937::max()) * 2 - 1;

    std::vector<std::pair<BandPass, double>> filters;  // with their gains
    for (const Band& band : recipe.bands) filters.emplace_back(BandPass(band.centre, band.q), band.gain);
    std::vector<float> samples(count);
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < count; ++i) {
            double sample = 0;
            for (auto& [filter, gain] : filters) sample += gain * filter(noise[i]);
            samples[i] = static_cast<float>(sample);
        }
    normalise(samples, 0.7f);
    return samples;
}

struct ClipRecipe {
    std::string_view name;
    std::variant<EngineNote, FilteredNoise> recipe;
};

const ClipRecipe kClips[] = {
    {"engine_idle", EngineNote{45, 1}},
    {"engine_low", EngineNote{70, 1}},
    {"engine_mid", EngineNote{110, 1}},
    {"engine_high", EngineNote{165, 1}},
    // A squeal: a narrow band where rubber sings, and its higher overtone.
    {"skid", FilteredNoise{2, 0x51d, {{{1200, 5, 1}, {2600, 7, 0.5}}}}},
    // A rush: broad noise weighted to the middle of hearing.
    {"nitro", FilteredNoise{2, 0x417, {{{900, 0.7, 1}, {3500, 0.8, 0.6}}}}},
};

}  // namespace

std::shared_ptr<const SoundClip> synthesiseClip(std::string_view name) {
    for (const ClipRecipe& recipe : kClips)
        if (recipe.name == name)
            return std::visit(
                [name](const auto& how) {
                    return std::make_shared<const SoundClip>(std::string(name), kSampleRate, frameCount(how),
                                                             [how] { return synthesise(how); });
                },
                recipe.recipe);
    return nullptr;
}

void registerClipLibrary(ContentLibrary& content) { content.registerAssetKind<SoundClip>(synthesiseClip); }

}  // namespace redline
