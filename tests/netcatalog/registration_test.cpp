/*
 * Checks the tables that describe the catalogue: which types are registered and in what order,
 * their GUIDs, type objects, sizes and pools, and the lookup of scenes and asset names.
 * Descriptions are singletons reached through Instance() and outlive a restart of the engine,
 * which only registers them anew. The scene maps are static and shared by the whole program, so
 * those tests have a fixture of their own that empties them.
 */
#include <typeindex>

#include "catalog_fixture.h"
#include "netcatalog/commands.h"
#include "netcatalog/events.h"
#include "netcatalog/states.h"

namespace redline::netcatalog {
namespace {

using Registration = CatalogTest;

// The order is part of the check: the list is compared as it stands, not sorted, so moving a
// registration in the setup fails here.
TEST_F(Registration, SetupRegistersTwentyFourDescriptionsInItsOrder) {
    std::vector<int> ids;
    for (const auto* factory : Replication::registry().factories()) ids.push_back(factory->typeId());
    EXPECT_EQ(ids, (std::vector<int>{24, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 21, 12, 17, 13, 23, 18, 16, 14, 15, 20,
                                     22, 19}));
    // The blocks are initialised through their commands but not registered themselves.
    EXPECT_EQ(Replication::registry().find(25), nullptr);
    // The block still knows its type id although the registry can't find it, which shows that it
    // was initialised.
    EXPECT_EQ(PlayerCommandInput_Meta::Instance().typeId(), 25);

    // A restart registers the same singletons again, not copies.
    const auto first = Replication::registry().factories();
    Replication::shutdown(SchemaNetworkInternal_User::hooks());
    Replication::start(PeerRole::Client, SchemaNetworkInternal_User::hooks());
    // These are pointers, so equality means the same objects in the same order, even though the
    // role has changed from server to client.
    EXPECT_EQ(Replication::registry().factories(), first);
}

TEST_F(Registration, TypeGuidsAreTheTableBytesInOrder) {
    // Bytes are compared one by one, which would catch a conversion that swaps the leading groups,
    // as some GUID formats do. The text form is the same bytes as 32 hex digits without dashes.
    const Guid guid = PlayerCommand_Meta::Instance().typeGuid();
    const std::uint8_t expected[16] = {0xb7, 0x9f, 0xba, 0xb6, 0x08, 0x94, 0x81, 0x42,
                                       0x82, 0x1f, 0x88, 0x77, 0x2b, 0xeb, 0x18, 0xa1};
    EXPECT_TRUE(std::equal(guid.bytes.begin(), guid.bytes.end(), expected));
    EXPECT_EQ(LobbyCommandLocalResult_Meta::Instance().typeGuid().toString(), "d268c0c3cdd6a5468d90a146058c5f03");

    // Every state's entry in the state GUID table is its description's type GUID.
    const std::pair<Guid, const Factory*> states[] = {
        {StateSerializerTypeIds::IElevatorState, &ElevatorState_Meta::Instance()},
        {StateSerializerTypeIds::ITPCstate, &TPCstate_Meta::Instance()},
        {StateSerializerTypeIds::ICubeState, &CubeState_Meta::Instance()},
        {StateSerializerTypeIds::IRobotState, &RobotState_Meta::Instance()},
        {StateSerializerTypeIds::IBombState, &BombState_Meta::Instance()},
        {StateSerializerTypeIds::IBuildingState, &BuildingState_Meta::Instance()},
        {StateSerializerTypeIds::ILobbyPlayerInfoState, &LobbyPlayerInfoState_Meta::Instance()},
        {StateSerializerTypeIds::IMultiScenePlayer, &MultiScenePlayer_Meta::Instance()},
        {StateSerializerTypeIds::IInteractiveState, &InteractiveState_Meta::Instance()},
        {StateSerializerTypeIds::IPlayerState, &PlayerState_Meta::Instance()},
        {StateSerializerTypeIds::IClickToMoveState, &ClickToMoveState_Meta::Instance()},
        {StateSerializerTypeIds::IBomberState, &BomberState_Meta::Instance()},
    };
    // On a mismatch the type id in the message tells which row is wrong, as the GUIDs alone say
    // little.
    for (const auto& [entry, description] : states) EXPECT_EQ(entry, description->typeGuid()) << description->typeId();
}

// States and command blocks are known by their interface; commands, events and array element
// objects by the class itself.
TEST_F(Registration, TypeObjectsAreInterfacesForStatesAndBlocksAndClassesOtherwise) {
    EXPECT_EQ(PlayerState_Meta::Instance().typeObject(), std::type_index(typeid(IPlayerState)));
    EXPECT_EQ(TPCCommandResult_Meta::Instance().typeObject(), std::type_index(typeid(ITPCCommandResult)));
    EXPECT_EQ(LobbyCommand_Meta::Instance().typeObject(), std::type_index(typeid(LobbyCommand)));
    EXPECT_EQ(LogEvent_Meta::Instance().typeObject(), std::type_index(typeid(LogEvent)));
    EXPECT_EQ(WeaponSlot_Meta::Instance().typeObject(), std::type_index(typeid(WeaponSlot)));
}

// A pool that accepted a foreign object would later hand out a robot as a bomb. The robot
// therefore stays with the test until its own pool takes it back on the last line.
TEST_F(Registration, PoolsHandBackTheirOwnObjectsAndIgnoreForeignOnes) {
    auto& meta = BombState_Meta::Instance();
    NetworkObject* bomb = meta.create();
    meta.returnObject(bomb);
    NetworkObject* robot = RobotState_Meta::Instance().create();
    meta.returnObject(robot);  // not a bomb: the pool is handed no object
    EXPECT_EQ(meta.create(), bomb);
    // The one returned bomb is out again, so a robot wrongly kept by the pool would turn up here.
    NetworkObject* another = meta.create();
    EXPECT_NE(another, robot);
    meta.returnObject(bomb);
    meta.returnObject(another);
    RobotState_Meta::Instance().returnObject(robot);
}

TEST_F(Registration, StateHeadersFollowTheirTables) {
    struct Case {
        const StateDescription* description;
        int objects, slots, properties, idBits;
    };
    // The id width is the number of bits needed to write the property count itself: 9 is 1001 in
    // binary and takes 4, and 16 is 10000 and takes 5, although the highest index is only 15.
    // CubeState has five objects: the state, its array and three elements.
    const Case cases[] = {
        {&ElevatorState_Meta::Instance(), 1, 1, 1, 1},   {&TPCstate_Meta::Instance(), 1, 12, 7, 3},
        {&CubeState_Meta::Instance(), 5, 11, 9, 4},      {&RobotState_Meta::Instance(), 1, 8, 6, 3},
        {&LobbyPlayerInfoState_Meta::Instance(), 1, 3, 3, 2}, {&PlayerState_Meta::Instance(), 1, 19, 16, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.description->objectCount(), c.objects) << c.description->typeId();
        EXPECT_EQ(c.description->storageCount(), c.slots) << c.description->typeId();
        EXPECT_EQ(c.description->propertyCount(), c.properties) << c.description->typeId();
        EXPECT_EQ(c.description->propertyIdBits(), c.idBits) << c.description->typeId();
        EXPECT_EQ(c.description->packetLimits().maxBits, 512);
    }
    // Ties the table to the wire format: the packing test relies on rotations being truncated to
    // steps of 0.01.
    const auto& rotation = PlayerState_Meta::Instance().property(0).settings.rotationCompression.components;
    EXPECT_EQ(rotation, (FloatCompression{8, 1, 100, 0.01f}));
    EXPECT_EQ(PlayerState_Meta::Instance().property(14).settings.binding, parameter(P2A, 0, 1));
}

// The scene maps live for the whole program: a test that adds scenes empties them again even
// when it fails, so the next one still finds the table as the program starts.
class Scenes : public ::testing::Test {
protected:
    void TearDown() override {
        // Both maps are cleared together, since a scene is entered in each and a name left in one
        // alone would break the next test.
        SchemaScenes::nameLookup.clear();
        SchemaScenes::indexLookup.clear();
    }
};

// An unknown name or index throws instead of giving a default, so an empty table can't be mistaken
// for scene 0.
TEST_F(Scenes, EmptyTableFailsEveryLookupAndAddedScenesUseTheCombinedKey) {
    EXPECT_TRUE(SchemaScenes::AllScenes().empty());
    EXPECT_THROW(SchemaScenes_Internal::GetSceneIndex("awakeScene"), std::out_of_range);
    EXPECT_THROW(SchemaScenes_Internal::GetSceneName(0), std::out_of_range);

    SchemaScenes::AddScene(1, 2, "pit lane");
    // The first number fills the upper 16 bits and the second the lower: 1 × 65536 + 2 = 65538.
    // With -1 for both, all 32 bits are set and the key is -1.
    EXPECT_EQ(SchemaScenes_Internal::GetSceneIndex("pit lane"), 65538);
    EXPECT_EQ(SchemaScenes_Internal::GetSceneName(65538), "pit lane");
    SchemaScenes::AddScene(-1, -1, "sign widened");
    EXPECT_EQ(SchemaScenes_Internal::GetSceneIndex("sign widened"), -1);

    // A duplicate key is refused without leaving its name behind.
    EXPECT_THROW(SchemaScenes::AddScene(1, 2, "other"), std::invalid_argument);
    // The key for 3, 3 is new here, so it is the repeated name that is refused. The list below
    // still holds just the two scenes added first.
    EXPECT_THROW(SchemaScenes::AddScene(3, 3, "pit lane"), std::invalid_argument);
    EXPECT_EQ(SchemaScenes::AllScenes(), (std::vector<std::string>{"pit lane", "sign widened"}));
}

TEST(SchemaAssets, CombineJoinsWithDots) {
    EXPECT_EQ(SchemaAssets::Combine(SchemaAssets::PlayerState::ToString(), SchemaAssets::PlayerState::team),
              "PlayerState.team");
    // The brackets belong to the WeaponArray constant; Combine adds nothing but the dots.
    EXPECT_EQ(SchemaAssets::Combine("CubeState", SchemaAssets::CubeState::WeaponArray, "WeaponId"),
              "CubeState.WeaponArray[].WeaponId");
    EXPECT_EQ(SchemaAssemblies::AllAssemblies().size(), 6u);
}

}  // namespace
}  // namespace redline::netcatalog
