/*
 * Takes changes from a sender object through encodeStateUpdate, decodeStateUpdate and
 * applyStateUpdate into a receiver of the same type. Encoding picks the marked properties that the
 * recipient may have, in order of priority and within a bit limit, and notes them as sent for that
 * connection. Decoding builds a list of slot writes without touching an object; applying carries
 * them out. Since encoding changes the sender's bookkeeping, the order of the calls within a test
 * matters. The last tests hand-build bad packets and updates and expect a refusal.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/net/state_packet.h"
#include "test_types.h"

namespace redline {
namespace {

using testing::probeDescription;
using testing::ProbeState;

class StatePacket : public ::testing::Test {
protected:
    // The registry has to know the type before make() can create from it.
    void SetUp() override {
        Replication::registry().clear();
        Replication::registry().add(probeDescription());
        sender = make();
        receiver = make();
    }
    // The objects go back to the probe description's pool, which outlives the test, so the next
    // SetUp may get the same two again with fresh storage.
    void TearDown() override {
        probeDescription().returnObject(sender);
        probeDescription().returnObject(receiver);
        Replication::registry().clear();
    }
    static ProbeState* make() {
        return dynamic_cast<ProbeState*>(Replication::registry().create(probeDescription().typeGuid()));
    }
    // A property index and a slot index are different numbers, since one property may fill several
    // slots. Writing the slot does not mark anything by itself: without markChanged the value
    // would stay with the sender.
    void set(int property, int slot, Value value) {
        sender->slot(slot) = std::move(value);
        sender->markChanged(property);
    }

    ProbeState* sender = nullptr;
    ProbeState* receiver = nullptr;
    const Connection peer{1};
    const Connection controller{2};
};

TEST_F(StatePacket, ChangedPropertiesTravelToAnotherPeerHighestPriorityFirst) {
    set(1, 3, std::int32_t{2});
    set(2, 4, std::string("Ada"));
    set(0, 0, Vec3{1, 2, 3});
    // Slot 1 is the rotation of the transform, property 0, which the call for slot 0 has already
    // marked. It needs no mark of its own and travels with the position.
    sender->slot(1) = Quat{1, 0, 0, 0};
    set(6, 8, Color{1, 0, 0.5f, 1});
    set(7, 9, Vec3{0, 1, 0});
    set(8, 10, std::make_shared<const Token>(Token{{1, 2, 3}}));
    set(10, 13, std::int32_t{-12});

    const auto encoded = encodeStateUpdate(*sender, controller, Recipient::Controller);
    EXPECT_EQ(encoded.properties, (std::vector<int>{0, 1, 2, 6, 7, 8, 10}));
    EXPECT_TRUE(sender->unsentProperties(controller).empty());
    // 8 type + 5 count + 7 × 4 index bits; transform 96 + 32; team 1; "Ada" 8 + 21; colour 128;
    // vector 96; token 1 + 8 + 24; element integer 32
    EXPECT_EQ(encoded.bits, 8u + 5 + 28 + 128 + 1 + 29 + 128 + 96 + 33 + 32);
    // The sum is 488 bits, exactly 61 bytes and below the limit of 512, so all seven properties
    // fit in one packet.
    EXPECT_EQ(encoded.bytes.size(), (encoded.bits + 7) / 8);

    const auto decoded = decodeStateUpdate(encoded.bytes, Replication::registry());
    ASSERT_TRUE(decoded.ok) << decoded.error;
    // Up to here the receiver is unchanged; decoding has no access to it.
    ASSERT_TRUE(applyStateUpdate(*receiver, decoded.update));
    EXPECT_TRUE(receiver->changedProperties().empty());  // received values are not sent on again
    const auto& slots = receiver->storage().slots;
    EXPECT_EQ(std::get<Vec3>(slots[0]), (Vec3{1, 2, 3}));
    const Quat rotation = std::get<Quat>(slots[1]);  // eight bits a component, steps of 0.01
    EXPECT_NEAR(rotation.w, 1.0f, 1e-6f);
    EXPECT_NEAR(rotation.x, 0.0f, 1e-6f);
    EXPECT_EQ(std::get<std::int32_t>(slots[3]), 2);
    EXPECT_EQ(std::get<std::string>(slots[4]), "Ada");
    EXPECT_EQ(std::get<Color>(slots[8]), (Color{1, 0, 0.5f, 1}));
    EXPECT_EQ(std::get<TokenRef>(slots[10])->bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::get<std::int32_t>(slots[13]), -12);
}

TEST_F(StatePacket, FilterDecidesWhoReceivesAndLocalValuesStay) {
    set(3, 5, 4.5f);  // everyone but the controller
    set(4, 6, 9.0f);  // local to each peer
    // The controller is shut out from property 3 by its filter and from property 4 because that is
    // local, so nothing is left to send.
    EXPECT_TRUE(encodeStateUpdate(*sender, controller, Recipient::Controller).properties.empty());
    EXPECT_EQ(encodeStateUpdate(*sender, peer, Recipient::Others).properties, std::vector<int>{3});
    // A local property stays on the unsent list after every packet. A non-empty list therefore
    // does not mean that another packet would carry anything.
    EXPECT_EQ(sender->unsentProperties(peer), std::vector<int>{4});
}

TEST_F(StatePacket, EachConnectionGetsEveryChangeOnceWhateverWasSentToOthers) {
    const Connection second{3}, late{4};
    // Each call also marks what it sent for that connection, so two calls in a row give different
    // answers and the expectations below cannot be reordered.
    auto sentTo = [&](const Connection& connection) {
        return encodeStateUpdate(*sender, connection, Recipient::Others).properties;
    };
    set(1, 3, std::int32_t{2});
    EXPECT_EQ(sentTo(peer), std::vector<int>{1});
    EXPECT_EQ(sentTo(second), std::vector<int>{1});
    const auto nothingNew = encodeStateUpdate(*sender, peer, Recipient::Others);
    EXPECT_TRUE(nothingNew.properties.empty());
    EXPECT_EQ(nothingNew.bits, 13u);  // the header alone, as an update with no property
    ASSERT_TRUE(decodeStateUpdate(nothingNew.bytes, Replication::registry()).ok);

    set(2, 4, std::string("Ada"));
    set(1, 3, std::int32_t{1});
    // Property 1 was sent to this peer before, but the new change makes it due again.
    EXPECT_EQ(sentTo(peer), (std::vector<int>{1, 2}));
    EXPECT_EQ(sentTo(late), (std::vector<int>{1, 2}));  // a newcomer gets every property changed so far
    set(6, 8, Color{1, 1, 1, 1});
    // This connection was not served during the last changes. They have gathered and arrive
    // together, each property once with its latest value.
    EXPECT_EQ(sentTo(second), (std::vector<int>{1, 2, 6}));
    EXPECT_EQ(sentTo(peer), std::vector<int>{6});
    EXPECT_TRUE(sentTo(second).empty());
}

TEST_F(StatePacket, WhatDoesNotFitTheBitLimitWaitsForTheNextPacket) {
    set(2, 4, std::string(60, 'x'));   // 8 + 420 bits
    set(6, 8, Color{});                 // 128 bits: together past 512
    set(1, 3, std::int32_t{1});
    // The header takes 13 bits, property 1 takes 4 + 1 and property 2 takes 4 + 428, which makes
    // 450. Property 6 would add 4 + 128 and reach 582, so it waits and keeps its place on the
    // unsent list.
    const auto first = encodeStateUpdate(*sender, peer, Recipient::Others);
    EXPECT_EQ(first.properties, (std::vector<int>{1, 2}));
    EXPECT_LE(first.bits, 512u);
    EXPECT_EQ(encodeStateUpdate(*sender, peer, Recipient::Others).properties, std::vector<int>{6});

    set(2, 4, std::string(255, 'y'));  // alone over the limit: still sent, alone
    // 13 + 4 + 8 + 255 · 7 = 1810 bits. If the limit held for the first property too, a long text
    // could never be sent and would hold up its place for good.
    const auto alone = encodeStateUpdate(*sender, peer, Recipient::Others);
    EXPECT_EQ(alone.properties, std::vector<int>{2});
    EXPECT_GT(alone.bits, 512u);
    EXPECT_TRUE(decodeStateUpdate(alone.bytes, Replication::registry()).ok);
}

TEST_F(StatePacket, TextAndTokensLongerThanALengthByteAreCutWithAWarning) {
    auto token = [](std::size_t bytes) {
        return std::make_shared<const Token>(Token{std::vector<std::uint8_t>(bytes, 7)});
    };
    struct Case {
        int property, slot;
        Value value;
        std::size_t arrives;
        const char* warning;  // empty: nothing logged
    };
    const Case cases[] = {
        {2, 4, std::string(300, 'x'), 255, "Property 'name' is longer than 255 bytes, only the first 255 are sent"},
        {2, 4, std::string(255, 'x'), 255, ""},
        {8, 10, token(300), 255, "Property 'token' is longer than 255 bytes, only the first 255 are sent"},
        {8, 10, token(255), 255, ""},
    };
    // The cases share one sender. Each packet holds just the case's own property, because encoding
    // has marked the earlier ones as sent to this peer.
    for (const auto& c : cases) {
        set(c.property, c.slot, c.value);
        // Made anew for every case, so that a warning from one case cannot satisfy or spoil the
        // next.
        LogCapture log;
        const auto decoded = decodeStateUpdate(encodeStateUpdate(*sender, peer, Recipient::Others).bytes,
                                               Replication::registry());
        ASSERT_TRUE(decoded.ok) << decoded.error;
        ASSERT_TRUE(applyStateUpdate(*receiver, decoded.update));
        const Value& arrived = receiver->slot(c.slot);
        const std::size_t length = c.property == 2 ? std::get<std::string>(arrived).size()
                                                   : std::get<TokenRef>(arrived)->bytes.size();
        EXPECT_EQ(length, c.arrives) << c.property;
        // joined() ends each line with a newline, so this also checks that the warning was logged
        // once and that nothing came with it.
        EXPECT_EQ(log.joined(), *c.warning ? std::string(c.warning) + "\n" : "") << c.property;
        for (const auto& line : log.lines()) EXPECT_EQ(line.level, LogLevel::Warning);
    }
}

TEST_F(StatePacket, ATriggerFiringRunsTheReceiversCallbackOncePerFrame) {
    int calls = 0;
    // The callback belongs to the receiver alone. The sender's slot has an empty one, so applying
    // an update must replace the trigger and leave the callback in place, as the last expectation
    // checks.
    receiver->slot(7) = TriggerSlot{{}, [&] { ++calls; }};
    // Three packets arrive, since each set() marks the property again. The second repeats frame 5
    // and must not fire, which leaves two calls.
    for (const int frame : {5, 5, 6}) {
        set(5, 7, TriggerSlot{{frame, true}, {}});
        const auto decoded = decodeStateUpdate(encodeStateUpdate(*sender, peer, Recipient::Others).bytes,
                                               Replication::registry());
        ASSERT_TRUE(decoded.ok);
        applyStateUpdate(*receiver, decoded.update);
    }
    EXPECT_EQ(calls, 2);
    const auto& slot = std::get<TriggerSlot>(receiver->slot(7));
    EXPECT_EQ(slot.trigger, (Trigger{6, true}));
    EXPECT_TRUE(slot.callback);
}

// Builds a packet bit by bit: type id, count, then (index, 32-bit integer) pairs unless told otherwise.
std::vector<std::uint8_t> packet(std::initializer_list<std::pair<std::uint64_t, int>> fields) {
    // Values go in without any check, so this can build packets that encodeStateUpdate would not.
    // bytes() fills the last byte with zero bits.
    BitWriter writer;
    for (const auto& [value, bits] : fields) writer.writeBits(value, bits);
    return writer.bytes();
}

TEST_F(StatePacket, MalformedPacketsAreRefusedWithTheReasonAndNothingApplied) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        // Matched as the beginning of the message, so a case may leave out the tail.
        const char* error;
    };
    // The fields are 8 bits of type id, 5 of count and 4 of index. The widths can express more
    // than is allowed, a count up to 31 and an index up to 15, so both need a check of their own.
    // For the missing property, 13 + 4 + 32 = 49 bits are padded to 56; the false index ends at
    // bit 53 and leaves 3. Unused bits of the last byte must be zero, which the final case breaks.
    const Case cases[] = {
        {"empty", {}, "state packet: empty"},
        {"oversized", std::vector<std::uint8_t>(kMaxStatePacketBytes + 1, 0), "state packet: oversized: 1025 bytes"},
        {"unknown type", packet({{12, 8}, {0, 5}}), "state packet: unknown state type id 12"},
        {"too many properties", packet({{91, 8}, {17, 5}}), "state packet: 17 properties, at most 16"},
        {"index outside the table", packet({{91, 8}, {1, 5}, {11, 4}}),
         "state packet: property index 11 at bit 13 is outside type 91's 11 properties"},
        {"local-only property", packet({{91, 8}, {1, 5}, {4, 4}, {0, 32}}),
         "state packet: property 'local' is not replicated"},
        {"property twice", packet({{91, 8}, {2, 5}, {9, 4}, {1, 32}, {9, 4}, {2, 32}}),
         "state packet: property 'Id' sent twice"},
        {"truncated value", packet({{91, 8}, {1, 5}, {9, 4}, {1, 16}}),
         "state packet: property 'Id': truncated: 32 bits needed at bit 17"},
        {"truncated count", packet({{91, 8}}), "state packet: truncated: 5 bits needed at bit 8, 0 left"},
        // the padding reads as index 0, whose transform then runs out of bits
        {"missing property", packet({{91, 8}, {2, 5}, {9, 4}, {1, 32}}),
         "state packet: property 'transform': truncated: 32 bits needed at bit 53, 3 left"},
        {"trailing byte", packet({{91, 8}, {0, 5}, {0, 3}, {0xff, 8}}),
         "state packet: malformed: data after the last property at bit 13"},
        {"stray padding bit", packet({{91, 8}, {0, 5}, {4, 3}}), "state packet: malformed: data after the last"},
    };
    for (const auto& c : cases) {
        const auto result = decodeStateUpdate(c.bytes, Replication::registry());
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << c.what << ": " << result.error;
        // Holds even where a good property came before the fault, as with the one sent twice: a
        // refused packet must not leave half an update for a caller to apply.
        EXPECT_TRUE(result.update.writes.empty()) << c.what;
    }
}

TEST_F(StatePacket, AnUpdateForAnotherTypeIsNotApplied) {
    StateUpdate update;
    update.typeId = 12;
    update.properties = {1};
    // The write would suit the receiver's team slot, so the type id is the one reason left to
    // refuse it.
    update.writes.push_back({3, std::int32_t{2}});
    EXPECT_FALSE(applyStateUpdate(*receiver, update));
    EXPECT_EQ(std::get<std::int32_t>(receiver->storage().slots[3]), 0);
}

}  // namespace
}  // namespace redline
