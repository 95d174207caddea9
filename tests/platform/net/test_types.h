/*
 * Builds two property layouts once each and the network objects that use them. The outer layout
 * copies the element's properties into its own table, and initObject later attaches a matching
 * child object at the same offsets, so the two must change together. States come from the
 * description's pool through create() and go back through returnObject().
 */
#pragma once
// A small state type for the replication tests: one of each kind the packer carries, two
// priorities, one property local to each peer, and an array-element type copied in twice.
#include <typeindex>

#include "platform/net/object_pool.h"
#include "platform/net/replication.h"
#include "platform/net/network_object.h"

namespace redline::testing {

// Declared early because the description holds a pool of these, while the state's constructor
// needs the description.
class ProbeState;

class SlotDescription final : public PlainObjectDescription {
public:
    SlotDescription() {
        setHeader(90, 1, 2, 2);
        addProperty(PropertyDescriptor::at(PropertySettings::of("Id", PropertyKind::Integer), 0, 0), 0, -1);
        addProperty(PropertyDescriptor::at(PropertySettings::of("Ammo", PropertyKind::Integer), 1, 1), 0, -1);
        finish();
    }
};

inline const SlotDescription& slotDescription() {
    static const SlotDescription description;
    return description;
}

class ProbeDescription final : public StateDescription, public Factory {
public:
    ProbeDescription() {
        // The 14 storage slots are 12 plus the copied element's 2, and the 11 properties are the 9
        // below plus its 2.
        setHeader(91, 3, 14, 11);
        using P = PropertySettings;
        const PropertySettings settings[] = {
            P::of("transform", PropertyKind::Transform).prioritised(2).rotation({{8, 1, 100, 0.01f}, false}),
            P::of("team", PropertyKind::Integer).compressed(IntCompression{1, -1}),
            P::of("name", PropertyKind::String).encoded(StringEncoding::Ascii),
            P::of("speed", PropertyKind::Float).filtered(kFilterOthers),
            P::of("local", PropertyKind::Float).filtered(kFilterNotReplicated),
            P::of("jump", PropertyKind::Trigger),
            P::of("tint", PropertyKind::Color),
            P::of("aim", PropertyKind::Vector),
            P::of("token", PropertyKind::Token),
        };
        int slot = 0;
        // The bound must equal the length of settings: a smaller one drops properties, a larger
        // one reads past the array.
        for (int i = 0; i < 9; ++i) {
            // Index and slot drift apart because the transform takes three slots: "team" is
            // property 1 at slot 3, "token" property 8 at slot 10.
            addProperty(PropertyDescriptor::at(settings[i], i, slot), 0, -1);
            slot += settings[i].slotCount();
        }
        // slots 0-2 the transform, 3-10 the rest, 11 spare, 12-13 the copied element
        copyProperties(slotDescription(), {9, 12, 1}, "slots[]", 0);
        finish();
    }

    void initObject(NetworkObject& object, ObjectOffsets offsets) const override;

    // The qualifier is needed, as a plain typeId() would call this override again without end.
    int typeId() const override { return ObjectDescription::typeId(); }
    Guid typeGuid() const override { return Guid::fromHex("000102030405060708090a0b0c0d0e0f"); }
    std::type_index typeObject() const override;
    NetworkObject* create() override;
    void returnObject(NetworkObject* object) override;

private:
    ObjectPool<ProbeState> pool_;
};

inline ProbeDescription& probeDescription() {
    // Built on the first call; its constructor calls slotDescription(), so the element's layout is
    // finished first and outlives this one.
    static ProbeDescription description;
    return description;
}

class ProbeState final : public NetworkState {
public:
    ProbeState() : NetworkState(probeDescription()) {}
};

class ProbeSlot final : public PlainNetworkObject {
public:
    ProbeSlot() : PlainNetworkObject(slotDescription()) {}
};

inline void ProbeDescription::initObject(NetworkObject& object, ObjectOffsets offsets) const {
    auto& slot = object.adopt(std::make_unique<ProbeSlot>());
    // Offsets are relative to the parent's: from a base of 0, "Id" lands at property 9, slot 12
    // and "Ammo" at property 10, slot 13.
    slot.initialise("slots[]", object, {offsets.property + 9, offsets.storage + 12, offsets.object + 2});
}

inline std::type_index ProbeDescription::typeObject() const { return typeid(ProbeState); }

inline NetworkObject* ProbeDescription::create() {
    auto* state = pool_.acquire();
    // Runs on each create(), whether or not the pool has handed this state out before.
    state->initialiseAsRoot();
    return state;
}

// The cast yields null for an object of another type, so pass back only what create() returned.
inline void ProbeDescription::returnObject(NetworkObject* object) { pool_.release(dynamic_cast<ProbeState*>(object)); }

}  // namespace redline::testing
