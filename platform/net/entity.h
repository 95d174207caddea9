#pragma once
// An entity is a scene object known to the replication engine: it carries one state, has a
// network id, and this peer may own it, control it, or merely hold a copy of it.
#include <string>

#include "platform/net/value.h"

namespace redline {

class NetworkState;

// A remote peer as the engine sees it.
class Connection {
public:
    explicit Connection(std::uint32_t id) : id_(id) {}
    std::uint32_t id() const { return id_; }

private:
    std::uint32_t id_;
};

// An entity and its state point at each other; whichever goes first, or is bound anew, clears
// the other side, so neither is ever left holding the one that left.
class Entity {
public:
    explicit Entity(NetworkId id = {}) : id_(id) {}
    ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    NetworkId networkId() const { return id_; }
    bool isOwner() const { return isOwner_; }
    bool hasControl() const { return hasControl_; }
    bool isAttached() const { return isAttached_; }
    // False once the entity's scene object has been destroyed.
    bool exists() const { return exists_; }
    NetworkState* state() const { return state_; }

    void setOwner(bool owner) { isOwner_ = owner; }
    void setControl(bool control) { hasControl_ = control; }
    void setAttached(bool attached) { isAttached_ = attached; }
    void markDestroyed() { exists_ = false; }
    // Binds the state to this entity, which lets go of its previous state, as the state does of its
    // previous entity; the state's writes are checked against this entity's flags.
    void bind(NetworkState& state);

    std::string toString() const { return "[Entity " + id_.toString() + "]"; }

private:
    friend class NetworkState;

    NetworkId id_;
    bool isOwner_ = false;
    bool hasControl_ = false;
    bool isAttached_ = false;
    bool exists_ = true;
    NetworkState* state_ = nullptr;
};

}  // namespace redline
