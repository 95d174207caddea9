#pragma once
// Networked objects. A root object (a state, command or event) owns the storage slots and the
// property-changed marks of itself and its child objects (command blocks, array elements); every
// object reads and writes the root's storage at its own offsets.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/description.h"
#include "platform/net/value.h"

namespace redline {

class Entity;
class Connection;
class NetworkState;

// A change mark is the number of the property's latest change (0: never changed). Each
// connection keeps, per property, the number it was last sent, so every connection gets every
// change once, whatever was sent to the others.
struct ObjectStorage {
    std::vector<Value> slots;
    std::vector<std::uint64_t> changes;  // per property of the root
    std::uint64_t lastChange = 0;
    std::map<std::uint32_t, std::vector<std::uint64_t>> sent;  // by connection id, per property
};

class NetworkObject {
public:
    explicit NetworkObject(const ObjectDescription* description) : description_(description) {}
    virtual ~NetworkObject() = default;
    NetworkObject(const NetworkObject&) = delete;
    NetworkObject& operator=(const NetworkObject&) = delete;

    // The type's description; the engine's array objects have none.
    const ObjectDescription* description() const { return description_; }

    // Makes this object a root with fresh storage and no marks, as new even when it comes again
    // from its pool; child objects are created once.
    void initialiseAsRoot();
    // Places this object inside `root` at the given offsets (called from a description's initObject).
    void initialise(std::string path, NetworkObject& root, ObjectOffsets offsets);
    // A child object the root keeps alive as long as itself.
    NetworkObject& adopt(std::unique_ptr<NetworkObject> child);

    NetworkObject& root() { return *root_; }
    const NetworkObject& root() const { return *root_; }
    // The root as a state, or null for the parts of commands and events.
    NetworkState* rootState();
    const ObjectOffsets& offsets() const { return offsets_; }
    const std::string& path() const { return path_; }
    // The root's object list: position 0 is the root, children at their object offsets.
    const std::vector<NetworkObject*>& objects() const { return root_->objectList_; }

    // Slot values and marks, addressed relative to this object's own offsets.
    Value& slot(int slot) { return storage().slots.at(static_cast<std::size_t>(offsets_.storage + slot)); }
    const Value& slot(int slot) const {
        return root_->storage_.slots.at(static_cast<std::size_t>(offsets_.storage + slot));
    }
    void markChanged(int property);
    // Changed since the object was taken from its pool.
    bool isChanged(int property) const;

    // Whole-root views, for packing; properties are numbered within the root.
    ObjectStorage& storage() { return root_->storage_; }
    const ObjectStorage& storage() const { return root_->storage_; }
    std::vector<int> changedProperties() const;
    // Properties changed since they were last sent to `connection` (all changed ones at first).
    std::vector<int> unsentProperties(const Connection& connection) const;
    void markSent(const Connection& connection, int absoluteProperty);

protected:
    // What a root taken again from its pool must forget besides its storage.
    virtual void forgetPreviousUse() {}

private:
    void setDefaultValue(const PropertyDescriptor& property);

    const ObjectDescription* description_;
    NetworkObject* root_ = this;
    ObjectOffsets offsets_;
    std::string path_;
    bool childrenCreated_ = false;
    ObjectStorage storage_;                        // used on the root only
    std::vector<NetworkObject*> objectList_;       // root only
    std::vector<std::unique_ptr<NetworkObject>> children_;  // root only
};

// The engine's state base: the values of one entity.
class NetworkState : public NetworkObject {
public:
    explicit NetworkState(const StateDescription& description) : NetworkObject(&description) {}
    ~NetworkState() override;
    // The entity this state is bound to, or null: a state fresh from its pool has none.
    Entity* entity() const { return entity_; }

protected:
    void forgetPreviousUse() override { unbind(); }

private:
    friend class Entity;
    void unbind();

    Entity* entity_ = nullptr;
};

// The engine's handle on an object's transform: position and rotation in the property's first two
// slots (the third is kept for the velocity the smoothing derives). Moving it is the engine
// sampling the scene object, so a real difference marks the property changed.
class TransformHandle {
public:
    TransformHandle(NetworkObject& object, int property, int slot)
        : object_(&object), property_(property), slot_(slot) {}
    Vec3 position() const { return std::get<Vec3>(object_->slot(slot_)); }
    Quat rotation() const { return std::get<Quat>(object_->slot(slot_ + 1)); }
    void setPosition(Vec3 position);
    void setRotation(Quat rotation);

private:
    NetworkObject* object_;
    int property_;
    int slot_;
};

// The engine's state interface: every catalogue state is reachable as its NetworkState.
class IState {
public:
    virtual ~IState() = default;
    virtual NetworkState& networkState() = 0;
};

// A fixed array of child objects; element k sits at object position (array's offset + 1 + k·stride).
class NetworkArray : public NetworkObject {
public:
    NetworkArray(int length, int stride) : NetworkObject(nullptr), length_(length), stride_(stride) {}
    int length() const { return length_; }
    int stride() const { return stride_; }
    NetworkObject& element(int k) const;

private:
    int length_;
    int stride_;
};

// A plain networked object (array elements) and a command's data block.
class PlainNetworkObject : public NetworkObject {
public:
    explicit PlainNetworkObject(const ObjectDescription& description) : NetworkObject(&description) {}
};

class CommandData : public NetworkObject {
public:
    explicit CommandData(const ObjectDescription& description) : NetworkObject(&description) {}
};

class Command : public NetworkObject {
public:
    explicit Command(const CommandDescription& description) : NetworkObject(&description) {}
    // The block at (command's object offset + position) of the object list; out of range throws.
    NetworkObject& block(int position) const {
        return *objects().at(static_cast<std::size_t>(offsets().object + position));
    }
};

// Reliability of an event's delivery.
enum class Reliability : std::uint8_t { Unreliable = 0, ReliableOrdered = 2 };

// Target codes of events raised on an entity.
enum class EntityTargets : std::uint8_t {
    Everyone = 1,
    EveryoneExceptOwner = 3,
    EveryoneExceptController = 5,
    OnlyController = 7,
    OnlyOwner = 9,
    OnlySelf = 11,
    EveryoneExceptOwnerAndController = 13,
    OnlyOwnerAndController = 15,
};

// Target codes of events raised globally; kTargetConnection sends to the one connection given.
enum class GlobalTargets : std::uint8_t { Everyone = 2, Others = 4, OnlyServer = 6, AllClients = 8, OnlySelf = 12 };
constexpr std::uint8_t kTargetConnection = 10;

class Event : public NetworkObject {
public:
    explicit Event(const EventDescription& description) : NetworkObject(&description) {}

    std::uint8_t targetCode() const { return targetCode_; }
    Entity* targetEntity() const { return targetEntity_; }
    Connection* targetConnection() const { return targetConnection_; }
    Reliability reliability() const { return reliability_; }

    void setTargetCode(std::uint8_t code) { targetCode_ = code; }
    void setTargetEntity(Entity* entity) { targetEntity_ = entity; }
    void setTargetConnection(Connection* connection) { targetConnection_ = connection; }
    void setReliability(Reliability reliability) { reliability_ = reliability; }

protected:
    // Creation sets only the target of its own kind, so a reused event must drop the other.
    void forgetPreviousUse() override {
        targetCode_ = 0;
        targetEntity_ = nullptr;
        targetConnection_ = nullptr;
        reliability_ = Reliability::Unreliable;
    }

private:
    std::uint8_t targetCode_ = 0;
    Entity* targetEntity_ = nullptr;
    Connection* targetConnection_ = nullptr;
    Reliability reliability_ = Reliability::Unreliable;
};

// Something a received event can be dispatched to; listeners implement the event interfaces too.
class EventTarget {
public:
    virtual ~EventTarget() = default;
};

}  // namespace redline
