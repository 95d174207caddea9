/*
 * Checks how a command's input, result and local result blocks are laid out over one run of
 * properties and one shared storage. The descriptions are read first for index, slot and path,
 * then a real command is created and written through its blocks. Creation looks the type up in the
 * registry, which the fixture fills when it starts the engine, so the last test empties that
 * registry to see creation fail.
 */
#include "catalog_fixture.h"
#include "netcatalog/commands.h"

namespace redline::netcatalog {
namespace {

using Commands = CatalogTest;

// The index runs on from block to block: "jumpFrames" is property 2 of the player result block,
// and that block starts at 10, so the whole command finds it at 12.
TEST_F(Commands, BlocksAreLaidEndToEndInTheCommand) {
    struct Case {
        const CommandDescription* description;
        int index;
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        {&PlayerCommand_Meta::Instance(), 0, "forward", "Input"},
        {&PlayerCommand_Meta::Instance(), 9, "weapon", "Input"},
        {&PlayerCommand_Meta::Instance(), 10, "position", "Result"},
        {&PlayerCommand_Meta::Instance(), 12, "jumpFrames", "Result"},
        {&PlayerCommand_Meta::Instance(), 17, "isGrounded", "LocalResult"},
        {&TPCCommand_Meta::Instance(), 8, "jumpFrames", "Result"},  // after "isGrounded" here
        {&TPCCommand_Meta::Instance(), 9, "position", "LocalResult"},
        {&ClickToMoveCommand_Meta::Instance(), 2, "position", "LocalResult"},
        {&LobbyCommand_Meta::Instance(), 2, "Ready", "Input"},
    };
    for (const auto& c : cases) {
        const auto& property = c.description->property(c.index);
        EXPECT_EQ(property.settings.name, c.name) << c.index;
        // One slot per property in these commands, so slot and index agree. States differ: their
        // slot numbers can run ahead of the index.
        EXPECT_EQ(property.slot, c.index);
        EXPECT_EQ(property.path, c.path);
    }
    EXPECT_EQ(PlayerCommand_Meta::Instance().propertyCount(), 18);
    EXPECT_EQ(PlayerCommand_Meta::Instance().smoothFrames(), 30);
    EXPECT_EQ(LobbyCommand_Meta::Instance().propertyCount(), 3);
    EXPECT_EQ(LobbyCommand_Meta::Instance().objectCount(), 4);
    EXPECT_EQ(LobbyCommand_Meta::Instance().flags(), CommandFlags{});
    EXPECT_EQ(PlayerCommandResult_Meta::Instance().property(2).settings.name, "jumpFrames");
    EXPECT_EQ(TPCCommandResult_Meta::Instance().property(3).settings.name, "jumpFrames");
}

TEST_F(Commands, CreateReturnsTheInputOfANewCommandWhoseBlocksShareItsStorage) {
    IPlayerCommandInput* input = PlayerCommand::Create();
    ASSERT_NE(input, nullptr);
    // Create hands out only the input interface; the command that owns the block is reached
    // through root().
    auto& block = dynamic_cast<PlayerCommandInput&>(*input);
    auto& command = dynamic_cast<PlayerCommand&>(block.root());
    EXPECT_EQ(&command.Input(), input);
    EXPECT_EQ(command.objects().size(), 4u);
    EXPECT_EQ(command.LocalResult().isGrounded(), false);

    input->yaw(90.0f);  // any peer may write a block
    command.LocalResult().isGrounded(true);
    // The second identical write must not add another entry for 17 to the changed list below.
    command.LocalResult().isGrounded(true);
    command.Result().jumpFrames(3);
    EXPECT_EQ(command.changedProperties(), (std::vector<int>{5, 12, 17}));
    EXPECT_EQ(std::get<bool>(command.storage().slots[17]), true);
    // Created outside the fixture's create(), so TearDown does not know it and the test returns it
    // itself.
    PlayerCommand_Meta::Instance().returnObject(&command);

    // A lobby command's empty result blocks both start after its three input properties.
    ILobbyCommandInput* lobby = LobbyCommand::Create();
    auto& lobbyCommand = dynamic_cast<LobbyCommand&>(dynamic_cast<NetworkObject&>(*lobby).root());
    EXPECT_EQ(dynamic_cast<NetworkObject&>(lobbyCommand.Result()).offsets().property, 3);
    EXPECT_EQ(dynamic_cast<NetworkObject&>(lobbyCommand.LocalResult()).offsets().property, 3);
    LobbyCommand_Meta::Instance().returnObject(&lobbyCommand);
}

// Plain TEST, without the fixture: no engine is started, and the registry is cleared so that the
// lookup cannot succeed.
TEST(CommandsUnregistered, CreateFailsWhenTheFactoryHasNoSuchType) {
    Replication::registry().clear();
    EXPECT_THROW(TPCCommand::Create(), NetError);
}

}  // namespace
}  // namespace redline::netcatalog
