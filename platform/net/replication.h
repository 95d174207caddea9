#pragma once
// The replication engine as the game's networked types see it: this peer's role, the simulation
// frame, the factory registry, the event send queue, and the engine's error type.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/net/description.h"

namespace redline {

class Event;
class NetworkObject;

class NetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A required argument was missing; `argument()` names it.
class ArgumentMissingError : public NetError {
public:
    explicit ArgumentMissingError(std::string argument)
        : NetError("Missing argument: " + argument), argument_(std::move(argument)) {}
    const std::string& argument() const { return argument_; }

private:
    std::string argument_;
};

// The registered factories, in registration order.
class FactoryRegistry {
public:
    void add(Factory& factory) { factories_.push_back(&factory); }
    void clear() { factories_.clear(); }
    const std::vector<Factory*>& factories() const { return factories_; }
    Factory* find(const Guid& guid) const;
    Factory* find(int typeId) const;
    // A new object of the type with this GUID, or null when no such type is registered.
    NetworkObject* create(const Guid& guid) const;

private:
    std::vector<Factory*> factories_;
};

enum class PeerRole { None, Server, Client };

struct EnvironmentHooks {
    std::function<void()> setup;  // registers the game's types
    std::function<void()> reset;  // called at shutdown, before the registry is cleared
};

class Replication {
public:
    // Starts the engine as server or client: empties the registry and runs the setup hook.
    static void start(PeerRole role, const EnvironmentHooks& hooks);
    // Runs the reset hook, then clears the registry and the send queue.
    static void shutdown(const EnvironmentHooks& hooks);

    static PeerRole role();
    static bool isServer() { return role() == PeerRole::Server; }
    static bool isClient() { return role() == PeerRole::Client; }

    static int frame();
    static void setFrame(int frame);

    static FactoryRegistry& registry();

    // Queues an event for sending; the queue keeps sending order.
    static void send(Event& event);
    static const std::vector<Event*>& sendQueue();
    // Hands every queued event back to its type's pool and empties the queue.
    static void flushSendQueue();
};

}  // namespace redline
