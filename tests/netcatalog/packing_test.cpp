/*
 * Encodes player states into update packets and decodes them again, checking exact bit counts
 * against the 512-bit limit. The encoder picks the properties that the given connection has not
 * been sent yet, so repeated calls for one connection walk through what is left. Decoding and
 * applying are separate steps: decoding reports an error text instead of a result, and applying
 * needs a state of the type named in the update. A directory of stored inputs then runs through
 * the same decoder.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include "catalog_fixture.h"
#include "netcatalog/states.h"
#include "platform/net/state_packet.h"

namespace redline::netcatalog {
namespace {

using Packing = CatalogTest;

TEST_F(Packing, AFullPlayerStateUpdateTravelsInTwoPacketsAndArrivesIntact) {
    // The remote entity is neither owner nor controller. Property writers would refuse to change
    // its state, but an applied update goes through.
    Entity owner, remote;
    owner.setOwner(true);
    auto& sent = bound<PlayerState>(owner);
    auto& received = bound<PlayerState>(remote);

    sent.transform().setPosition({10.5f, -2.0f, 300.25f});
    sent.transform().setRotation({0.70710677f, 0.0f, 0.70710677f, 0.0f});
    sent.team(2);
    sent.name("Ada");
    sent.pitch(-12.5f);
    sent.weapon(3);
    sent.kills(17);
    sent.deaths(4);
    sent.Dead(true);
    sent.respawnFrame(600);
    sent.health(87);
    sent.MoveZ(1.0f);
    sent.MoveX(-0.25f);
    // A trigger records the frame it was fired on, so the frame is set before Jump and Fire; the
    // receiver must find 1234 again.
    Replication::setFrame(1234);
    sent.Jump();
    sent.Aiming(true);
    sent.Fire();
    sent.tokenTest(std::make_shared<const Token>(Token{{0xde, 0xad}}));
    ASSERT_EQ(sent.changedProperties().size(), 16u);

    // Each property costs its 5-bit index plus: transform 96 + 4 × 8 for the quantised rotation;
    // team 1 bit; name 8 + 3 × 7; health 7; flags 1; token 1 + 8 + 16; everything else 32. After
    // "Aiming" the packet holds 506 of its 512 bits, so "Fire" and "tokenTest" wait for the next.
    const Connection peer{1};
    const auto first = encodeStateUpdate(sent, peer, Recipient::Others);
    // The first call recorded its 14 properties as sent to this connection, so the same call now
    // yields the remaining two. "Fire" would have needed 37 bits, and 506 + 37 = 543 is over the
    // limit.
    const auto second = encodeStateUpdate(sent, peer, Recipient::Others);
    EXPECT_EQ(first.properties, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    // Both packets open with 13 bits of their own. Then, in index order: 133 = 5 + 128 for the
    // transform, 34 = 5 + 29 for the name, 4 × 37 for pitch, weapon, kills and deaths, 12 = 5 + 7
    // for health.
    EXPECT_EQ(first.bits, 13u + 133 + 6 + 34 + 4 * 37 + 6 + 37 + 12 + 2 * 37 + 37 + 6);
    EXPECT_EQ(first.bits, 506u);
    EXPECT_EQ(second.properties, (std::vector<int>{14, 15}));
    EXPECT_EQ(second.bits, 13u + 37 + 30);
    EXPECT_LE(first.bits, 512u);
    EXPECT_TRUE(sent.unsentProperties(peer).empty());

    int jumps = 0;
    // Set before the packets are applied, since the callback runs during applying. The jump
    // travels in the first packet only and must be heard once.
    received.OnJump([&] { ++jumps; });
    for (const auto* packet : {&first, &second}) {
        const auto decoded = decodeStateUpdate(packet->bytes, Replication::registry());
        ASSERT_TRUE(decoded.ok) << decoded.error;
        ASSERT_TRUE(applyStateUpdate(received, decoded.update));
    }
    EXPECT_EQ(received.transform().position(), (Vec3{10.5f, -2.0f, 300.25f}));
    EXPECT_NEAR(received.transform().rotation().w, 0.70f, 1e-5f);  // truncated to steps of 0.01
    EXPECT_NEAR(received.transform().rotation().y, 0.70f, 1e-5f);
    EXPECT_EQ(received.team(), 2);
    EXPECT_EQ(received.name(), "Ada");
    EXPECT_EQ(received.pitch(), -12.5f);
    EXPECT_EQ(received.kills(), 17);
    EXPECT_TRUE(received.Dead());
    EXPECT_EQ(received.respawnFrame(), 600);
    EXPECT_EQ(received.health(), 87);
    EXPECT_EQ(received.MoveX(), -0.25f);
    EXPECT_TRUE(received.Aiming());
    // Property 14, "Fire", lives in slot 17 because slots run three ahead of the index at this
    // point.
    EXPECT_EQ(std::get<TriggerSlot>(received.storage().slots[17]).trigger, (Trigger{1234, true}));
    EXPECT_EQ(received.tokenTest()->bytes, (std::vector<std::uint8_t>{0xde, 0xad}));
    EXPECT_EQ(jumps, 1);
}

// Sent records are kept per connection, so encoding for the controller leaves the spectator's
// update whole. Pitch, index 3, is the controller's own value and is left out for it.
TEST_F(Packing, TheControllerDoesNotGetBackWhatItWritesItselfAndOthersGetEverything) {
    Entity owner;
    owner.setOwner(true);
    auto& player = bound<PlayerState>(owner);
    player.team(1);  // slots start at 0, so this is a change
    player.pitch(3.0f);
    player.health(50);
    const Connection controller{1}, spectator{2};
    EXPECT_EQ(encodeStateUpdate(player, controller, Recipient::Controller).properties, (std::vector<int>{1, 9}));
    EXPECT_EQ(encodeStateUpdate(player, spectator, Recipient::Others).properties, (std::vector<int>{1, 3, 9}));
}

// Every file of the fuzz corpus goes through the decoder under the test build's sanitizers.
TEST_F(Packing, TheFuzzCorpusDecodesOrIsRefusedCleanly) {
    Entity remote;
    auto* states = &bound<PlayerState>(remote);
    std::size_t files = 0, accepted = 0;
    for (const auto& entry : std::filesystem::directory_iterator(REDLINE_FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto result = decodeStateUpdate(bytes, Replication::registry());
        ++files;
        if (result.ok) {
            ++accepted;
            // A valid update may name another type; only one for a player state fits the state
            // bound above.
            if (result.update.typeId == PlayerState::kTypeId) {
                EXPECT_TRUE(applyStateUpdate(*states, result.update));
            }
        } else {
            // rfind with position 0 can match only at the start, so this demands the prefix.
            EXPECT_EQ(result.error.rfind("state packet: ", 0), 0u) << entry.path();
        }
    }
    // Guards against a loop that proves nothing: the directory must hold enough files, and both
    // outcomes, accepted and refused, must occur.
    EXPECT_GE(files, 10u);
    EXPECT_GT(accepted, 0u);
    EXPECT_LT(accepted, files);
}

}  // namespace
}  // namespace redline::netcatalog
