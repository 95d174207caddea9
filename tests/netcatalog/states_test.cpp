/*
 * Exercises the generated properties of networked states: clamping, write permission, change
 * marks, triggers and array elements, and the link between a state and its entity. A write asks
 * the bound entity whether this peer may make it, then stores the value and marks the property if
 * it differs. Marks are tracked per connection, and markSent clears one until the next real
 * change. A refused write throws nothing; it logs an error and leaves value and marks alone.
 */
#include <memory>

#include "catalog_fixture.h"
#include "netcatalog/states.h"
#include "platform/core/log.h"

namespace redline::netcatalog {
namespace {

// Each concept asks whether the interface has a writer for that property, so the lack of one can
// be asserted at compile time.
template <typename S> concept ShotWritable = requires(S& s) { s.Shot(1.0f); };
template <typename S> concept AimWeightWritable = requires(S& s) { s.AimWeight(1.0f); };
template <typename S> concept SpeedWritable = requires(S& s) { s.Speed(1.0f); };
template <typename S> concept ForwardWritable = requires(S& s) { s.Forward(1.0f); };
template <typename S> concept JumpWritable = requires(S& s) { s.Jump(1.0f); };

class States : public CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        owner.setOwner(true);
        controller.setControl(true);
    }
    // One entity for each kind of right: the bystander is neither owner nor controller. As members
    // they are still alive when TearDown returns the states bound to them.
    Entity owner, controller, bystander;
    const Connection peer{1};
};

// Both limits are inclusive: health 100 is stored without a word, 101 becomes 100 with a warning.
// The same text serves for values under the lower limit, as when team 0 becomes 1.
TEST_F(States, TeamAndHealthAreClampedWithAWarningWhenOutOfRange) {
    auto& player = bound<PlayerState>(owner);
    struct Case {
        bool team;  // else health
        std::int32_t written, stored;
        const char* warning;  // empty: nothing logged
    };
    const char* teamWarning =
        "Property 'team' is being set to a value larger than the compression settings, it will be clamped to [+1, +2]";
    const char* healthWarning = "Property 'health' is being set to a value larger than the compression settings, it "
                                "will be clamped to [+0, +100]";
    const Case cases[] = {
        {true, 3, 2, teamWarning}, {true, 0, 1, teamWarning},       {true, 2, 2, ""},
        {false, -5, 0, healthWarning}, {false, 100, 100, ""},      {false, 101, 100, healthWarning},
    };
    for (const auto& c : cases) {
        // A new capture for each row, so the count below covers this one write and not the rows
        // before it.
        LogCapture log;
        c.team ? player.team(c.written) : player.health(c.written);
        EXPECT_EQ(c.team ? player.team() : player.health(), c.stored) << c.written;
        if (*c.warning) {
            ASSERT_EQ(log.lines().size(), 1u) << c.written;
            EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
            EXPECT_EQ(log.lines()[0].text, c.warning);
        } else {
            EXPECT_TRUE(log.lines().empty()) << log.joined();
        }
    }
    // Nothing was marked as sent, so the marks from the rows above are still there: index 1 is
    // team and 9 is health.
    EXPECT_TRUE(player.isChanged(1));
    EXPECT_TRUE(player.isChanged(9));
}

TEST_F(States, WritesAreCheckedAgainstTheEntitysOwnerAndController) {
    auto& asController = bound<PlayerState>(controller);
    LogCapture log;
    asController.pitch(12.5f);  // owner or controller: accepted
    EXPECT_EQ(asController.pitch(), 12.5f);
    // Kills belong to the owner alone, and control is not enough. The old value 0 stays, and
    // without a mark nothing would be sent.
    asController.kills(3);
    EXPECT_EQ(asController.kills(), 0);
    EXPECT_FALSE(asController.isChanged(5));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines()[0].text, "Only the owner can modify: 'kills'");

    auto& elevator = bound<ElevatorState>(bystander);
    elevator.NewProperty({1, 2, 3});
    EXPECT_EQ(log.lines().back().text, "Only the owner and controller can modify: 'NewProperty'");
    EXPECT_EQ(elevator.NewProperty(), Vec3{});
    EXPECT_TRUE(elevator.changedProperties().empty());

    // Made with create() and not bound(), so there is no entity to ask, and the answer must be a
    // refusal rather than a crash.
    auto& unbound = create<LobbyPlayerInfoState>();  // no entity: nobody may write
    unbound.Ready(true);
    EXPECT_EQ(log.lines().back().text, "Only the owner can modify: 'Ready'");
}

TEST_F(States, OnlyARealDifferenceMarksAPropertyChanged) {
    auto& player = bound<PlayerState>(owner);
    player.kills(4);
    EXPECT_EQ(player.changedProperties(), std::vector<int>{5});
    // Clears the mark for this connection, so that writing the same 4 again can show whether an
    // equal value marks anew.
    player.markSent(peer, 5);
    player.kills(4);
    EXPECT_TRUE(player.unsentProperties(peer).empty());
    player.name("Ada");
    player.name("Ada");
    // Negative zero has different bits but compares equal to 0, so index 11 must be absent from
    // the list below, which holds only the name.
    player.MoveX(-0.0f);  // equal to the starting 0 when floats compare exactly
    EXPECT_EQ(player.unsentProperties(peer), std::vector<int>{2});

    auto& bomber = bound<BomberState>(owner);
    bomber.Transform().setPosition({0, 0, 1});
    bomber.Color({1, 0, 0, 1});
    EXPECT_EQ(bomber.changedProperties(), (std::vector<int>{0, 1}));
}

// A pooled state comes back as a fresh one would: bound to no entity, so it refuses writes and
// never reaches the entity it served before, whether that entity is gone or still alive.
TEST_F(States, AStateTakenBackFromItsPoolIsBoundToNoEntity) {
    auto& meta = PlayerState_Meta::Instance();
    auto former = std::make_unique<Entity>();
    former->setOwner(true);
    // Taken from the pool directly, so that the test decides when it goes back; the fixture would
    // hold it until TearDown.
    auto* used = dynamic_cast<PlayerState*>(meta.create());
    former->bind(*used);
    used->kills(3);
    // The state goes back first and its entity is destroyed after that, so a pointer kept in the
    // pool would now dangle.
    meta.returnObject(used);
    former.reset();

    auto& reused = create<PlayerState>();
    // Fatal, because the checks after it mean something only for the very object that served the
    // former entity.
    ASSERT_EQ(&reused, used);
    EXPECT_EQ(reused.entity(), nullptr);
    LogCapture log;
    reused.kills(5);
    EXPECT_EQ(reused.kills(), 0);
    EXPECT_FALSE(reused.isChanged(5));
    EXPECT_EQ(log.joined(), "Only the owner can modify: 'kills'\n");

    // Reused while its entity lives: the entity lets go of it, the new entity has it alone.
    Entity first, second;
    first.setOwner(true);
    first.bind(reused);
    meta.returnObject(&reused);
    auto& again = create<PlayerState>();
    ASSERT_EQ(&again, &reused);
    // The link is cut on both sides: the living entity no longer names the state it lost to the
    // pool.
    EXPECT_EQ(first.state(), nullptr);
    second.bind(again);
    again.kills(6);
    // The second entity is not the owner, so the write is refused. Had the state still asked the
    // first, which is the owner, it would hold 6.
    EXPECT_EQ(again.kills(), 0);
    EXPECT_EQ(again.entity(), &second);
}

// A state outliving its entity, or bound anew, is never left pointing at the entity it left.
TEST_F(States, BindingFollowsTheEntityAndStateThatAreStillThere) {
    auto& player = create<PlayerState>();
    {
        Entity gone;
        gone.setOwner(true);
        gone.bind(player);
    }
    // The entity died at the end of the block with the state still bound, and its end must clear
    // the state's pointer. The write that follows would otherwise ask a destroyed object.
    EXPECT_EQ(player.entity(), nullptr);
    LogCapture log;
    player.team(2);
    EXPECT_EQ(log.joined(), "Only the owner can modify: 'team'\n");

    auto& other = create<PlayerState>();
    owner.bind(player);
    // Binding a second state releases the first one, which is then bound to nothing.
    owner.bind(other);  // an entity carries one state
    EXPECT_EQ(player.entity(), nullptr);
    EXPECT_EQ(owner.state(), &other);
    // Moving a state works from the other side too: its former entity is left without a state.
    bystander.bind(other);
    EXPECT_EQ(owner.state(), nullptr);
    EXPECT_EQ(other.entity(), &bystander);
}

TEST_F(States, TriggersFireOnTheCurrentFrameAndMarkEveryTime) {
    auto& player = bound<PlayerState>(owner);
    Replication::setFrame(41);
    player.Jump();
    // Without this the mark from the first jump would still stand, and the second jump would prove
    // nothing. Unlike a value, a trigger marks even when frame and flag are the same as before.
    player.markSent(peer, 12);
    player.Jump();  // twice in one frame still marks
    EXPECT_EQ(player.unsentProperties(peer), std::vector<int>{12});
    // Jump is property 12 but sits in slot 15, so the index can't be used to reach the storage.
    EXPECT_EQ(std::get<TriggerSlot>(player.storage().slots[15]).trigger, (Trigger{41, true}));

    int jumps = 0;
    player.markSent(peer, 12);
    player.OnJump([&] { ++jumps; });  // a callback is local: no check, no mark
    EXPECT_TRUE(player.unsentProperties(peer).empty());
    ASSERT_TRUE(player.OnJump());
    // OnJump without an argument returns the stored callback, which the test calls by hand; firing
    // the trigger on the sending side is not what counts here.
    player.OnJump()();
    EXPECT_EQ(jumps, 1);

    auto& other = bound<PlayerState>(bystander);
    LogCapture log;
    other.Fire();
    EXPECT_EQ(log.joined(), "Only the owner and controller can modify: 'Fire'\n");
    EXPECT_FALSE(other.isChanged(14));
}

// The speed check is the counterpart: it shows that the concept does hold for a property with a
// writer, so the negative answers are not just a badly written concept.
TEST_F(States, AnimatorDrivenPropertiesHaveNoWriterAndAreNotSent) {
    static_assert(!ShotWritable<IRobotState> && !AimWeightWritable<IRobotState> && SpeedWritable<IRobotState>);
    static_assert(!ForwardWritable<IClickToMoveState> && !JumpWritable<IClickToMoveState>);
    const auto& robot = RobotState_Meta::Instance();
    // A filter of 0 selects no recipients, which keeps these values out of updates.
    EXPECT_EQ(robot.property(2).settings.filter, 0u);
    EXPECT_EQ(robot.property(4).settings.filter, 0u);
    EXPECT_EQ(robot.property(4).settings.name, "AimWeight");
}

// The object list holds the array at 1 and its elements at 2 to 4, the state itself making up the
// fifth. Elements have no storage of their own: they write into the cube's slots, and their
// changes are marked on the cube.
TEST_F(States, CubeStateWeaponArrayElementsOwnTheirPropertiesAndSlots) {
    auto& cube = bound<CubeState>(owner);
    ASSERT_EQ(cube.objects().size(), 5u);
    NetworkArray& array = cube.WeaponArray();
    EXPECT_EQ(cube.objects()[1], &array);
    EXPECT_EQ(array.path(), "WeaponArray");
    EXPECT_EQ(array.length(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(&array.element(k), cube.objects()[static_cast<std::size_t>(2 + k)]);
        EXPECT_EQ(array.element(k).path(), "WeaponArray[]");
    }

    auto& second = dynamic_cast<WeaponSlot&>(array.element(1));
    second.WeaponAmmo(30);
    // Property 5 is stored in slot 7 and property 8 in slot 10, so slots run two ahead of the
    // index in this part of the state.
    EXPECT_EQ(cube.changedProperties(), std::vector<int>{5});
    EXPECT_EQ(std::get<std::int32_t>(cube.storage().slots[7]), 30);
    cube.WeaponActiveIndex(2);
    EXPECT_EQ(std::get<std::int32_t>(cube.storage().slots[10]), 2);
    EXPECT_TRUE(cube.isChanged(8));

    const auto& ammo = CubeState_Meta::Instance().property(5);
    EXPECT_EQ(ammo.settings.name, "WeaponAmmo");
    EXPECT_EQ(ammo.slot, 7);
    EXPECT_EQ(ammo.arrayIndex, 1);
    // Object 3 is the array's second element: the elements start at 2, and its array index is 1.
    EXPECT_EQ(ammo.objectOffset, 3);
    EXPECT_EQ(ammo.path, "WeaponArray[]");

    auto& stranger = bound<CubeState>(controller);
    LogCapture log;
    // The element has no entity bound to it directly, so the check must go to the one its cube is
    // bound to. That entity has control but not ownership, and the write is refused.
    dynamic_cast<WeaponSlot&>(stranger.WeaponArray().element(0)).WeaponId(7);
    EXPECT_EQ(log.joined(), "Only the owner can modify: 'WeaponId'\n");
}

}  // namespace
}  // namespace redline::netcatalog
