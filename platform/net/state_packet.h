#pragma once
// A state update on the wire: the state's type id (8 bits), the number of properties (the
// description's packet-max-properties bits), then per property its index (property-id bits)
// and its value in its compression, padded with zero bits to a whole byte.
//
// Decoding is reading outside input: a packet that is empty, longer than kMaxStatePacketBytes,
// for an unknown type, truncated, carrying a bad index, a local-only or repeated property, a
// malformed string or trailing data is refused with a message, and nothing of it is applied.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/net/bit_packer.h"
#include "platform/net/entity.h"
#include "platform/net/network_object.h"
#include "platform/net/replication.h"

namespace redline {

// Bounds every packet, also one carrying a single longest string alone.
constexpr std::size_t kMaxStatePacketBytes = 1024;

// Who a packet is for: the connection that controls the object, or any other connection.
enum class Recipient { Controller, Others };

struct EncodedUpdate {
    std::vector<std::uint8_t> bytes;
    std::size_t bits = 0;             // before padding
    std::vector<int> properties;      // in the order written
};

// Packs the properties changed since they were last sent to `connection` that it receives as
// `recipient`, highest priority first (then by index), while the packet stays within the
// description's bit and property limits; the first property is always taken. The packed ones are
// recorded as sent to that connection alone; the rest wait for its next packet.
EncodedUpdate encodeStateUpdate(NetworkState& state, const Connection& connection, Recipient recipient);

struct SlotWrite {
    int slot = 0;
    Value value;
};

struct StateUpdate {
    int typeId = 0;
    std::vector<int> properties;
    std::vector<SlotWrite> writes;
};

struct DecodeResult {
    bool ok = false;
    std::string error;  // "state packet: <what> ..." when refused
    StateUpdate update;
};

DecodeResult decodeStateUpdate(std::span<const std::uint8_t> packet, const FactoryRegistry& registry);

// Stores a decoded update in the state (no change marks: the values came from the network). A
// trigger keeps its local callback and runs it when the firing frame is new. Returns false,
// changing nothing, when the update is for another type.
bool applyStateUpdate(NetworkState& state, const StateUpdate& update);

// Writes one property's value from `storage` (absolute slots) and reads it back as slot writes;
// the reader may fail, leaving the writes incomplete.
void writeProperty(BitWriter& writer, const PropertyDescriptor& property, const ObjectStorage& storage);
void readProperty(BitReader& reader, const PropertyDescriptor& property, std::vector<SlotWrite>& writes);

}  // namespace redline
