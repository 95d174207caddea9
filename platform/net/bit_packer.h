#pragma once
// Bit-level packing of property values with their compression settings. Bits are written least
// significant first into bytes in order. The reader never reads past its end: a read that would
// fails the reader with a message naming the bit position, and every later read returns zero.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/property.h"

namespace redline {

// Longest string or token a packet carries, in bytes; its length goes in 8 bits.
constexpr std::size_t kMaxPackedBytes = 255;

class BitWriter {
public:
    void writeBits(std::uint64_t value, int bits);
    void writeBool(bool value) { writeBits(value ? 1 : 0, 1); }
    void writeFloat(float value, const FloatCompression& compression);
    void writeInt(std::int32_t value, const IntCompression& compression);
    void writeVector(Vec3 value, const VectorCompression& compression);
    void writeQuaternion(Quat value, const QuaternionCompression& compression);
    void writeColor(Color value);
    // ASCII sends 7 bits a character (other bytes become '?'); UTF-8 sends the bytes. At most
    // kMaxPackedBytes are sent: callers truncate longer text first (see truncateForPacking).
    void writeString(std::string_view text, StringEncoding encoding);
    // Sends at most the first kMaxPackedBytes, like writeString.
    void writeBytes(std::span<const std::uint8_t> bytes);
    void writeNetworkId(NetworkId id) { writeBits(id.packed(), 64); }
    void append(const BitWriter& other);

    std::size_t bitCount() const { return bits_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t bits_ = 0;
};

class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes), limit_(bytes.size() * 8) {}

    std::uint64_t readBits(int bits);
    bool readBool() { return readBits(1) != 0; }
    float readFloat(const FloatCompression& compression);
    std::int32_t readInt(const IntCompression& compression);
    Vec3 readVector(const VectorCompression& compression);
    Quat readQuaternion(const QuaternionCompression& compression);
    Color readColor();
    std::string readString(StringEncoding encoding);
    std::vector<std::uint8_t> readBytes();
    NetworkId readNetworkId();

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Records the first failure only; the position is where the failing read began.
    void fail(std::string message);
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return limit_ - position_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t limit_;
    std::size_t position_ = 0;
    std::string error_;
};

// The longest prefix of `text` of at most kMaxPackedBytes that does not split a UTF-8 character.
std::string_view truncateForPacking(std::string_view text);
bool isValidUtf8(std::string_view text);

}  // namespace redline
