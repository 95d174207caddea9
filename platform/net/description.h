#pragma once
// Type descriptions: the layout of a networked type (counts, packet limits, property table) that
// the engine reads to store, compare and pack its objects; and the factory interface through
// which the engine creates objects of a type it knows only by id or GUID.
#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/net/guid.h"
#include "platform/net/property.h"

namespace redline {

class NetworkObject;
class Event;
class EventTarget;

struct ObjectOffsets {
    int property = 0;
    int storage = 0;
    int object = 0;
};

enum class DescriptionKind { Object, State, Event, Command };

class Factory {
public:
    virtual ~Factory() = default;
    virtual int typeId() const = 0;
    virtual Guid typeGuid() const = 0;
    // The runtime type callers program against (a state's interface, a command's class, ...).
    virtual std::type_index typeObject() const = 0;
    // Takes an object from the type's pool, its storage fresh and its child objects in place.
    virtual NetworkObject* create() = 0;
    // Gives an object back to the pool; a foreign object reaches the pool as no object.
    virtual void returnObject(NetworkObject* object) = 0;
};

class ObjectDescription {
public:
    explicit ObjectDescription(DescriptionKind kind) : kind_(kind) {}
    virtual ~ObjectDescription() = default;
    ObjectDescription(const ObjectDescription&) = delete;
    ObjectDescription& operator=(const ObjectDescription&) = delete;

    DescriptionKind kind() const { return kind_; }
    int typeId() const { return typeId_; }
    int objectCount() const { return objectCount_; }
    int storageCount() const { return storageCount_; }
    int propertyCount() const { return static_cast<int>(properties_.size()); }
    // Bits of a property index on the wire: the bit length of the property count.
    int propertyIdBits() const { return propertyIdBits_; }
    const std::vector<PropertyDescriptor>& properties() const { return properties_; }
    const PropertyDescriptor& property(int index) const { return properties_.at(static_cast<std::size_t>(index)); }

    // Sets up the child objects of a new instance; the default has none.
    virtual void initObject(NetworkObject& object, ObjectOffsets offsets) const;

protected:
    void setHeader(int typeId, int objectCount, int storageCount, int propertyCount);
    // Adds a property at its index; index and slot must already be set.
    void addProperty(PropertyDescriptor property, int objectOffset, int arrayIndex);
    // Copies every property of `from`, shifted by the offsets, tagged with the path and array index.
    void copyProperties(const ObjectDescription& from, ObjectOffsets offsets, std::string path, int arrayIndex);
    // Checks the table is complete and fits the storage; a hole is a programming error.
    void finish();

private:
    DescriptionKind kind_;
    int typeId_ = 0;
    int objectCount_ = 1;
    int storageCount_ = 0;
    int propertyIdBits_ = 0;
    std::vector<PropertyDescriptor> properties_;
};

struct PacketLimits {
    int maxBits = 512;
    int maxProperties = 16;
    int maxPropertiesBits = 5;
};

class StateDescription : public ObjectDescription {
public:
    StateDescription() : ObjectDescription(DescriptionKind::State) {}

    const PacketLimits& packetLimits() const { return packetLimits_; }
    const VectorCompression& instantiationPosition() const { return instantiationPosition_; }
    const QuaternionCompression& instantiationRotation() const { return instantiationRotation_; }

protected:
    void setPacketLimits(PacketLimits limits) { packetLimits_ = limits; }
    void setInstantiation(VectorCompression position, QuaternionCompression rotation);

private:
    PacketLimits packetLimits_;
    VectorCompression instantiationPosition_;
    QuaternionCompression instantiationRotation_;
};

struct CommandFlags {
    bool instantExecution = false;
    bool singleCommandPerFrame = false;
    bool compressZeroValues = false;
    bool deltaCompressInput = false;
    bool deltaCompressResult = false;
    friend constexpr bool operator==(CommandFlags, CommandFlags) = default;
};

class CommandDescription : public ObjectDescription {
public:
    CommandDescription() : ObjectDescription(DescriptionKind::Command) {}

    const CommandFlags& flags() const { return flags_; }
    int smoothFrames() const { return smoothFrames_; }

protected:
    void setCommandSettings(CommandFlags flags, int smoothFrames);

private:
    CommandFlags flags_;
    int smoothFrames_ = 0;
};

class EventDescription : public ObjectDescription {
public:
    EventDescription() : ObjectDescription(DescriptionKind::Event) {}
    // Hands a received event to `target` if it listens for this event type.
    virtual void dispatch(Event& event, EventTarget& target) const = 0;
};

class PlainObjectDescription : public ObjectDescription {
public:
    PlainObjectDescription() : ObjectDescription(DescriptionKind::Object) {}
};

}  // namespace redline
