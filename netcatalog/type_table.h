/*
 * Resolves a networked type's id to its row and GUID, mostly while the program is being built. The
 * table is the one source: typeRow indexes it by position, typeGuid parses the hex text of the row
 * it finds, and the state constants are built through typeGuid. Because the lookup never searches,
 * a static_assert ties each id to its position. Inserting a row in the middle renumbers the rows
 * after it, and the ids written out in StateSerializerTypeIds then have to be moved by hand.
 */
#pragma once
// Every networked type of the game with its id and 16-byte type GUID. Ids run 1 to 36 in table order.
#include <array>
#include <string_view>

#include "platform/net/guid.h"

namespace redline::netcatalog {

// The table groups its rows by kind: commands 1 to 4, events 5 to 11, states 12 to 23, the array
// element 24, command blocks 25 to 36. Each command has three blocks in the order input, result,
// local result, so command c starts at 25 + 3 * (c - 1); command 3 has 31, 32 and 33.
enum class TypeKind { Command, Event, State, ArrayElement, CommandBlock };

// The views point at string literals, so a row owns nothing and can be copied freely.
struct TypeRow {
    int id;
    std::string_view name;
    TypeKind kind;
    std::string_view guid;  // 32 hex digits, byte 0 first
};

// The size is spelled out on purpose: a 37th row does not compile until it is raised, and a
// missing row leaves a zeroed one at the end whose id 0 fails the check below.
inline constexpr std::array<TypeRow, 36> kTypeTable{{
    {1, "PlayerCommand", TypeKind::Command, "b79fbab608948142821f88772beb18a1"},
    {2, "TPCCommand", TypeKind::Command, "a6ab86e79c30b844b0f178aa8d3ebf62"},
    {3, "ClickToMoveCommand", TypeKind::Command, "cb015887ab92314b9fd745d2a9e7ba96"},
    {4, "LobbyCommand", TypeKind::Command, "bd2b0181bdc4034586b6b6908ece5bd0"},
    {5, "LogEvent", TypeKind::Event, "6f4a0f0158f1b445a28ea5e85b4ee04d"},
    {6, "LobbyCountdown", TypeKind::Event, "ecdcf1aaca7c384ba9a9f6140d8ee0c7"},
    {7, "LobbyPlayerKick", TypeKind::Event, "ebfa12a800a7064cb2e72f3d3864b084"},
    {8, "FlashColorEvent", TypeKind::Event, "061518c473e20648a7af46db91ce6f59"},
    {9, "DataStreamCheck", TypeKind::Event, "bb10cf141bca5f46ac31d5ea43670b04"},
    {10, "LoadSceneRequest", TypeKind::Event, "ee9e16360a16c84fab66d48ca5ce69e4"},
    {11, "LoadSceneResponse", TypeKind::Event, "512199df5815b14d839d16617562fa66"},
    {12, "ElevatorState", TypeKind::State, "b655332f0dafa14198e8a125b330bc8b"},
    {13, "TPCstate", TypeKind::State, "4de67f494a057d4e827f4f16cc80bda7"},
    {14, "CubeState", TypeKind::State, "e207c9590e5a644da47119b9fcbb8169"},
    {15, "RobotState", TypeKind::State, "07bcdc7d16e06546b8299555b0968c83"},
    {16, "BombState", TypeKind::State, "442c768c19ad1547bd5fdb4ffcf9e93c"},
    {17, "BuildingState", TypeKind::State, "9a445790399b744ca4679798e650ff20"},
    {18, "LobbyPlayerInfoState", TypeKind::State, "aa40a4b04d939f40a29e96da25445051"},
    {19, "MultiScenePlayer", TypeKind::State, "29ccbbb78b53614b9c6e0c3c96e240fc"},
    {20, "InteractiveState", TypeKind::State, "b1f89cd62efd934ab94082a4dcaacb05"},
    {21, "PlayerState", TypeKind::State, "88e7c5d919311f43a329d0cf9b074721"},
    {22, "ClickToMoveState", TypeKind::State, "5382b2dfa4cb374181f3b3740ce0f428"},
    {23, "BomberState", TypeKind::State, "bb2f8feb7bacfe49ab6ecd3235bb5c6e"},
    {24, "WeaponSlot", TypeKind::ArrayElement, "6616b6b01d38cb47be9662ee2f895852"},
    {25, "PlayerCommandInput", TypeKind::CommandBlock, "78a1afccf67a6f47a38efa9cbe3533e2"},
    {26, "PlayerCommandResult", TypeKind::CommandBlock, "6a6d7c1d3d1c0844994e20ecc273ab4e"},
    {27, "PlayerCommandLocalResult", TypeKind::CommandBlock, "6088d32c62d45b40bb3b868547d3678e"},
    {28, "TPCCommandInput", TypeKind::CommandBlock, "fc8c42c54bd260498e98f7ac8ddd70a3"},
    {29, "TPCCommandResult", TypeKind::CommandBlock, "907abd4903322145b790dcc7c4b3d338"},
    {30, "TPCCommandLocalResult", TypeKind::CommandBlock, "078376e176ce794f88ec4e914ac781a5"},
    {31, "ClickToMoveCommandInput", TypeKind::CommandBlock, "80f7e562107a19409dec7820e2d611ae"},
    {32, "ClickToMoveCommandResult", TypeKind::CommandBlock, "012215f5d1f5544ab9e412ac7fb34161"},
    {33, "ClickToMoveCommandLocalResult", TypeKind::CommandBlock, "3b53560f90e5764ca9f1a766f8a8d93a"},
    {34, "LobbyCommandInput", TypeKind::CommandBlock, "3e20140a2567c24c9329979591624c79"},
    {35, "LobbyCommandResult", TypeKind::CommandBlock, "819a28153733494d8b1095d93394377a"},
    {36, "LobbyCommandLocalResult", TypeKind::CommandBlock, "d268c0c3cdd6a5468d90a146058c5f03"},
}};

constexpr bool idsRunWithoutGaps() {
    for (std::size_t i = 0; i < kTypeTable.size(); ++i) {
        // Index 11 must hold id 12, for example; typeRow depends on exactly this offset of one.
        if (kTypeTable[i].id != static_cast<int>(i) + 1) return false;
        Guid::fromHex(kTypeTable[i].guid);  // a malformed GUID stops the build here
    }
    return true;
}
static_assert(idsRunWithoutGaps(), "type ids run from 1 to 36 in table order");

// Bounds are checked by at(): id 37 asks for index 36, and id 0 wraps to a huge index, so both
// throw std::out_of_range, or stop the build in a constant expression. The reference points into
// the table and stays valid for the whole run.
constexpr const TypeRow& typeRow(int id) { return kTypeTable.at(static_cast<std::size_t>(id - 1)); }
// Built fresh from the table's byte constants on every call.
constexpr Guid typeGuid(int id) { return Guid::fromHex(typeRow(id).guid); }

// The type GUID of every state, named after its interface.
struct StateSerializerTypeIds {
    static constexpr Guid IElevatorState = typeGuid(12);
    static constexpr Guid ITPCstate = typeGuid(13);
    static constexpr Guid ICubeState = typeGuid(14);
    static constexpr Guid IRobotState = typeGuid(15);
    static constexpr Guid IBombState = typeGuid(16);
    static constexpr Guid IBuildingState = typeGuid(17);
    static constexpr Guid ILobbyPlayerInfoState = typeGuid(18);
    static constexpr Guid IMultiScenePlayer = typeGuid(19);
    static constexpr Guid IInteractiveState = typeGuid(20);
    static constexpr Guid IPlayerState = typeGuid(21);
    static constexpr Guid IClickToMoveState = typeGuid(22);
    static constexpr Guid IBomberState = typeGuid(23);
};

}  // namespace redline::netcatalog
