#pragma once
// The values a networked property holds in its storage slots, and the difference test per kind.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace redline {

enum class PropertyKind { Transform, Float, Integer, Bool, Trigger, String, Color, Vector, Token, NetworkId };

// The engine's 64-bit object id: the connection that created the entity and the entity's number.
struct NetworkId {
    std::uint32_t connection = 0;
    std::uint32_t entity = 0;

    std::uint64_t packed() const { return (std::uint64_t{connection} << 32) | entity; }
    std::string toString() const;
    friend constexpr bool operator==(NetworkId, NetworkId) = default;
};

// A trigger records the simulation frame it last fired on; `set` says it has fired at all.
struct Trigger {
    int frame = 0;
    bool set = false;

    void update(int firingFrame, bool isSet) {
        frame = firingFrame;
        set = isSet;
    }
    friend constexpr bool operator==(Trigger, Trigger) = default;
};

using Callback = std::function<void()>;

// A trigger slot also holds the local callback run when a firing arrives from another peer.
struct TriggerSlot {
    Trigger trigger;
    Callback callback;
};

// An opaque serialisable token: the engine carries its bytes and never looks inside.
struct Token {
    std::vector<std::uint8_t> bytes;
};
using TokenRef = std::shared_ptr<const Token>;

using Value = std::variant<std::monostate, bool, std::int32_t, float, std::string, Color, Vec3, Quat, TriggerSlot,
                           TokenRef, NetworkId>;

// Text forms used by events and logs.
std::string toString(Color color);
std::string toString(Vec3 vector);

// Difference tests: floats, integers and booleans on any inequality (floats exactly); vectors
// compared non-strictly ignore changes below kVectorTolerance per component.
constexpr float kVectorTolerance = 1e-5f;
inline bool differs(float a, float b) { return a != b; }
inline bool differs(std::int32_t a, std::int32_t b) { return a != b; }
inline bool differs(bool a, bool b) { return a != b; }
inline bool differs(const std::string& a, const std::string& b) { return a != b; }
inline bool differs(Color a, Color b) { return a != b; }
inline bool differs(Quat a, Quat b) { return a != b; }
inline bool differs(NetworkId a, NetworkId b) { return a != b; }
inline bool differs(const TokenRef& a, const TokenRef& b) { return a != b; }
bool differs(Vec3 a, Vec3 b, bool strict = false);

}  // namespace redline
