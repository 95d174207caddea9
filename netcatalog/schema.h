/*
 * Groups constants, tables and functions as static members of structs that hold no instance state.
 * A property path is made by joining a type's ToString() with one of its constants through
 * Combine. The scene look-ups read two shared maps that AddScene fills together. The registration
 * work is offered to the engine as a pair of functions through hooks().
 */
#pragma once
// The catalogue's tables for the engine: property-name constants, the modules it searches, the
// (empty) object-template table, the scene table, and the environment hooks that register the
// type descriptions each time the engine starts.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/replication.h"

namespace redline::netcatalog {

// Property names by type, to build dotted asset paths with Combine.
struct SchemaAssets {
    // Joins the parts with single dots and checks nothing against the row tables, so a misspelt
    // part gives a path that matches no property. The three-part form adds one more level.
    static std::string Combine(std::string_view asset1, std::string_view asset2);
    static std::string Combine(std::string_view asset1, std::string_view asset2, std::string_view asset3);

    // These strings must stay equal to the names in kPlayerStateRows, case included: transform is
    // lower case and Dead is not. The compiler does not compare the two lists, so renaming a
    // property means changing both, along with the accessor that looks it up.
    struct PlayerState {
        static constexpr std::string_view transform = "transform", team = "team", name = "name", pitch = "pitch",
                                          weapon = "weapon", kills = "kills", deaths = "deaths", Dead = "Dead",
                                          respawnFrame = "respawnFrame", health = "health", MoveZ = "MoveZ",
                                          MoveX = "MoveX", Jump = "Jump", Aiming = "Aiming", Fire = "Fire",
                                          tokenTest = "tokenTest";
        static std::string ToString() { return "PlayerState"; }
    };
    // Combine(ElevatorState::ToString(), ElevatorState::NewProperty) gives
    // "ElevatorState.NewProperty".
    struct ElevatorState {
        static constexpr std::string_view NewProperty = "NewProperty";
        static std::string ToString() { return "ElevatorState"; }
    };
    struct BuildingState {
        static constexpr std::string_view Transform = "Transform";
        static std::string ToString() { return "BuildingState"; }
    };
    // The transform is spelled in lower case here and in PlayerState, but as Transform in
    // BuildingState and BombState, so a constant from one type cannot stand in for another's.
    struct TPCstate {
        static constexpr std::string_view transform = "transform", forward = "forward", turn = "turn",
                                          crouch = "crouch", grounded = "grounded", jump = "jump", jumpleg = "jumpleg";
        static std::string ToString() { return "TPCstate"; }
    };
    struct BomberState {
        static constexpr std::string_view Transform = "Transform", Color = "Color", Name = "Name";
        static std::string ToString() { return "BomberState"; }
    };
    struct LobbyPlayerInfoState {
        static constexpr std::string_view Color = "Color", Name = "Name", Ready = "Ready";
        static std::string ToString() { return "LobbyPlayerInfoState"; }
    };
    struct BombState {
        static constexpr std::string_view Transform = "Transform";
        static std::string ToString() { return "BombState"; }
    };
    // The brackets in "WeaponArray[]" are part of the row's name, and ICubeState looks the array
    // up with them too. The names of an element's own properties are in WeaponSlot.
    struct CubeState {
        static constexpr std::string_view CubeTransform = "CubeTransform", CubeColor = "CubeColor",
                                          WeaponArray = "WeaponArray[]", WeaponActiveIndex = "WeaponActiveIndex";
        static std::string ToString() { return "CubeState"; }
    };
    // Shot and AimWeight are listed although IRobotState has no setters for them: a name in this
    // table says nothing about who may write the property.
    struct RobotState {
        static constexpr std::string_view AngularSpeed = "AngularSpeed", Speed = "Speed", Shot = "Shot",
                                          PlayerInSight = "PlayerInSight", AimWeight = "AimWeight",
                                          Transform = "Transform";
        static std::string ToString() { return "RobotState"; }
    };
    struct InteractiveState {
        static constexpr std::string_view Transform = "Transform", Color = "Color";
        static std::string ToString() { return "InteractiveState"; }
    };
    // Not interchangeable with TPCstate's constants: this type has OnGround and JumpLeg where that
    // one has grounded and jumpleg.
    struct ClickToMoveState {
        static constexpr std::string_view Transform = "Transform", Forward = "Forward", Turn = "Turn",
                                          Crouch = "Crouch", OnGround = "OnGround", Jump = "Jump", JumpLeg = "JumpLeg";
        static std::string ToString() { return "ClickToMoveState"; }
    };
    struct MultiScenePlayer {
        static constexpr std::string_view Transform = "Transform";
        static std::string ToString() { return "MultiScenePlayer"; }
    };
    // Both listener classes have a handler for this event, so it can be heard globally or on an
    // entity.
    struct LogEvent {
        static constexpr std::string_view Message = "Message", NetworkId = "NetworkId";
        static std::string ToString() { return "LogEvent"; }
    };
    struct LobbyCountdown {
        static constexpr std::string_view Time = "Time";
        static std::string ToString() { return "LobbyCountdown"; }
    };
    // Has no property names, so the type name is all there is to build a path from.
    struct LobbyPlayerKick {
        static std::string ToString() { return "LobbyPlayerKick"; }
    };
    // EntityEventListener has a handler for this event and GlobalEventListener has none.
    struct FlashColorEvent {
        static constexpr std::string_view FlashColor = "FlashColor";
        static std::string ToString() { return "FlashColorEvent"; }
    };
    struct DataStreamCheck {
        static constexpr std::string_view hash = "hash";
        static std::string ToString() { return "DataStreamCheck"; }
    };
    // GlobalEventListener handles this event and EntityEventListener does not. LoadSceneResponse
    // has the same two property names, so the type name has to be in the path to tell them apart.
    struct LoadSceneRequest {
        static constexpr std::string_view SceneName = "SceneName", Load = "Load";
        static std::string ToString() { return "LoadSceneRequest"; }
    };
    struct LoadSceneResponse {
        static constexpr std::string_view SceneName = "SceneName", Load = "Load";
        static std::string ToString() { return "LoadSceneResponse"; }
    };
    // A command keeps its input and result names in separate scopes. Neither scope has a ToString,
    // so a caller who wants that level in a path must supply the word and use the three-part
    // Combine.
    struct PlayerCommand {
        struct Input {
            static constexpr std::string_view forward = "forward", backward = "backward", left = "left",
                                              right = "right", jump = "jump", yaw = "yaw", pitch = "pitch",
                                              aiming = "aiming", fire = "fire", weapon = "weapon";
        };
        struct Result {
            static constexpr std::string_view position = "position", velocity = "velocity",
                                              jumpFrames = "jumpFrames", isGrounded = "isGrounded";
        };
        static std::string ToString() { return "PlayerCommand"; }
    };
    // The Result names come in a different order from PlayerCommand's. The constants carry no
    // index, so their order has no effect.
    struct TPCCommand {
        struct Input {
            static constexpr std::string_view move = "move", crouch = "crouch", forward = "forward", turn = "turn",
                                              jump = "jump";
        };
        struct Result {
            static constexpr std::string_view position = "position", velocity = "velocity",
                                              isGrounded = "isGrounded", jumpFrames = "jumpFrames";
        };
        static std::string ToString() { return "TPCCommand"; }
    };
    struct ClickToMoveCommand {
        struct Input {
            static constexpr std::string_view click = "click";
        };
        struct Result {
            static constexpr std::string_view position = "position";
        };
        static std::string ToString() { return "ClickToMoveCommand"; }
    };
    struct LobbyCommand {
        struct Input {
            static constexpr std::string_view Color = "Color", Name = "Name", Ready = "Ready";
        };
        // Empty because this command lists no result names, unlike the other three commands.
        struct Result {};
        static std::string ToString() { return "LobbyCommand"; }
    };
    // An array element and not a state: CubeState holds three of these in its WeaponArray.
    struct WeaponSlot {
        static constexpr std::string_view WeaponId = "WeaponId", WeaponAmmo = "WeaponAmmo";
        static std::string ToString() { return "WeaponSlot"; }
    };
};

// Modules the engine walks for its global behaviour types. Plain data here: nothing reads it
// on this platform.
struct SchemaAssemblies {
    // Filled during static initialisation in schema.cpp, so an initialiser of a static object in
    // another source file must not rely on it being ready.
    static const std::vector<std::string> AssemblyList;
    // Returns the list itself and not a copy.
    static const std::vector<std::string>& AllAssemblies() { return AssemblyList; }
};

// Object templates the engine could create over the network: the game declares none.
struct SchemaTemplates {};

// Scene names and keys; nothing in the game adds a scene, so both maps stay empty.
struct SchemaScenes {
    // The two maps are inverses: each name's key leads back to that name. They are public, so code
    // that inserts into one directly has to keep the other in step; AddScene does both.
    static std::map<std::string, std::int32_t> nameLookup;
    static std::map<std::int32_t, std::string> indexLookup;

    // Key = prefix << 16 | id, both widened with their sign. A name or key already present
    // throws std::invalid_argument and changes neither map.
    static void AddScene(std::int16_t prefix, std::int16_t id, std::string name);
    // Returns copies of the names in sorted order, and an empty vector while the table is empty.
    static std::vector<std::string> AllScenes();
};

struct SchemaScenes_Internal {
    // Throw std::out_of_range for a name or key not in the table.
    static std::int32_t GetSceneIndex(const std::string& name) { return SchemaScenes::nameLookup.at(name); }
    // Returns a copy, so the caller's string does not depend on the map entry.
    static std::string GetSceneName(std::int32_t index) { return SchemaScenes::indexLookup.at(index); }
};

// Setup does the registering and reset has nothing to do, but hooks() still needs the address of
// both, setup first.
struct SchemaNetworkInternal_User {
    // Registers the 24 type descriptions with the engine's factory registry, in a fixed order.
    static void EnvironmentSetup();
    static void EnvironmentReset() {}
    static EnvironmentHooks hooks() { return {&EnvironmentSetup, &EnvironmentReset}; }
};

}  // namespace redline::netcatalog
