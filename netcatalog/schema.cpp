/*
 * Builds dotted asset paths, holds the module list and the scene tables, and hands the engine its
 * type descriptions. AddScene keeps the two scene maps as inverses of each other, so a scene can
 * be found by name or by key. EnvironmentSetup fills the engine's registry from a fixed list whose
 * order matters.
 */
#include "netcatalog/schema.h"

#include <stdexcept>

#include "netcatalog/commands.h"
#include "netcatalog/events.h"
#include "netcatalog/states.h"

namespace redline::netcatalog {

// "CubeState" and "CubeColor" give "CubeState.CubeColor". An empty part still gets its dot.
std::string SchemaAssets::Combine(std::string_view asset1, std::string_view asset2) {
    return std::string(asset1) + "." + std::string(asset2);
}

std::string SchemaAssets::Combine(std::string_view asset1, std::string_view asset2, std::string_view asset3) {
    return Combine(Combine(asset1, asset2), asset3);
}

const std::vector<std::string> SchemaAssemblies::AssemblyList = {
    "redline.engine.testrunner", "redline.engine.ui", "redline.text", "redline.engine.timeline",
    "redline.game",              "redline.net.support",
};

std::map<std::string, std::int32_t> SchemaScenes::nameLookup;
std::map<std::int32_t, std::string> SchemaScenes::indexLookup;

// Prefix 1 and id 2 give the key 1 << 16 | 2 = 65538.
void SchemaScenes::AddScene(std::int16_t prefix, std::int16_t id, std::string name) {
    // Shift as unsigned: a negative prefix is widened with its sign, then moved up 16 bits.
    const auto key = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::int32_t{prefix}) << 16 |
                                               static_cast<std::uint32_t>(std::int32_t{id}));
    // Both checks run before either insertion, so a duplicate name or key leaves the two maps in
    // step.
    if (nameLookup.contains(name)) throw std::invalid_argument("scene '" + name + "' is already in the table");
    if (indexLookup.contains(key))
        throw std::invalid_argument("scene key " + std::to_string(key) + " is already in the table");
    nameLookup.emplace(name, key);
    // The name is moved here, in its last use, after nameLookup has taken its own copy.
    indexLookup.emplace(key, std::move(name));
}

std::vector<std::string> SchemaScenes::AllScenes() {
    std::vector<std::string> names;
    // std::map iterates in key order, so the names come out sorted and not in the order they were
    // added.
    for (const auto& [name, key] : nameLookup) names.push_back(name);
    return names;
}

void SchemaNetworkInternal_User::EnvironmentSetup() {
    // WeaponSlot comes first: CubeState copies its properties when it initialises.
    Factory* const order[] = {
        &WeaponSlot_Meta::Instance(),       &PlayerCommand_Meta::Instance(),    &TPCCommand_Meta::Instance(),
        &ClickToMoveCommand_Meta::Instance(), &LobbyCommand_Meta::Instance(),   &LogEvent_Meta::Instance(),
        &LobbyCountdown_Meta::Instance(),   &LobbyPlayerKick_Meta::Instance(),  &FlashColorEvent_Meta::Instance(),
        &DataStreamCheck_Meta::Instance(),  &LoadSceneRequest_Meta::Instance(), &LoadSceneResponse_Meta::Instance(),
        &PlayerState_Meta::Instance(),      &ElevatorState_Meta::Instance(),    &BuildingState_Meta::Instance(),
        &TPCstate_Meta::Instance(),         &BomberState_Meta::Instance(),      &LobbyPlayerInfoState_Meta::Instance(),
        &BombState_Meta::Instance(),        &CubeState_Meta::Instance(),        &RobotState_Meta::Instance(),
        &InteractiveState_Meta::Instance(), &ClickToMoveState_Meta::Instance(), &MultiScenePlayer_Meta::Instance(),
    };
    // The braced list above is evaluated left to right, so WeaponSlot's description is both
    // obtained and registered before CubeState's.
    for (Factory* factory : order) Replication::registry().add(*factory);
}

}  // namespace redline::netcatalog
