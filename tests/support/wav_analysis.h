#pragma once
// Recorded sound for tests that listen: readWav loads a RIFF WAV (16-bit PCM or 32-bit float, any
// channel count, plain or extensible header); rms gives a channel's level over a time window and
// dominantFrequency its strongest frequency there (Hann-windowed, zero-padded FFT with a parabolic
// peak fit: within 1 % from 50 to 2000 Hz for windows of 0.1 s or more).
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace redline::testing {

struct Wav {
    int sampleRate = 0;                        // Hz
    std::vector<std::vector<float>> channels;  // −1..1, one list per channel (left, right, ...)

    double seconds() const {
        return channels.empty() || sampleRate <= 0 ? 0 : static_cast<double>(channels[0].size()) / sampleRate;
    }
};

namespace wav_detail {

inline std::uint32_t little(const std::vector<unsigned char>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | std::uint32_t{bytes[at + static_cast<std::size_t>(i)]};
    return value;
}

// Sample indices [first, last) of a time window, kept within the recording.
inline std::pair<std::size_t, std::size_t> window(const Wav& wav, double from, double to) {
    const std::size_t count = wav.channels.empty() ? 0 : wav.channels[0].size();
    const auto index = [&](double t) {
        return static_cast<std::size_t>(std::clamp(t * wav.sampleRate, 0.0, static_cast<double>(count)));
    };
    return {index(from), std::max(index(from), index(to))};
}

inline void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
        for (std::size_t start = 0; start < n; start += len) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
                const auto even = a[start + k], odd = a[start + k + len / 2] * w;
                a[start + k] = even + odd;
                a[start + k + len / 2] = even - odd;
            }
        }
    }
}

}  // namespace wav_detail

// Throws std::runtime_error naming the file and what is wrong with it.
inline Wav readWav(const std::filesystem::path& file) {
    const auto fail = [&](const std::string& why) { return std::runtime_error(file.string() + ": " + why); };
    std::ifstream in(file, std::ios::binary);
    if (!in) throw fail("cannot be opened");
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw fail("not a RIFF WAVE file");

    std::uint32_t format = 0, channels = 0, rate = 0, bits = 0;
    std::size_t dataAt = 0, dataSize = 0;
    bool haveData = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::size_t size = wav_detail::little(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        const std::size_t available = std::min(size, bytes.size() - body);
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
            if (available < 16) throw fail("the format chunk is too short");
            format = wav_detail::little(bytes, body, 2);
            channels = wav_detail::little(bytes, body + 2, 2);
            rate = wav_detail::little(bytes, body + 4, 4);
            bits = wav_detail::little(bytes, body + 14, 2);
            // The extensible header names the real format in the first two bytes of its sub-format.
            if (format == 0xFFFE) {
                if (available < 26) throw fail("the extensible format chunk is too short");
                format = wav_detail::little(bytes, body + 24, 2);
            }
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            // A writer that never finished leaves the size unset: take what the file holds.
            dataAt = body;
            dataSize = available;
            haveData = true;
            break;
        }
        at = body + size + (size & 1);
    }
    const bool pcm16 = format == 1 && bits == 16, float32 = format == 3 && bits == 32;
    if (!pcm16 && !float32)
        throw fail("format " + std::to_string(format) + " with " + std::to_string(bits) +
                   "-bit samples is neither 16-bit PCM nor 32-bit float");
    if (channels == 0 || rate == 0) throw fail("no channels or no sample rate");
    if (!haveData) throw fail("no data chunk");

    Wav wav;
    wav.sampleRate = static_cast<int>(rate);
    wav.channels.assign(channels, {});
    const std::size_t sampleBytes = bits / 8, frames = dataSize / (sampleBytes * channels);
    for (auto& channel : wav.channels) channel.reserve(frames);
    for (std::size_t frame = 0; frame < frames; ++frame)
        for (std::size_t c = 0; c < channels; ++c) {
            const std::size_t at = dataAt + (frame * channels + c) * sampleBytes;
            const std::uint32_t raw = wav_detail::little(bytes, at, static_cast<int>(sampleBytes));
            float sample;
            if (pcm16) {
                sample = static_cast<float>(static_cast<std::int16_t>(raw)) / 32768.0f;
            } else {
                std::memcpy(&sample, &raw, sizeof sample);
            }
            wav.channels[c].push_back(sample);
        }
    return wav;
}

// Root mean square of one channel between two times (s); 0 for an empty window.
inline double rms(const Wav& wav, std::size_t channel, double from, double to) {
    const auto [first, last] = wav_detail::window(wav, from, to);
    if (first == last) return 0;
    double sum = 0;
    for (std::size_t i = first; i < last; ++i) sum += static_cast<double>(wav.channels.at(channel)[i]) *
                                                     static_cast<double>(wav.channels.at(channel)[i]);
    return std::sqrt(sum / static_cast<double>(last - first));
}

// The frequency (Hz) with the most energy in one channel between two times, above 20 Hz; 0 when
// the window is silent.
inline double dominantFrequency(const Wav& wav, std::size_t channel, double from, double to) {
    const auto [first, last] = wav_detail::window(wav, from, to);
    const std::size_t count = last - first;
    std::size_t size = 1;
    // Padding to at least a second of samples puts the bins under 1 Hz apart before the peak fit.
    while (size < std::max(count * 4, static_cast<std::size_t>(wav.sampleRate))) size <<= 1;
    std::vector<std::complex<double>> spectrum(size);
    for (std::size_t i = 0; i < count; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) /
                                                 static_cast<double>(std::max<std::size_t>(count - 1, 1)));
        spectrum[i] = hann * static_cast<double>(wav.channels.at(channel)[first + i]);
    }
    wav_detail::fft(spectrum);

    const double binHz = static_cast<double>(wav.sampleRate) / static_cast<double>(size);
    const auto lowest = static_cast<std::size_t>(std::ceil(20 / binHz));
    std::size_t peak = 0;
    double loudest = 0;
    for (std::size_t bin = std::max<std::size_t>(lowest, 1); bin + 1 < size / 2; ++bin)
        if (std::abs(spectrum[bin]) > loudest) {
            loudest = std::abs(spectrum[bin]);
            peak = bin;
        }
    if (peak == 0 || loudest < 1e-9) return 0;
    // A parabola through the log magnitudes of the peak and its neighbours finds it between bins.
    const double before = std::log(std::abs(spectrum[peak - 1]) + 1e-30), at = std::log(loudest),
                 after = std::log(std::abs(spectrum[peak + 1]) + 1e-30);
    const double curvature = before - 2 * at + after;
    const double shift = curvature < 0 ? 0.5 * (before - after) / curvature : 0;
    return (static_cast<double>(peak) + shift) * binHz;
}

}  // namespace redline::testing
