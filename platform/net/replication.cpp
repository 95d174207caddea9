/*
 * Keeps one process-wide record of the peer's role, frame, registered factories and queued events,
 * on which all the functions here work. Starting empties the registry before the setup hook can
 * fill it. Sending stores only a pointer, so an event has to stay alive until a flush passes it to
 * the factory with its type id.
 */
#include "platform/net/replication.h"

#include "platform/net/network_object.h"

namespace redline {
namespace {

struct ReplicationState {
    PeerRole role = PeerRole::None;
    int frame = 0;
    FactoryRegistry registry;
    std::vector<Event*> sendQueue;
};

ReplicationState& state() {
    static ReplicationState current;
    return current;
}

}  // namespace

Factory* FactoryRegistry::find(const Guid& guid) const {
    for (auto* factory : factories_)
        if (factory->typeGuid() == guid) return factory;
    return nullptr;
}

Factory* FactoryRegistry::find(int typeId) const {
    for (auto* factory : factories_)
        if (factory->typeId() == typeId) return factory;
    return nullptr;
}

NetworkObject* FactoryRegistry::create(const Guid& guid) const {
    auto* factory = find(guid);
    return factory ? factory->create() : nullptr;
}

void Replication::start(PeerRole role, const EnvironmentHooks& hooks) {
    auto& s = state();
    s.role = role;
    s.frame = 0;
    s.registry.clear();
    if (hooks.setup) hooks.setup();
}

void Replication::shutdown(const EnvironmentHooks& hooks) {
    if (hooks.reset) hooks.reset();
    // Has to come before the registry is cleared: the flush looks up each event's factory there,
    // and an event whose factory is not found leaves the queue without being returned.
    flushSendQueue();
    auto& s = state();
    s.registry.clear();
    s.role = PeerRole::None;
}

PeerRole Replication::role() { return state().role; }
int Replication::frame() { return state().frame; }
void Replication::setFrame(int frame) { state().frame = frame; }
FactoryRegistry& Replication::registry() { return state().registry; }

void Replication::send(Event& event) { state().sendQueue.push_back(&event); }
const std::vector<Event*>& Replication::sendQueue() { return state().sendQueue; }

void Replication::flushSendQueue() {
    auto& s = state();
    for (auto* event : s.sendQueue)
        if (auto* factory = s.registry.find(event->description()->typeId())) factory->returnObject(event);
    s.sendQueue.clear();
}

}  // namespace redline
