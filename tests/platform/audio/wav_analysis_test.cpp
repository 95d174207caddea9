// The listening tests' measuring tools, on files written here with known tones.
#include "tests/support/wav_analysis.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "tests/platform/input/temp_directory.h"

namespace redline::testing {
namespace {

// The first two share a 16-byte format chunk and differ in format tag and sample width; the
// extensible one appends 24 bytes, making 40.
enum class Encoding { Pcm16, Float32, ExtensibleFloat32 };

// Appends the lowest bytes of value, least significant first, as WAV files store numbers: 44100
// (0xAC44) in 4 bytes becomes 44 AC 00 00. At most 4 bytes, as a larger shift would exceed the
// width of value.
void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// Interleaves the channels into a WAV file of the given encoding.
void writeWav(const std::filesystem::path& file, int rate, const std::vector<std::vector<float>>& channels,
              Encoding encoding) {
    const bool pcm = encoding == Encoding::Pcm16, extensible = encoding == Encoding::ExtensibleFloat32;
    const auto count = static_cast<std::uint32_t>(channels.size());
    // block is the size of one frame across all channels: two channels of 16 bits take 4 bytes.
    const std::uint32_t bits = pcm ? 16 : 32, block = count * bits / 8;
    std::string data;
    // The first channel sets the frame count, so there must be at least one channel and the others
    // must be no shorter.
    for (std::size_t i = 0; i < channels[0].size(); ++i)
        for (const auto& channel : channels) {
            if (pcm) {
                // Samples must lie within ±1 to fit 16 bits. The fraction is cut off: 0.5 becomes
                // 16383, and −0.5 becomes −16383, stored as 0xC001.
                put(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(channel[i] * 32767)), 2);
            } else {
                std::uint32_t raw;
                // Copies the float's bit pattern unchanged; a cast would convert its value to an
                // integer instead.
                std::memcpy(&raw, &channel[i], sizeof raw);
                put(data, raw, 4);
            }
        }
    std::string format;
    put(format, extensible ? 0xFFFE : pcm ? 1 : 3, 2);
    put(format, count, 2);
    put(format, static_cast<std::uint32_t>(rate), 4);
    put(format, static_cast<std::uint32_t>(rate) * block, 4);
    put(format, block, 2);
    put(format, bits, 2);
    if (extensible) {
        // Size of the extension that follows: 2 + 4 + 2 + 14 bytes.
        put(format, 22, 2);
        put(format, bits, 2);
        put(format, 0x4, 4);  // channel mask: front centre
        put(format, 3, 2);    // sub-format: IEEE float, then the rest of its identifier
        // The explicit length is needed because the literal begins with a zero byte, where a plain
        // C string would end.
        format += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 8 for each of the two chunk
    // headers, then their contents. With a 16-byte format chunk that is 36 plus the data.
    put(bytes, static_cast<std::uint32_t>(4 + 8 + format.size() + 8 + data.size()), 4);
    bytes += "WAVEfmt ";
    put(bytes, static_cast<std::uint32_t>(format.size()), 4);
    bytes += format + "data";
    put(bytes, static_cast<std::uint32_t>(data.size()), 4);
    bytes += data;
    // The temporary stream is flushed and closed at the end of this statement, so a caller can
    // read the file straight away.
    std::ofstream(file, std::ios::binary) << bytes;
}

std::vector<float> tone(double hz, double amplitude, int rate, double seconds) {
    // The count is truncated to whole samples. Each phase is worked out from the index, not summed
    // up, so rounding does not drift over a long tone.
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    const double step = 2 * std::numbers::pi * hz / rate;  // radians per sample
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(amplitude * std::sin(step * static_cast<double>(i)));
    return samples;
}

TEST(WavAnalysis, ReadsEveryEncodingWithItsLevelsPerChannel) {
    TempDirectory dir;
    for (Encoding encoding : {Encoding::Pcm16, Encoding::Float32, Encoding::ExtensibleFloat32}) {
        const auto file = dir.path() / "tone.wav";
        // A silent second channel shows up any mixing of channels: a reader that got the
        // interleaving wrong would leak the tone into it.
        const std::vector<float> silence(22050, 0.0f);
        writeWav(file, 22050, {tone(440, 0.5, 22050, 1), silence}, encoding);
        const Wav wav = readWav(file);
        ASSERT_EQ(wav.channels.size(), 2u);
        EXPECT_EQ(wav.sampleRate, 22050);
        EXPECT_NEAR(wav.seconds(), 1, 1e-9);
        EXPECT_NEAR(rms(wav, 0, 0.2, 0.8), 0.5 / std::numbers::sqrt2, 1e-3);  // a sine's RMS is its peak over √2
        EXPECT_EQ(rms(wav, 1, 0.2, 0.8), 0);
        EXPECT_EQ(rms(wav, 0, 2, 3), 0) << "a window past the end is empty";
        EXPECT_NEAR(dominantFrequency(wav, 0, 0.2, 0.8), 440, 440 * 0.01);
        EXPECT_EQ(dominantFrequency(wav, 1, 0.2, 0.8), 0) << "silence has no frequency";
    }
}

TEST(WavAnalysis, FindsTheDominantFrequencyAcrossTheRangeInShortWindows) {
    TempDirectory dir;
    const auto file = dir.path() / "tones.wav";
    for (double hz : {50.0, 97.0, 220.0, 1000.0, 1999.0}) {
        // A weaker overtone and a little hum must not pull the answer away from the strongest tone.
        std::vector<float> samples = tone(hz, 0.4, 44100, 0.5);
        const std::vector<float> overtone = tone(hz * 3, 0.15, 44100, 0.5), hum = tone(30, 0.05, 44100, 0.5);
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] += overtone[i] + hum[i];
        writeWav(file, 44100, {samples}, Encoding::Float32);
        const Wav wav = readWav(file);
        // The window is a tenth of a second, only five periods of the 50 Hz tone, and 1% there
        // allows an error of just 0.5 Hz. Counting whole periods would not be precise enough.
        EXPECT_NEAR(dominantFrequency(wav, 0, 0.1, 0.2), hz, hz * 0.01) << hz << " Hz";
    }
}

TEST(WavAnalysis, AFileThatIsNoUsableWavIsRefusedByName) {
    TempDirectory dir;
    const struct {
        const char* bytes;
        std::size_t size;
        const char* reason;
    } cases[] = {
        {"not a sound file", 16, "not a RIFF WAVE file"},
        // 8-bit PCM, mono, 8000 Hz
        {"RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0data\0\0\0\0", 44,
         "neither 16-bit PCM nor 32-bit float"},
        // 16-bit PCM with no data chunk
        {"RIFF\x1c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0", 36, "no data chunk"},
    };
    for (const auto& c : cases) {
        const auto file = dir.path() / "bad.wav";
        // The size is passed along because the headers contain zero bytes, which would otherwise
        // cut the string short.
        std::ofstream(file, std::ios::binary) << std::string(c.bytes, c.size);
        try {
            readWav(file);
            // Reached only if readWav returns without throwing. A refusal must name both the file
            // and the reason, and an exception of another type is not caught here, so it fails the
            // test.
            ADD_FAILURE() << "accepted a file that is " << c.reason;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(readWav(dir.path() / "missing.wav"), std::runtime_error);
}

}  // namespace
}  // namespace redline::testing
