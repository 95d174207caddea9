/*
 * Defines the network commands as data: row tables fix which properties a block has and in what
 * order, interface classes give typed access to them by name, and CatalogCommand joins three
 * blocks under one type id. A sender gets an input block from the command's Create and fills it
 * through the setters; the other two blocks are reached through Result() and LocalResult(). Row
 * numbers, accessor names and types, and the CommandLayout figures depend on each other, so a
 * changed table means checking all of them. Type ids must stay distinct, because the factory GUID
 * is looked up from them.
 */
#pragma once
// The commands: per command three block row tables, block interfaces of one-line accessors
// (anyone may write a block; a real difference marks the property changed), and the command
// class with its layout. Identical result and local-result blocks share their accessors.
#include <cstdint>
#include <string>

#include "netcatalog/catalog_types.h"
#include "netcatalog/property_access.h"

namespace redline::netcatalog {

// ---- PlayerCommand ---------------------------------------------------------------------------

inline constexpr std::array kPlayerCommandInputRows{
    row(0, boolProperty("forward").prioritised(0).filtered(kFilterOthers)),
    row(1, boolProperty("backward").prioritised(0).filtered(kFilterOthers)),
    row(2, boolProperty("left").prioritised(0).filtered(kFilterOthers)),
    row(3, boolProperty("right").prioritised(0).filtered(kFilterOthers)),
    row(4, boolProperty("jump").prioritised(0).filtered(kFilterOthers)),
    row(5, floatProperty("yaw").prioritised(0).filtered(kFilterOthers)),
    row(6, floatProperty("pitch").prioritised(0).filtered(kFilterOthers)),
    row(7, boolProperty("aiming").prioritised(0).filtered(kFilterOthers)),
    row(8, boolProperty("fire").prioritised(0).filtered(kFilterOthers)),
    row(9, intProperty("weapon").filtered(kFilterOthers)),
};
// Applied to position and velocity in the player command's result; the frame count and the
// grounded flag carry no smoothing.
constexpr auto kSnapOne = SmoothingSettings::interpolation(1);
// Two blocks use this table, so its four rows count twice in the layout {18, 10, 14, 30}: the ten
// input rows take 0 to 9, the result 10 to 13 and the local result 14 to 17. One more row here
// would move the local result's start to 15 and the total to 20.
inline constexpr std::array kPlayerCommandResultRows{
    row(0, vectorProperty("position").prioritised(0).filtered(kFilterOthers).smoothed(kSnapOne)),
    row(1, vectorProperty("velocity").prioritised(0).filtered(kFilterOthers).smoothed(kSnapOne)),
    row(2, intProperty("jumpFrames").prioritised(0).filtered(kFilterOthers)),
    row(3, boolProperty("isGrounded").prioritised(0).filtered(kFilterOthers)),
};
// CommandMeta uses one layout number as both property and storage offset, which is right only
// while a row takes a single slot. The build stops here if a table breaks that.
static_assert(oneSlotEach(kPlayerCommandInputRows) && oneSlotEach(kPlayerCommandResultRows));

// The string in an accessor has to be a row name of this table, and the type it reads has to fit
// that row: yaw is a floatProperty and is read as float. Renaming a row means changing both
// accessors of the pair.
class IPlayerCommandInput : public PropertyAccess<kPlayerCommandInputRows> {
public:
    static constexpr int kTypeId = 25;
    bool forward() const { return read<bool>("forward"); }
    void forward(bool value) { writeMarked("forward", value); }
    bool backward() const { return read<bool>("backward"); }
    void backward(bool value) { writeMarked("backward", value); }
    bool left() const { return read<bool>("left"); }
    void left(bool value) { writeMarked("left", value); }
    bool right() const { return read<bool>("right"); }
    void right(bool value) { writeMarked("right", value); }
    bool jump() const { return read<bool>("jump"); }
    void jump(bool value) { writeMarked("jump", value); }
    float yaw() const { return read<float>("yaw"); }
    void yaw(float value) { writeMarked("yaw", value); }
    float pitch() const { return read<float>("pitch"); }
    void pitch(float value) { writeMarked("pitch", value); }
    bool aiming() const { return read<bool>("aiming"); }
    void aiming(bool value) { writeMarked("aiming", value); }
    bool fire() const { return read<bool>("fire"); }
    void fire(bool value) { writeMarked("fire", value); }
    std::int32_t weapon() const { return read<std::int32_t>("weapon"); }
    void weapon(std::int32_t value) { writeMarked("weapon", value); }
};

// Has no kTypeId, so it cannot serve as a block itself; the two classes derived from it add one
// each and otherwise have the same accessors.
class PlayerCommandResultFields : public PropertyAccess<kPlayerCommandResultRows> {
public:
    Vec3 position() const { return read<Vec3>("position"); }
    void position(Vec3 value) { writeMarked("position", value); }
    Vec3 velocity() const { return read<Vec3>("velocity"); }
    void velocity(Vec3 value) { writeMarked("velocity", value); }
    std::int32_t jumpFrames() const { return read<std::int32_t>("jumpFrames"); }
    void jumpFrames(std::int32_t value) { writeMarked("jumpFrames", value); }
    bool isGrounded() const { return read<bool>("isGrounded"); }
    void isGrounded(bool value) { writeMarked("isGrounded", value); }
};
class IPlayerCommandResult : public PlayerCommandResultFields {
public:
    // Result and local result need different ids although their fields are alike, since the id
    // goes into the description's header and picks the type's GUID.
    static constexpr int kTypeId = 26;
};
class IPlayerCommandLocalResult : public PlayerCommandResultFields {
public:
    static constexpr int kTypeId = 27;
};

using PlayerCommandInput = CatalogBlock<IPlayerCommandInput>;
using PlayerCommandResult = CatalogBlock<IPlayerCommandResult>;
using PlayerCommandLocalResult = CatalogBlock<IPlayerCommandLocalResult>;
using PlayerCommandInput_Meta = ObjectMeta<PlayerCommandInput>;
using PlayerCommandResult_Meta = ObjectMeta<PlayerCommandResult>;
using PlayerCommandLocalResult_Meta = ObjectMeta<PlayerCommandLocalResult>;
using PlayerCommand = CatalogCommand<IPlayerCommandInput, IPlayerCommandResult, IPlayerCommandLocalResult, 1,
                                     CommandLayout{18, 10, 14, 30}>;
using PlayerCommand_Meta = CommandMeta<PlayerCommand>;

// ---- TPCCommand ------------------------------------------------------------------------------

inline constexpr std::array kTPCCommandInputRows{
    row(0, vectorProperty("move")),
    row(1, boolProperty("crouch")),
    row(2, floatProperty("forward")),
    row(3, floatProperty("turn")),
    row(4, boolProperty("jump")),
};
// "isGrounded" comes before "jumpFrames" here, unlike in the player command.
inline constexpr std::array kTPCCommandResultRows{
    row(0, vectorProperty("position")),
    row(1, vectorProperty("velocity")),
    row(2, boolProperty("isGrounded")),
    row(3, intProperty("jumpFrames")),
};
// Five input rows and twice four result rows give the layout {13, 5, 9, 30}: the result starts at
// 5, the local result at 5 + 4 = 9, and the total is 9 + 4 = 13.
static_assert(oneSlotEach(kTPCCommandInputRows) && oneSlotEach(kTPCCommandResultRows));

// Some names are shared with the player command but not their types: forward is a float here and a
// bool there, so code that fills one input block does not carry over to the other.
class ITPCCommandInput : public PropertyAccess<kTPCCommandInputRows> {
public:
    static constexpr int kTypeId = 28;
    Vec3 move() const { return read<Vec3>("move"); }
    void move(Vec3 value) { writeMarked("move", value); }
    bool crouch() const { return read<bool>("crouch"); }
    void crouch(bool value) { writeMarked("crouch", value); }
    float forward() const { return read<float>("forward"); }
    void forward(float value) { writeMarked("forward", value); }
    float turn() const { return read<float>("turn"); }
    void turn(float value) { writeMarked("turn", value); }
    bool jump() const { return read<bool>("jump"); }
    void jump(bool value) { writeMarked("jump", value); }
};

// Bound to its own table and not shared with the player command, because here isGrounded is
// property 2 and jumpFrames property 3, the reverse of the player's order. The accessors go by
// name, but code that works with indices or slots has to tell the two commands apart.
class TPCCommandResultFields : public PropertyAccess<kTPCCommandResultRows> {
public:
    Vec3 position() const { return read<Vec3>("position"); }
    void position(Vec3 value) { writeMarked("position", value); }
    Vec3 velocity() const { return read<Vec3>("velocity"); }
    void velocity(Vec3 value) { writeMarked("velocity", value); }
    bool isGrounded() const { return read<bool>("isGrounded"); }
    void isGrounded(bool value) { writeMarked("isGrounded", value); }
    std::int32_t jumpFrames() const { return read<std::int32_t>("jumpFrames"); }
    void jumpFrames(std::int32_t value) { writeMarked("jumpFrames", value); }
};
class ITPCCommandResult : public TPCCommandResultFields {
public:
    static constexpr int kTypeId = 29;
};
// A class of its own, so that the casts in CatalogCommand can tell block 3 from block 2.
class ITPCCommandLocalResult : public TPCCommandResultFields {
public:
    static constexpr int kTypeId = 30;
};

using TPCCommandInput = CatalogBlock<ITPCCommandInput>;
using TPCCommandResult = CatalogBlock<ITPCCommandResult>;
using TPCCommandLocalResult = CatalogBlock<ITPCCommandLocalResult>;
using TPCCommandInput_Meta = ObjectMeta<TPCCommandInput>;
using TPCCommandResult_Meta = ObjectMeta<TPCCommandResult>;
using TPCCommandLocalResult_Meta = ObjectMeta<TPCCommandLocalResult>;
using TPCCommand =
    CatalogCommand<ITPCCommandInput, ITPCCommandResult, ITPCCommandLocalResult, 2, CommandLayout{13, 5, 9, 30}>;
using TPCCommand_Meta = CommandMeta<TPCCommand>;

// ---- ClickToMoveCommand ----------------------------------------------------------------------

inline constexpr std::array kClickToMoveCommandInputRows{row(0, vectorProperty("click"))};
// One row in each table makes the layout {3, 1, 2, 0}: click at 0, the result's position at 1, the
// local result's position at 2, and no smoothing frames.
inline constexpr std::array kClickToMoveCommandResultRows{row(0, vectorProperty("position"))};

class IClickToMoveCommandInput : public PropertyAccess<kClickToMoveCommandInputRows> {
public:
    static constexpr int kTypeId = 31;
    Vec3 click() const { return read<Vec3>("click"); }
    void click(Vec3 value) { writeMarked("click", value); }
};

// Setting position on the result leaves the local result as it was, since the two blocks lie at
// different offsets.
class ClickToMoveCommandResultFields : public PropertyAccess<kClickToMoveCommandResultRows> {
public:
    Vec3 position() const { return read<Vec3>("position"); }
    void position(Vec3 value) { writeMarked("position", value); }
};
class IClickToMoveCommandResult : public ClickToMoveCommandResultFields {
public:
    static constexpr int kTypeId = 32;
};
class IClickToMoveCommandLocalResult : public ClickToMoveCommandResultFields {
public:
    static constexpr int kTypeId = 33;
};

using ClickToMoveCommandInput = CatalogBlock<IClickToMoveCommandInput>;
using ClickToMoveCommandResult = CatalogBlock<IClickToMoveCommandResult>;
using ClickToMoveCommandLocalResult = CatalogBlock<IClickToMoveCommandLocalResult>;
using ClickToMoveCommandInput_Meta = ObjectMeta<ClickToMoveCommandInput>;
using ClickToMoveCommandResult_Meta = ObjectMeta<ClickToMoveCommandResult>;
using ClickToMoveCommandLocalResult_Meta = ObjectMeta<ClickToMoveCommandLocalResult>;
using ClickToMoveCommand = CatalogCommand<IClickToMoveCommandInput, IClickToMoveCommandResult,
                                          IClickToMoveCommandLocalResult, 3, CommandLayout{3, 1, 2, 0}>;
using ClickToMoveCommand_Meta = CommandMeta<ClickToMoveCommand>;

// ---- LobbyCommand: its result blocks carry nothing -------------------------------------------

inline constexpr std::array kLobbyCommandInputRows{
    row(0, colorProperty("Color")),
    row(1, stringProperty("Name", StringEncoding::Ascii)),
    row(2, boolProperty("Ready")),
};
// Type and count are spelled out because an empty list gives std::array nothing to deduce them
// from. In the layout {3, 3, 3, 0} both empty blocks start at 3, one past the last input property;
// they share that start without overlapping, as neither takes a slot.
inline constexpr std::array<PropertyRow, 0> kLobbyCommandResultRows{};
static_assert(oneSlotEach(kLobbyCommandInputRows));

class ILobbyCommandInput : public PropertyAccess<kLobbyCommandInputRows> {
public:
    static constexpr int kTypeId = 34;
    // Inside this class the accessor's name hides the type Color, so the redline:: prefix is
    // needed to reach the type.
    redline::Color Color() const { return read<redline::Color>("Color"); }
    void Color(redline::Color value) { writeMarked("Color", value); }
    std::string Name() const { return read<std::string>("Name"); }
    // Taken by value and moved on, so a caller's temporary is not copied here. The row encodes the
    // text as ASCII, which has no room for other characters.
    void Name(std::string value) { writeMarked("Name", std::move(value)); }
    bool Ready() const { return read<bool>("Ready"); }
    void Ready(bool value) { writeMarked("Ready", value); }
};
// Has no accessors but still derives from PropertyAccess, which brings the empty row table that
// ObjectMeta reads. The command keeps its blocks 2 and 3, so Result() and LocalResult() can be
// called here as well.
class ILobbyCommandResult : public PropertyAccess<kLobbyCommandResultRows> {
public:
    static constexpr int kTypeId = 35;
};
class ILobbyCommandLocalResult : public PropertyAccess<kLobbyCommandResultRows> {
public:
    static constexpr int kTypeId = 36;
};

using LobbyCommandInput = CatalogBlock<ILobbyCommandInput>;
using LobbyCommandResult = CatalogBlock<ILobbyCommandResult>;
using LobbyCommandLocalResult = CatalogBlock<ILobbyCommandLocalResult>;
using LobbyCommandInput_Meta = ObjectMeta<LobbyCommandInput>;
using LobbyCommandResult_Meta = ObjectMeta<LobbyCommandResult>;
using LobbyCommandLocalResult_Meta = ObjectMeta<LobbyCommandLocalResult>;
using LobbyCommand =
    CatalogCommand<ILobbyCommandInput, ILobbyCommandResult, ILobbyCommandLocalResult, 4, CommandLayout{3, 3, 3, 0}>;
using LobbyCommand_Meta = CommandMeta<LobbyCommand>;

}  // namespace redline::netcatalog
