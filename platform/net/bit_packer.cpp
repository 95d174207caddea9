/*
 * Packs values into a stream of bits and reads them back. The stream carries no type marks, so
 * reads must follow the order of the writes and use the same compression settings. Writers end in
 * writeBits and readers in readBits, which keeps bit order and the end check in one place. Strings
 * and byte runs are preceded by an 8-bit length. The first failed read stops the reader, so a
 * caller can read a whole group of values and test ok() once afterwards.
 */
#include "platform/net/bit_packer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace redline {
namespace {

// 64 is a case of its own because shifting a 64-bit value by 64 is undefined. mask(3) is 7.
std::uint64_t mask(int bits) { return bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1; }

// A compressed value outside what its bits can hold is pinned to the nearest end, never wrapped.
std::uint64_t fitBits(std::int64_t raw, int bits) {
    // Needs a width below 64, so that the mask stays positive as a signed number. With 4 bits, -3
    // becomes 0 and 20 becomes 15.
    const auto highest = static_cast<std::int64_t>(mask(bits));
    return static_cast<std::uint64_t>(std::clamp<std::int64_t>(raw, 0, highest));
}

}  // namespace

void BitWriter::writeBits(std::uint64_t value, int bits) {
    // Bits above the width are dropped, not pinned: 9 written in 3 bits is stored as 1. Callers
    // that want pinning do it first.
    value &= mask(bits);
    for (int i = 0; i < bits; ++i) {
        // A new zero byte starts at each multiple of 8 bits, so back() is valid below and the
        // unused top bits of the last byte stay 0. Writing 5 in 3 bits and then 1 in 1 bit gives
        // the byte 13.
        if (bits_ % 8 == 0) bytes_.push_back(0);
        const auto bit = static_cast<unsigned>((value >> i) & 1u) << static_cast<unsigned>(bits_ % 8);
        bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | bit);
        ++bits_;
    }
}

void BitWriter::writeFloat(float value, const FloatCompression& c) {
    if (c.isFull()) {
        // Full values travel as their exact bit pattern, so NaN and infinities survive.
        writeBits(std::bit_cast<std::uint32_t>(value), 32);
        return;
    }
    // Fractions of a step are cut off. With shift 10, pack 100 and 11 bits, both 2.5 and 2.509 are
    // sent as 1250, which a read factor of 0.01 turns back into 2.5.
    const double scaled = std::trunc((static_cast<double>(value) + static_cast<double>(c.shift)) *
                                     static_cast<double>(c.pack));
    // NaN and far-out values land on an end of the range instead of overflowing the conversion.
    const double bounded = std::isnan(scaled) ? 0.0 : std::clamp(scaled, 0.0, static_cast<double>(mask(c.bits)));
    writeBits(static_cast<std::uint64_t>(bounded), c.bits);
}

void BitWriter::writeInt(std::int32_t value, const IntCompression& c) {
    if (c.isFull()) {
        writeBits(static_cast<std::uint32_t>(value), 32);
        return;
    }
    // Added in 64 bits, so the shift cannot overflow a 32-bit value. With shift 5 and 4 bits the
    // range is -5 to 10: 12 becomes 17, is pinned to 15 and reads back as 10.
    writeBits(fitBits(std::int64_t{value} + c.shift, c.bits), c.bits);
}

void BitWriter::writeVector(Vec3 v, const VectorCompression& c) {
    writeFloat(v.x, c.x);
    writeFloat(v.y, c.y);
    writeFloat(v.z, c.z);
}

void BitWriter::writeQuaternion(Quat q, const QuaternionCompression& c) {
    // The order w, x, y, z is part of the format, and readQuaternion relies on it.
    for (const float component : {q.w, q.x, q.y, q.z}) writeFloat(component, c.components);
}

void BitWriter::writeColor(Color v) {
    for (const float component : {v.r, v.g, v.b, v.a}) writeFloat(component, FloatCompression::full());
}

void BitWriter::writeString(std::string_view text, StringEncoding encoding) {
    const auto sent = truncateForPacking(text);
    // The length counts bytes after truncation, at most 255, so it fits 8 bits. In ASCII "hi"
    // takes 8 + 14 = 22 bits.
    writeBits(sent.size(), 8);
    for (const char c : sent) {
        const auto byte = static_cast<std::uint8_t>(c);
        // Replacement works byte by byte, so a two-byte UTF-8 character arrives as two question
        // marks.
        if (encoding == StringEncoding::Ascii)
            writeBits(byte < 0x80 ? byte : std::uint8_t{'?'}, 7);
        else
            writeBits(byte, 8);
    }
}

void BitWriter::writeBytes(std::span<const std::uint8_t> bytes) {
    const auto sent = bytes.first(std::min(bytes.size(), kMaxPackedBytes));
    writeBits(sent.size(), 8);
    for (const auto byte : sent) writeBits(byte, 8);
}

// Goes through writeBits because this writer may stand in the middle of a byte. Only the bits in
// use are copied: 11 bits go as 8 and then 3. other must be a different writer, as bytes_ grows
// during the loop.
void BitWriter::append(const BitWriter& other) {
    std::size_t left = other.bits_;
    for (const auto byte : other.bytes_) {
        const int bits = static_cast<int>(std::min<std::size_t>(left, 8));
        writeBits(byte, bits);
        left -= static_cast<std::size_t>(bits);
    }
}

void BitReader::fail(std::string message) {
    // The message is also the failure flag, so it must not be empty.
    if (error_.empty()) error_ = std::move(message);
}

std::uint64_t BitReader::readBits(int bits) {
    if (!ok()) return 0;
    // Tested before any bit is taken, so a failing read leaves position_ where it began.
    if (static_cast<std::size_t>(bits) > remaining()) {
        fail("truncated: " + std::to_string(bits) + " bits needed at bit " + std::to_string(position_) + ", " +
             std::to_string(remaining()) + " left");
        return 0;
    }
    std::uint64_t value = 0;
    for (int i = 0; i < bits; ++i, ++position_)
        if ((static_cast<unsigned>(bytes_[position_ / 8]) >> (position_ % 8)) & 1u) value |= std::uint64_t{1} << i;
    return value;
}

float BitReader::readFloat(const FloatCompression& c) {
    if (c.isFull()) return std::bit_cast<float>(static_cast<std::uint32_t>(readBits(32)));
    const auto raw = readBits(c.bits);
    // Undoes writeFloat's scaling. After a failure raw is 0, so the result is minus the shift.
    return static_cast<float>(static_cast<double>(raw) * static_cast<double>(c.read) - static_cast<double>(c.shift));
}

std::int32_t BitReader::readInt(const IntCompression& c) {
    if (c.isFull()) return static_cast<std::int32_t>(static_cast<std::uint32_t>(readBits(32)));
    const auto raw = static_cast<std::int64_t>(readBits(c.bits)) - c.shift;
    // The packet decides raw, so the result may lie outside 32 bits: 4294967295 with shift 0
    // becomes 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(raw, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

Vec3 BitReader::readVector(const VectorCompression& c) {
    // Separate statements fix the order of the reads to match the writer.
    const float x = readFloat(c.x);
    const float y = readFloat(c.y);
    return {x, y, readFloat(c.z)};
}

Quat BitReader::readQuaternion(const QuaternionCompression& c) {
    const float w = readFloat(c.components);
    const float x = readFloat(c.components);
    const float y = readFloat(c.components);
    return {w, x, y, readFloat(c.components)};
}

Color BitReader::readColor() {
    const auto full = FloatCompression::full();
    const float r = readFloat(full);
    const float g = readFloat(full);
    const float b = readFloat(full);
    return {r, g, b, readFloat(full)};
}

std::string BitReader::readString(StringEncoding encoding) {
    const auto start = position_;
    const auto length = readBits(8);
    const int bitsPerChar = encoding == StringEncoding::Ascii ? 7 : 8;
    // The whole length is checked before the first character, so the message names the start of
    // the string and nothing is built from a cut one. A string ending exactly at the limit passes.
    if (ok() && length * static_cast<std::uint64_t>(bitsPerChar) > remaining()) {
        fail("truncated: a string of " + std::to_string(length) + " characters at bit " + std::to_string(start) +
             " runs past the end");
        return {};
    }
    std::string text;
    for (std::uint64_t i = 0; i < length && ok(); ++i) text += static_cast<char>(readBits(bitsPerChar));
    if (ok() && encoding == StringEncoding::Utf8 && !isValidUtf8(text))
        fail("malformed: the UTF-8 string at bit " + std::to_string(start) + " is not valid UTF-8");
    // A failure gives an empty string, never part of the text.
    return ok() ? text : std::string{};
}

std::vector<std::uint8_t> BitReader::readBytes() {
    const auto start = position_;
    const auto length = readBits(8);
    if (ok() && length * 8 > remaining()) {
        fail("truncated: " + std::to_string(length) + " bytes at bit " + std::to_string(start) + " run past the end");
        return {};
    }
    std::vector<std::uint8_t> bytes;
    for (std::uint64_t i = 0; i < length && ok(); ++i) bytes.push_back(static_cast<std::uint8_t>(readBits(8)));
    return bytes;
}

NetworkId BitReader::readNetworkId() {
    // The upper 32 bits fill the first member, which has to mirror what NetworkId::packed() does
    // on the writing side.
    const auto packed = readBits(64);
    return {static_cast<std::uint32_t>(packed >> 32), static_cast<std::uint32_t>(packed & 0xffffffffu)};
}

// Each lead byte tells how many bytes follow and gives the top bits of the code: C3 A9 yields 3 <<
// 6 | 0x29 = 0xE9. Empty text is valid.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07u;
        } else {
            // A continuation byte without a lead, or a lead of F8 and above.
            return false;
        }
        // i + extra is the index of the character's last byte, so text that ends inside a
        // character is refused before it is read.
        if (i + static_cast<std::size_t>(extra) >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // kSmallest is indexed by the number of following bytes: C0 80 decodes to 0, below 0x80,
        // and is refused.
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::string_view truncateForPacking(std::string_view text) {
    if (text.size() <= kMaxPackedBytes) return text;
    // The text is longer than 255 bytes here, so text[255] exists. If it is a continuation byte
    // the cut would split a character, so the end moves back to that character's lead byte: one at
    // 254 and 255 leaves 254 bytes.
    std::size_t end = kMaxPackedBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    // The result is a view into the caller's text and is valid only as long as that is.
    return text.substr(0, end);
}

}  // namespace redline
