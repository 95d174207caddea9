/*
 * Packs the changed properties of a state into a bit stream for one connection, and turns a
 * received packet back into slot values. Encoding filters, sorts and fits the properties, writing
 * each through writeProperty. Decoding checks the header and each index before readProperty
 * collects values as slot writes, and only applyStateUpdate stores them in a state. Kinds,
 * compressions and field widths are not in the packet, so both peers need matching descriptions,
 * and writeProperty and readProperty must change together.
 */
#include "platform/net/state_packet.h"

#include <algorithm>
#include <variant>

#include "platform/core/log.h"
#include "platform/net/bit_packer.h"

namespace redline {
namespace {

constexpr int kTypeIdBits = 8;

// Falls back when the variant holds another alternative, so an empty slot is written as a default
// value instead of failing.
template <typename T>
T valueOr(const Value& value, T fallback = {}) {
    if (const auto* held = std::get_if<T>(&value)) return *held;
    return fallback;
}

bool receives(const PropertyDescriptor& property, Recipient recipient) {
    const auto bit = recipient == Recipient::Controller ? kFilterController : kFilterOthers;
    return (property.settings.filter & bit) != 0;
}

const Value& at(const ObjectStorage& storage, int slot) { return storage.slots.at(static_cast<std::size_t>(slot)); }

// A length goes in one byte, so longer text and tokens lose their tail on the wire; say so.
void warnIfCut(const PropertySettings& settings, std::size_t length, std::size_t sent) {
    if (length <= kMaxPackedBytes) return;
    Log::warning("Property '" + std::string(settings.name) + "' is longer than " + std::to_string(kMaxPackedBytes) +
                 " bytes, only the first " + std::to_string(sent) + " are sent");
}

}  // namespace

void writeProperty(BitWriter& w, const PropertyDescriptor& property, const ObjectStorage& storage) {
    const auto& s = property.settings;
    const Value& value = at(storage, property.slot);
    switch (s.kind) {
    case PropertyKind::Transform:
        w.writeVector(valueOr<Vec3>(value), s.vectorCompression);
        // A transform takes two neighbouring slots, position and then rotation. A slot without a
        // rotation goes out as the identity.
        w.writeQuaternion(valueOr<Quat>(at(storage, property.slot + 1), Quat::identity()), s.rotationCompression);
        break;
    case PropertyKind::Float: w.writeFloat(valueOr<float>(value), s.floatCompression); break;
    case PropertyKind::Integer: w.writeInt(valueOr<std::int32_t>(value), s.intCompression); break;
    case PropertyKind::Bool: w.writeBool(valueOr<bool>(value)); break;
    case PropertyKind::Trigger:
        // Only the frame crosses the wire: the callback belongs to this peer, and the reader marks
        // what it receives as set.
        w.writeInt(valueOr<TriggerSlot>(value).trigger.frame, IntCompression::full());
        break;
    case PropertyKind::String: {
        const auto text = valueOr<std::string>(value);
        warnIfCut(s, text.size(), truncateForPacking(text).size());
        w.writeString(text, s.encoding);
        break;
    }
    case PropertyKind::Color: w.writeColor(valueOr<Color>(value, Color{})); break;
    case PropertyKind::Vector: w.writeVector(valueOr<Vec3>(value), s.vectorCompression); break;
    case PropertyKind::Token: {
        const auto token = valueOr<TokenRef>(value);
        // The leading bit tells a null token from one that has no bytes.
        w.writeBool(token != nullptr);
        if (token) {
            warnIfCut(s, token->bytes.size(), kMaxPackedBytes);
            w.writeBytes(token->bytes);
        }
        break;
    }
    case PropertyKind::NetworkId: w.writeNetworkId(valueOr<NetworkId>(value)); break;
    }
}

void readProperty(BitReader& r, const PropertyDescriptor& property, std::vector<SlotWrite>& writes) {
    const auto& s = property.settings;
    auto put = [&](int offset, Value value) { writes.push_back({property.slot + offset, std::move(value)}); };
    switch (s.kind) {
    case PropertyKind::Transform: {
        const Vec3 position = r.readVector(s.vectorCompression);
        put(0, position);
        put(1, r.readQuaternion(s.rotationCompression));
        break;
    }
    case PropertyKind::Float: put(0, r.readFloat(s.floatCompression)); break;
    case PropertyKind::Integer: put(0, r.readInt(s.intCompression)); break;
    case PropertyKind::Bool: put(0, r.readBool()); break;
    // The callback stays empty here; applyStateUpdate keeps the one already in the target slot.
    case PropertyKind::Trigger: put(0, TriggerSlot{{r.readInt(IntCompression::full()), true}, {}}); break;
    case PropertyKind::String: put(0, r.readString(s.encoding)); break;
    case PropertyKind::Color: put(0, r.readColor()); break;
    case PropertyKind::Vector: put(0, r.readVector(s.vectorCompression)); break;
    case PropertyKind::Token:
        if (r.readBool()) {
            auto bytes = r.readBytes();
            put(0, std::make_shared<const Token>(Token{std::move(bytes)}));
        } else {
            put(0, TokenRef{});
        }
        break;
    case PropertyKind::NetworkId: put(0, r.readNetworkId()); break;
    }
}

EncodedUpdate encodeStateUpdate(NetworkState& state, const Connection& connection, Recipient recipient) {
    const auto& description = static_cast<const StateDescription&>(*state.description());
    const auto& limits = description.packetLimits();
    std::vector<int> candidates;
    for (const int index : state.unsentProperties(connection))
        if (receives(description.property(index), recipient)) candidates.push_back(index);
    std::stable_sort(candidates.begin(), candidates.end(), [&](int a, int b) {
        return description.property(a).settings.priority > description.property(b).settings.priority;
    });

    const std::size_t headerBits = static_cast<std::size_t>(kTypeIdBits + limits.maxPropertiesBits);
    EncodedUpdate encoded;
    BitWriter body;
    for (const int index : candidates) {
        if (static_cast<int>(encoded.properties.size()) >= limits.maxProperties) break;
        // Packed apart first, so that its exact size is known before it joins the body.
        BitWriter one;
        one.writeBits(static_cast<std::uint64_t>(index), description.propertyIdBits());
        writeProperty(one, description.property(index), state.storage());
        const bool fits = headerBits + body.bitCount() + one.bitCount() <= static_cast<std::size_t>(limits.maxBits);
        // Passes over a property that is too big but goes on to smaller ones. With a limit of 100
        // bits, a 12-bit header and a 60-bit body, a 40-bit property makes 112 and waits, while a
        // 20-bit one after it makes 92 and goes in. The first is taken at any size, or one larger
        // than the limit could never be sent.
        if (!fits && !encoded.properties.empty()) continue;
        body.append(one);
        encoded.properties.push_back(index);
    }

    BitWriter packet;
    packet.writeBits(static_cast<std::uint64_t>(description.typeId()), kTypeIdBits);
    packet.writeBits(encoded.properties.size(), limits.maxPropertiesBits);
    packet.append(body);
    encoded.bits = packet.bitCount();
    encoded.bytes = packet.bytes();
    // Only the chosen properties are marked, so those passed over stay unsent for this connection.
    for (const int index : encoded.properties) state.markSent(connection, index);
    return encoded;
}

DecodeResult decodeStateUpdate(std::span<const std::uint8_t> packet, const FactoryRegistry& registry) {
    DecodeResult result;
    // Drops whatever was decoded so far, so a refused result never carries half an update.
    auto refuse = [&](const std::string& why) {
        result.ok = false;
        result.error = "state packet: " + why;
        result.update = {};
        return result;
    };
    if (packet.empty()) return refuse("empty");
    if (packet.size() > kMaxStatePacketBytes)
        return refuse("oversized: " + std::to_string(packet.size()) + " bytes, at most " +
                      std::to_string(kMaxStatePacketBytes));

    BitReader reader(packet);
    const int typeId = static_cast<int>(reader.readBits(kTypeIdBits));
    // Null both for an unregistered id and for a factory that is not a state description, so one
    // check covers the two.
    const auto* description = dynamic_cast<const StateDescription*>(registry.find(typeId));
    if (description == nullptr) return refuse("unknown state type id " + std::to_string(typeId));
    const auto& limits = description->packetLimits();
    const auto count = reader.readBits(limits.maxPropertiesBits);
    if (!reader.ok()) return refuse(reader.error());
    // The count's bit field can hold more than the limit: if 3 bits carry a limit of 5, a count of
    // 6 or 7 still fits in them.
    if (count > static_cast<std::uint64_t>(limits.maxProperties))
        return refuse(std::to_string(count) + " properties, at most " + std::to_string(limits.maxProperties));

    result.update.typeId = typeId;
    std::vector<bool> seen(static_cast<std::size_t>(description->propertyCount()), false);
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto at = reader.position();
        const auto index = reader.readBits(description->propertyIdBits());
        if (!reader.ok()) return refuse(reader.error());
        // Has to precede the uses below, since the index bits may hold a number past the last
        // property and seen is indexed without a range check.
        if (index >= seen.size())
            return refuse("property index " + std::to_string(index) + " at bit " + std::to_string(at) +
                          " is outside type " + std::to_string(typeId) + "'s " + std::to_string(seen.size()) +
                          " properties");
        const auto& property = description->property(static_cast<int>(index));
        if (property.settings.filter == kFilterNotReplicated)
            return refuse("property '" + std::string(property.settings.name) + "' is not replicated");
        if (seen[index]) return refuse("property '" + std::string(property.settings.name) + "' sent twice");
        seen[index] = true;
        readProperty(reader, property, result.update.writes);
        if (!reader.ok()) return refuse("property '" + std::string(property.settings.name) + "': " + reader.error());
        result.update.properties.push_back(static_cast<int>(index));
    }
    // Only the padding of the last byte may be left, and it must be zero. A 43-bit update fills 6
    // bytes and leaves 5 bits; 8 or more left would mean a whole extra byte. That test comes
    // first, so at most 7 bits are read here.
    if (reader.remaining() >= 8 || reader.readBits(static_cast<int>(reader.remaining())) != 0)
        return refuse("malformed: data after the last property at bit " + std::to_string(reader.position()));
    result.ok = true;
    return result;
}

bool applyStateUpdate(NetworkState& state, const StateUpdate& update) {
    if (state.description() == nullptr || state.description()->typeId() != update.typeId) return false;
    auto& slots = state.storage().slots;
    // Every slot is checked before the first is written, so a false return leaves the state as it
    // was.
    for (const auto& write : update.writes)
        if (write.slot < 0 || static_cast<std::size_t>(write.slot) >= slots.size()) return false;
    std::vector<Callback> fired;
    for (const auto& write : update.writes) {
        Value& target = slots[static_cast<std::size_t>(write.slot)];
        if (const auto* incoming = std::get_if<TriggerSlot>(&write.value)) {
            TriggerSlot current = valueOr<TriggerSlot>(target);
            // The same firing may arrive more than once. With frame 120 stored and set, another
            // 120 is silent, while 121 runs the callback; a trigger that was never set counts any
            // frame as new.
            const bool isNew = !current.trigger.set || current.trigger.frame != incoming->trigger.frame;
            current.trigger = incoming->trigger;
            if (isNew && current.callback) fired.push_back(current.callback);
            target = std::move(current);
        } else {
            target = write.value;
        }
    }
    // Run after all slots are stored, so a callback sees the whole update and not a mixture of old
    // and new values. The list holds copies, so it does not depend on the slots staying unchanged.
    for (const auto& callback : fired) callback();
    return true;
}

}  // namespace redline
