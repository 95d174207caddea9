// libFuzzer target: state packets from an untrusted peer, decoded against the game's catalogue.
// An accepted packet is applied to a fresh state and packed again; the repacked update must
// decode too, so the encoder and the decoder agree on every value the decoder lets through.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "netcatalog/schema.h"
#include "platform/core/log.h"
#include "platform/net/state_packet.h"

using namespace redline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = [] {
        Log::setMinimumLevel(LogLevel::Error);  // long strings warn when repacked
        Replication::start(PeerRole::Client, netcatalog::SchemaNetworkInternal_User::hooks());
        return true;
    }();
    (void)started;

    const auto result = decodeStateUpdate(std::span(data, size), Replication::registry());
    if (!result.ok) return 0;
    Factory* factory = Replication::registry().find(result.update.typeId);
    auto* state = dynamic_cast<NetworkState*>(factory->create());
    if (!applyStateUpdate(*state, result.update)) std::abort();
    for (const int property : result.update.properties) state->markChanged(property);
    const Connection controller{1}, other{2};
    for (;;) {
        const auto again = encodeStateUpdate(*state, controller, Recipient::Controller);
        const auto againOthers = encodeStateUpdate(*state, other, Recipient::Others);
        if (!decodeStateUpdate(again.bytes, Replication::registry()).ok) std::abort();
        if (!decodeStateUpdate(againOthers.bytes, Replication::registry()).ok) std::abort();
        if (again.properties.empty() && againOthers.properties.empty()) break;
    }
    factory->returnObject(state);
    return 0;
}
