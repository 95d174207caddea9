#pragma once
// The 16-byte identifier of a networked type. Byte 0 is the first byte on the wire and in text.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace redline {

struct Guid {
    std::array<std::uint8_t, 16> bytes{};

    // 32 hex digits, byte 0 first; a malformed constant fails to compile where it is consteval'd.
    static constexpr Guid fromHex(std::string_view hex) {
        if (hex.size() != 32) throw "a type GUID has 32 hex digits";
        Guid guid;
        for (std::size_t i = 0; i < 16; ++i)
            guid.bytes[i] = static_cast<std::uint8_t>(nibble(hex[2 * i]) * 16 + nibble(hex[2 * i + 1]));
        return guid;
    }

    std::string toString() const;
    friend constexpr bool operator==(const Guid&, const Guid&) = default;

private:
    static constexpr int nibble(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw "not a hex digit";
    }
};

}  // namespace redline
