/*
 * Writes values into a bit stream, reads them back and checks both the result and the number of
 * bits spent. The stream carries no types or widths, so a reader has to make the same calls in the
 * same order, with the same compressions, as the writer did. Lossy formats are checked against the
 * value that should arrive, not the one that was sent. The later tests feed short or malformed
 * data and expect an error on the reader and an empty or zero result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/net/bit_packer.h"

namespace redline {
namespace {

// Packing computes (value + 1) · 100, cut to a whole number and pinned to 0 … 255; unpacking
// computes n · 0.01 − 1. The reachable values are thus −1 to 1.55.
constexpr FloatCompression kRotation{8, 1.0f, 100.0f, 0.01f};  // components from −1 in steps of 0.01
// The shift is added before packing and taken off after: 2 − 1 is stored as 1. An input of 7
// becomes 6, is pinned to 1 and reads back as 2.
constexpr IntCompression kTeam{1, -1};                           // 1 or 2 in one bit
constexpr IntCompression kHealth{7, 0};                          // 0 to 127 in seven bits

TEST(BitPacker, FloatsRoundTripAtFullPrecisionAndQuantised) {
    struct Case {
        float value;
        FloatCompression compression;
        float expected;
        std::size_t bits;
    };
    const Case cases[] = {
        {-1234.5678f, FloatCompression::full(), -1234.5678f, 32},
        {1e-30f, FloatCompression::full(), 1e-30f, 32},
        {-1.0f, kRotation, -1.0f, 8},
        {1.0f, kRotation, 1.0f, 8},
        {0.5f, kRotation, 0.5f, 8},
        {0.707f, kRotation, 0.7f, 8},    // truncated, not rounded: 170.7 → 170
        {-0.333f, kRotation, -0.34f, 8}, // 66.7 → 66 → 0.66 − 1
        {3.0f, kRotation, 1.55f, 8},     // beyond the range: pinned at 255 · 0.01 − 1
        {-3.0f, kRotation, -1.0f, 8},    // below the range: pinned at 0
    };
    for (const auto& c : cases) {
        BitWriter writer;
        writer.writeFloat(c.value, c.compression);
        // bitCount() is exact, while bytes() is rounded up to whole bytes: a one-bit team still
        // takes a byte when sent alone.
        EXPECT_EQ(writer.bitCount(), c.bits);
        BitReader reader(writer.bytes());
        EXPECT_NEAR(reader.readFloat(c.compression), c.expected, 1e-5f) << c.value;
        EXPECT_TRUE(reader.ok());
    }
}

TEST(BitPacker, IntegersRoundTripWithBitsAndShift) {
    struct Case {
        std::int32_t value;
        IntCompression compression;
        std::int32_t expected;
        std::size_t bits;
    };
    const Case cases[] = {
        {-2147483647 - 1, IntCompression::full(), -2147483647 - 1, 32},
        {2147483647, IntCompression::full(), 2147483647, 32},
        {1, kTeam, 1, 1},
        {2, kTeam, 2, 1},
        {7, kTeam, 2, 1},  // what does not fit is pinned to the nearest end, never wrapped
        {0, kHealth, 0, 7},
        {100, kHealth, 100, 7},
        {-5, kHealth, 0, 7},
    };
    for (const auto& c : cases) {
        BitWriter writer;
        writer.writeInt(c.value, c.compression);
        EXPECT_EQ(writer.bitCount(), c.bits);
        BitReader reader(writer.bytes());
        EXPECT_EQ(reader.readInt(c.compression), c.expected) << c.value;
    }
}

TEST(BitPacker, CompoundValuesAndTextRoundTrip) {
    BitWriter writer;
    writer.writeBool(true);
    writer.writeVector({1.5f, -2.0f, 1e6f}, VectorCompression::full());
    // Truncation works on the shifted value, so it always moves towards −1: 0.7071 gives 170 and
    // reads 0.70, but −0.7071 gives 29.29, then 29, and reads −0.71.
    writer.writeQuaternion({0.70710677f, 0, -0.70710677f, 0}, {kRotation, false});
    writer.writeColor({0.25f, 0.5f, 0.75f, 1.0f});
    writer.writeNetworkId({7, 0xfffffffeu});
    // Each é is two bytes in UTF-8, both above 127. Seven bits cannot hold them, so each byte
    // becomes its own question mark, two per letter.
    writer.writeString("Ada \xC3\xA9t\xC3\xA9", StringEncoding::Ascii);
    writer.writeString("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", StringEncoding::Utf8);
    const std::uint8_t raw[] = {0, 255, 9};
    writer.writeBytes(raw);

    BitReader reader(writer.bytes());
    EXPECT_TRUE(reader.readBool());
    EXPECT_EQ(reader.readVector(VectorCompression::full()), (Vec3{1.5f, -2.0f, 1e6f}));
    const Quat q = reader.readQuaternion({kRotation, false});
    EXPECT_NEAR(q.w, 0.70f, 1e-5f);
    EXPECT_NEAR(q.y, -0.71f, 1e-5f);
    EXPECT_EQ(reader.readColor(), (Color{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(reader.readNetworkId(), (NetworkId{7, 0xfffffffeu}));
    EXPECT_EQ(reader.readString(StringEncoding::Ascii), "Ada ??t??");  // 7 bits a character
    EXPECT_EQ(reader.readString(StringEncoding::Utf8), "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(reader.readBytes(), (std::vector<std::uint8_t>{0, 255, 9}));
    EXPECT_TRUE(reader.ok()) << reader.error();
    // Fewer than 8 bits left means that everything written was consumed and just the last byte's
    // padding remains.
    EXPECT_LT(reader.remaining(), 8u);
}

TEST(BitPacker, ReaderRefusesToReadPastTheEndAndStaysFailed) {
    BitWriter writer;
    // Three bits are sent as one whole byte. After they are read, 5 padding bits are left, so a
    // request for 6 must fail, and the position must stay at 3.
    writer.writeBits(0x5, 3);
    BitReader reader(writer.bytes());
    EXPECT_EQ(reader.readBits(3), 5u);
    EXPECT_EQ(reader.readBits(6), 0u);
    EXPECT_EQ(reader.error(), "truncated: 6 bits needed at bit 3, 5 left");
    EXPECT_EQ(reader.readBits(1), 0u);  // sticky: nothing more is read
    EXPECT_EQ(reader.position(), 3u);
}

TEST(BitPacker, MalformedStringsAreRefused) {
    BitWriter longer;
    longer.writeBits(200, 8);  // claims 200 characters, carries two
    longer.writeBits('h', 7);
    longer.writeBits('i', 7);
    BitReader truncated(longer.bytes());
    EXPECT_EQ(truncated.readString(StringEncoding::Ascii), "");
    EXPECT_NE(truncated.error().find("runs past the end"), std::string::npos);

    // In turn: a lead byte with nothing after it, one followed by a byte that is no continuation,
    // an encoded surrogate, an overlong form and a five-byte sequence. The writer passes them on;
    // it is the reader that refuses them.
    for (const char* bad : {"\xC3", "\xC3\x28", "\xED\xA0\x80", "\xC0\xAF", "\xF8\x88\x80\x80\x80"}) {
        BitWriter w;
        w.writeString(bad, StringEncoding::Utf8);
        BitReader r(w.bytes());
        EXPECT_EQ(r.readString(StringEncoding::Utf8), "");
        EXPECT_NE(r.error().find("not valid UTF-8"), std::string::npos) << bad;
    }
}

TEST(BitPacker, LongTextIsCutAtACharacterBoundary) {
    // The text is 254 + 3 = 257 bytes. A plain cut at 255 would keep the first byte of the last
    // character, and the reader would refuse the whole string as invalid UTF-8.
    std::string text(254, 'a');
    text += "\xE2\x82\xAC";  // a three-byte character straddling byte 255
    EXPECT_EQ(truncateForPacking(text).size(), 254u);
    BitWriter writer;
    writer.writeString(text, StringEncoding::Utf8);
    BitReader reader(writer.bytes());
    EXPECT_EQ(reader.readString(StringEncoding::Utf8), std::string(254, 'a'));
    EXPECT_TRUE(reader.ok());
}

}  // namespace
}  // namespace redline
