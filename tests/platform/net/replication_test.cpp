/*
 * Covers the parts that state replication rests on: the object pool, the property table of a state
 * type, the registry that creates objects by type, and the listener that hands out an entity's
 * state. The registry and the probe description are shared by the whole process. Tests that fill
 * the registry therefore empty it again at the end, and one that needs a known content clears it
 * first. Objects come from the registry and go back through their description's returnObject.
 */
#include <gtest/gtest.h>

#include "platform/net/entity.h"
#include "platform/net/listener.h"
#include "test_types.h"

namespace redline {
namespace {

using testing::probeDescription;
using testing::ProbeState;

TEST(ObjectPool, ReusesReturnedObjectsAndIgnoresForeignOnes) {
    ObjectPool<int> pool;
    int* a = pool.acquire();
    int* b = pool.acquire();
    int stranger = 0;
    pool.release(nullptr);
    pool.release(&stranger);
    pool.release(a);
    pool.release(a);  // twice is once
    // Null, the foreign pointer and the second return must leave no entry: if `a` were listed
    // twice, two later callers would be given the same object.
    EXPECT_EQ(pool.available(), 1u);
    EXPECT_EQ(pool.acquire(), a);
    // The pool is empty again and `b` is still out, so a third object has to be made.
    EXPECT_NE(pool.acquire(), b);
    EXPECT_EQ(pool.created(), 3u);
}

TEST(Description, CopiedPropertiesTakeTheOffsetsPathAndArrayIndex) {
    const auto& d = probeDescription();
    EXPECT_EQ(d.propertyCount(), 11);
    // 11 is 1011 in binary. Property indices travel in this many bits, which leaves 11 to 15
    // expressible but invalid.
    EXPECT_EQ(d.propertyIdBits(), 4);  // bit length of 11
    const auto& ammo = d.property(10);
    EXPECT_EQ(ammo.settings.name, "Ammo");
    EXPECT_EQ(ammo.slot, 13);
    EXPECT_EQ(ammo.objectOffset, 1);
    EXPECT_EQ(ammo.arrayIndex, 0);
    EXPECT_EQ(ammo.path, "slots[]");
    EXPECT_EQ(d.property(3).slot, 5);  // after the three transform slots, "team" and "name"
    // −1 marks a property that is not inside an array, as opposed to element 0 above.
    EXPECT_EQ(d.property(0).arrayIndex, -1);
}

TEST(Description, AHoleInThePropertyTableIsAProgrammingError) {
    struct Holey : PlainObjectDescription {
        Holey() {
            setHeader(1, 1, 2, 2);
            addProperty(PropertyDescriptor::at(PropertySettings::of("only", PropertyKind::Bool), 1, 0), 0, -1);
            finish();
        }
    };
    // finish() runs in the constructor, so a faulty table shows when the description is built and
    // not when a packet first uses it.
    EXPECT_THROW(Holey{}, std::logic_error);
}

TEST(NetworkObject, ChildrenShareTheRootsStorageAtTheirOffsets) {
    Replication::registry().clear();
    Replication::registry().add(probeDescription());
    auto* object = Replication::registry().create(probeDescription().typeGuid());
    ASSERT_NE(object, nullptr);
    auto& state = dynamic_cast<ProbeState&>(*object);
    ASSERT_EQ(state.objects().size(), 3u);
    EXPECT_EQ(state.objects()[1], nullptr);  // position 1 is left free for an array object
    NetworkObject& slot = *state.objects().at(2);
    EXPECT_EQ(&slot.root(), &state);
    // The child counts from its own start: its slot 1 is slot 13 of the root, and its property 1
    // is the root's property 10. Both the write and the mark below land in the root, where sending
    // looks for them.
    slot.slot(1) = std::int32_t{30};
    slot.markChanged(1);
    EXPECT_EQ(std::get<std::int32_t>(state.storage().slots[13]), 30);
    EXPECT_EQ(state.changedProperties(), std::vector<int>{10});
    EXPECT_THROW(state.objects().at(3), std::out_of_range);

    // Returned and taken again, the object starts from fresh storage with its child still in place,
    // and what it sent before its return does not hold back its new changes.
    const Connection peer{1};
    state.markSent(peer, 10);
    EXPECT_TRUE(state.unsentProperties(peer).empty());
    // The child's reference `slot` is still used after this, which works because the pool keeps
    // the object and its children alive.
    probeDescription().returnObject(&state);
    auto* again = Replication::registry().create(probeDescription().typeGuid());
    EXPECT_EQ(again, &state);
    EXPECT_TRUE(again->changedProperties().empty());
    EXPECT_EQ(again->objects().at(2), &slot);
    EXPECT_EQ(std::get<std::int32_t>(again->storage().slots[13]), 0);  // back to its kind's zero
    again->markChanged(10);
    EXPECT_EQ(again->unsentProperties(peer), std::vector<int>{10});
    probeDescription().returnObject(again);
    Replication::registry().clear();
}

TEST(Replication, StartRunsSetupOnAnEmptyRegistryAndShutdownResetsFirst) {
    std::vector<std::string> calls;
    const EnvironmentHooks hooks{[&] {
                                     calls.push_back("setup");
                                     Replication::registry().add(probeDescription());
                                 },
                                 [&] {
                                     // Records the registry's size at the moment the hook runs.
                                     // "reset 1" below proves that the registry is still filled
                                     // then and is emptied afterwards.
                                     calls.push_back("reset " +
                                                     std::to_string(Replication::registry().factories().size()));
                                 }};
    Replication::start(PeerRole::Client, hooks);
    // No shutdown in between: start() has to empty the registry before it runs the setup hook
    // again.
    Replication::start(PeerRole::Client, hooks);  // a restart registers the same type once
    EXPECT_EQ(Replication::registry().factories().size(), 1u);
    EXPECT_TRUE(Replication::isClient());
    EXPECT_EQ(Replication::registry().find(91), &probeDescription());
    EXPECT_EQ(Replication::registry().find(Guid{}), nullptr);
    Replication::shutdown(hooks);
    EXPECT_EQ(calls, (std::vector<std::string>{"setup", "setup", "reset 1"}));
    EXPECT_TRUE(Replication::registry().factories().empty());
    EXPECT_EQ(Replication::role(), PeerRole::None);
}

TEST(Listener, EntityListenerSeesItsEntitysStateOnlyAsTheRightType) {
    probeDescription();
    Entity entity;
    ProbeState state;
    entity.bind(state);
    EntityEventListenerBase<ProbeState> typed;
    EXPECT_EQ(typed.state(), nullptr);
    typed.setEntity(&entity);
    EXPECT_EQ(typed.state(), &state);
    // Uses the same description as ProbeState, so the two differ in their C++ class alone. The
    // listener must check that class and give null, not go by the type id.
    struct OtherState : NetworkState {
        OtherState() : NetworkState(probeDescription()) {}
    };
    EntityEventListenerBase<OtherState> wrong;
    wrong.setEntity(&entity);
    EXPECT_EQ(wrong.state(), nullptr);
}

}  // namespace
}  // namespace redline
