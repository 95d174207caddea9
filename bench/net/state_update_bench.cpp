// Packing and unpacking a full player state update (all sixteen properties changed), the
// heaviest update the catalogue produces; compare the two against each other in one run.
#include <benchmark/benchmark.h>

#include "netcatalog/schema.h"
#include "netcatalog/states.h"
#include "platform/net/state_packet.h"

namespace redline::netcatalog {
namespace {

// Pairs an owned entity and its player state with one remote connection to encode for. The state
// is held by a raw pointer and bound to the entity on construction.
struct Peer {
    Peer() {
        Replication::start(PeerRole::Server, SchemaNetworkInternal_User::hooks());
        owner.setOwner(true);
        state = dynamic_cast<PlayerState*>(PlayerState_Meta::Instance().create());
        owner.bind(*state);
    }
    void changeEverything(int frame) {
        // Wrapping at 100 keeps the floats within 0 to 99 however long the run, while neighbouring
        // frames still differ: frame 7 gives position (7, 1, -7).
        const float f = static_cast<float>(frame % 100);
        state->transform().setPosition({f, 1, -f});
        state->transform().setRotation({0.5f, 0.5f, 0.5f, 0.5f});
        state->team(1 + frame % 2);
        state->name(frame % 2 ? "Ada" : "Grace");
        state->pitch(f);
        state->weapon(frame);
        state->kills(frame);
        state->deaths(frame);
        state->Dead(frame % 2 == 0);
        state->respawnFrame(frame);
        state->health(frame % 101);
        state->MoveZ(f);
        state->MoveX(-f);
        Replication::setFrame(frame);
        state->Jump();
        state->Aiming(frame % 2 == 1);
        state->Fire();
        state->tokenTest(std::make_shared<const Token>(Token{{1, 2, 3, 4}}));
    }
    Entity owner;
    Connection remote{1};
    PlayerState* state = nullptr;
};

void BM_EncodeFullPlayerState(benchmark::State& run) {
    Peer peer;
    int frame = 0;
    for (auto _ : run) {
        peer.changeEverything(++frame);
        // One packet may not hold the whole update, so encoding repeats until nothing is left
        // unsent for this connection. The time of changeEverything is part of each iteration.
        while (!peer.state->unsentProperties(peer.remote).empty())
            benchmark::DoNotOptimize(encodeStateUpdate(*peer.state, peer.remote, Recipient::Others));
    }
}
BENCHMARK(BM_EncodeFullPlayerState);

void BM_DecodeAndApplyFullPlayerState(benchmark::State& run) {
    Peer peer;
    peer.changeEverything(7);
    // Both packets are made before the timed loop; the second call takes up what the first left
    // unsent.
    const auto first = encodeStateUpdate(*peer.state, peer.remote, Recipient::Others);
    const auto second = encodeStateUpdate(*peer.state, peer.remote, Recipient::Others);
    // A separate state from the sender's, so applying the packets does not touch the source. The
    // same two are applied in order on each iteration.
    auto* receiver = dynamic_cast<PlayerState*>(PlayerState_Meta::Instance().create());
    for (auto _ : run) {
        for (const auto* packet : {&first, &second}) {
            const auto decoded = decodeStateUpdate(packet->bytes, Replication::registry());
            benchmark::DoNotOptimize(applyStateUpdate(*receiver, decoded.update));
        }
    }
}
BENCHMARK(BM_DecodeAndApplyFullPlayerState);

}  // namespace
}  // namespace redline::netcatalog
