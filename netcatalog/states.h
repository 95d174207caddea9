/*
 * Describes each replicated type once, as a compile-time table, and builds its typed accessors on
 * that table. An accessor passes a property name to PropertyAccess, which finds the row and from
 * it the slot, the write rule and the clamp. The static_asserts tie the state tables to the counts
 * repeated in each kHeader, so a row added without renumbering those after it stops the build.
 * CubeState also embeds an array whose elements are WeaponSlot objects with a table of their own.
 */
#pragma once
// The replicated states and the weapon slot array element. Each state is a row table (index,
// first slot, who may write, engine settings), an interface of one-line accessors over those
// rows, the class CatalogState<interface> and its description StateMeta<class>.
#include <cstdint>
#include <memory>
#include <string>

#include "netcatalog/catalog_types.h"
#include "netcatalog/property_access.h"

namespace redline::netcatalog {

// Setters on these rows are refused with a logged error unless this peer owns the entity; having
// control is not enough.
constexpr auto kOwner = Writer::Owner;
// Owner or controller will do: a peer that has control without owning the entity can still write
// these rows.
constexpr auto kOwnerOrController = Writer::OwnerOrController;
// Marks rows that get no setter in their interface. That absence is what keeps them read-only,
// since mayWrite has no test for Writer::None; a setter added to such a row would not be refused.
constexpr auto kReadOnly = Writer::None;
constexpr auto kOthers = kFilterOthers;
constexpr auto kAscii = StringEncoding::Ascii;
// Holds the function and not a result, so kInterpolation(10) in a row is a call made while the
// table is built at compile time.
constexpr auto kInterpolation = SmoothingSettings::interpolation;
// Used for the rotation of PlayerState's transform; the other transform rows keep the
// kFullRotation that transformProperty gives them.
constexpr FloatCompression kQuantisedRotation{8, 1.0f, 100.0f, 0.01f};

// ---- WeaponSlot ------------------------------------------------------------------------------

const ObjectDescription& weaponSlotDescription();
// Declared ahead of WeaponSlot so that kCubeStateRows can store the addresses of both functions. A
// constexpr table can hold a function's address, while the description and the new object are made
// at run time.
std::unique_ptr<NetworkObject> makeWeaponSlot();

// Being inline gives the table one address in the whole program. The table is a template argument
// of PropertyAccess, so with a separate copy in each source file the base class would be a
// different type in each.
inline constexpr std::array kWeaponSlotRows{
    row(0, 0, kOwner, intProperty("WeaponId")),
    row(1, 1, kOwner, intProperty("WeaponAmmo")),
};

// One element of CubeState's weapon array. It is a network object itself but has no owner of its
// own: mayWrite asks the entity of the root state, so a slot that is not part of an attached state
// logs an error on a write and keeps its old value.
class WeaponSlot final : public PlainNetworkObject, public PropertyAccess<kWeaponSlotRows> {
public:
    using TypeObject = WeaponSlot;
    // Type ids must stay distinct. The types in this header use 12 to 24, once each and not in the
    // order they are declared.
    static constexpr int kTypeId = 24;
    // Defined in states.cpp because it needs WeaponSlot_Meta, an alias that can be declared only
    // after this class.
    WeaponSlot();

    std::int32_t WeaponId() const { return read<std::int32_t>("WeaponId"); }
    // T is deduced from the value and not from the row, so the parameter has to be exactly
    // std::int32_t: write applies its clamp to that type alone, and the slot is read back as the
    // same type.
    void WeaponId(std::int32_t value) { write("WeaponId", value); }
    std::int32_t WeaponAmmo() const { return read<std::int32_t>("WeaponAmmo"); }
    void WeaponAmmo(std::int32_t value) { write("WeaponAmmo", value); }

private:
    // The element is its own network object, so PropertyAccess works directly on it. The state
    // interfaces below leave self() pure virtual, and their concrete classes must supply it.
    NetworkObject& self() override { return *this; }
    const NetworkObject& self() const override { return *this; }
};
using WeaponSlot_Meta = ObjectMeta<WeaponSlot>;

// ---- PlayerState -----------------------------------------------------------------------------

inline constexpr std::array kPlayerStateRows{
    row(0, 0, kReadOnly,
        transformProperty("transform")
            .prioritised(2)
            .filtered(kOthers)
            .rotation({kQuantisedRotation, false})
            .smoothed(SmoothingSettings::extrapolation())),
    row(1, 3, kOwner, intProperty("team").bound(noBinding(P2A)).compressed(IntCompression{1, -1})).clampedTo(1, 2),
    row(2, 4, kOwner, stringProperty("name", kAscii)),
    row(3, 5, kOwnerOrController,
        floatProperty("pitch").filtered(kOthers).bound(noBinding(P2A)).smoothed(kInterpolation(0))),
    row(4, 7, kOwnerOrController, intProperty("weapon").filtered(kOthers).bound(noBinding(P2A))),
    row(5, 8, kOwner, intProperty("kills").bound(noBinding(P2A))),
    row(6, 9, kOwner, intProperty("deaths").bound(noBinding(P2A))),
    row(7, 10, kOwner, boolProperty("Dead").bound(parameter(P2A))),
    row(8, 11, kOwner, intProperty("respawnFrame").bound(noBinding(P2A))),
    row(9, 12, kOwner, intProperty("health").bound(noBinding(P2A)).compressed(IntCompression{7, 0})).clampedTo(0, 100),
    row(10, 13, kOwnerOrController, floatProperty("MoveZ").filtered(kOthers).bound(parameter(P2A, 0.05f))),
    row(11, 14, kOwnerOrController, floatProperty("MoveX").filtered(kOthers).bound(parameter(P2A, 0.05f))),
    row(12, 15, kOwnerOrController, triggerProperty("Jump").filtered(kOthers).bound(parameter(P2A))),
    row(13, 16, kOwnerOrController, boolProperty("Aiming").filtered(kOthers).bound(parameter(P2A))),
    row(14, 17, kOwnerOrController, triggerProperty("Fire").filtered(kOthers).bound(parameter(P2A, 0, 1))),
    row(15, 18, kOwner, tokenProperty("tokenTest")),
};
// The transform takes slots 0 to 2, and pitch takes 5 and 6 because smoothing adds a slot. The
// other rows take one each, so 3 + 2 + 14 = 19 slots for 16 properties.
static_assert(rowsFit(kPlayerStateRows, 19, 16));

// Mixes three write rules: the transform has no setter, scores and health belong to the owner, and
// the input-like values, such as pitch and MoveZ, may also come from the controller. The interface
// holds no data; the values live in the slots that self() reaches.
class IPlayerState : public IState, public PropertyAccess<kPlayerStateRows> {
public:
    static constexpr int kTypeId = 21;
    // The last two numbers repeat the slot and property counts checked by the static_assert above.
    // They are typed separately, so a new row means changing both places.
    static constexpr StateHeader kHeader{1, 19, 16};

    // Hands out a handle carrying the row's index and first slot instead of a value, and is not
    // const because the handle is made from a mutable self().
    TransformHandle transform() { return transformAt("transform"); }
    std::int32_t team() const { return read<std::int32_t>("team"); }
    // Clamped to 1 to 2: writing 0 logs a warning and stores 1. A slot that has never been written
    // is not clamped on reading.
    void team(std::int32_t value) { write("team", value); }
    std::string name() const { return read<std::string>("name"); }
    void name(std::string value) { write("name", std::move(value)); }
    float pitch() const { return read<float>("pitch"); }
    // The controller may write this as well as the owner. Nothing is marked changed when the new
    // value does not differ from the stored one.
    void pitch(float value) { write("pitch", value); }
    std::int32_t weapon() const { return read<std::int32_t>("weapon"); }
    void weapon(std::int32_t value) { write("weapon", value); }
    std::int32_t kills() const { return read<std::int32_t>("kills"); }
    void kills(std::int32_t value) { write("kills", value); }
    std::int32_t deaths() const { return read<std::int32_t>("deaths"); }
    void deaths(std::int32_t value) { write("deaths", value); }
    bool Dead() const { return read<bool>("Dead"); }
    void Dead(bool value) { write("Dead", value); }
    std::int32_t respawnFrame() const { return read<std::int32_t>("respawnFrame"); }
    void respawnFrame(std::int32_t value) { write("respawnFrame", value); }
    std::int32_t health() const { return read<std::int32_t>("health"); }
    // Clamped to 0 to 100, so damage that takes 20 down to -5 is stored as 0, with a warning in
    // the log. A caller that needs the overshoot has to work it out before writing.
    void health(std::int32_t value) { write("health", value); }
    float MoveZ() const { return read<float>("MoveZ"); }
    // Bound to an animator parameter with a damping of 0.05, as is MoveX; pitch and weapon have no
    // such binding.
    void MoveZ(float value) { write("MoveZ", value); }
    float MoveX() const { return read<float>("MoveX"); }
    void MoveX(float value) { write("MoveX", value); }
    bool Aiming() const { return read<bool>("Aiming"); }
    void Aiming(bool value) { write("Aiming", value); }
    TokenRef tokenTest() const { return read<TokenRef>("tokenTest"); }
    // The reference is moved on through write, but writeMarked still makes copies of its own to
    // compare the old and new values.
    void tokenTest(TokenRef value) { write("tokenTest", std::move(value)); }
    const Callback& OnJump() const { return callback("Jump"); }
    // Replaces the stored callback on this peer. There is no ownership check and nothing is marked
    // changed, unlike Jump(), which does both.
    void OnJump(Callback value) { setCallback("Jump", std::move(value)); }
    const Callback& OnFire() const { return callback("Fire"); }
    void OnFire(Callback value) { setCallback("Fire", std::move(value)); }
    // Refused with an error unless this peer is owner or controller. Two calls in one frame both
    // update the trigger with the same frame number.
    void Jump() { fire("Jump"); }
    // Follows the same path as Jump(), but its row is bound on animator layer 1 where Jump uses
    // layer 0.
    void Fire() { fire("Fire"); }
};
using PlayerState = CatalogState<IPlayerState>;
using PlayerState_Meta = StateMeta<PlayerState>;

// ---- ElevatorState ---------------------------------------------------------------------------

inline constexpr std::array kElevatorStateRows{
    row(0, 0, kOwnerOrController, vectorProperty("NewProperty").filtered(kOthers)),
};
// A vector without smoothing fits in one slot, whereas a transform takes three.
static_assert(rowsFit(kElevatorStateRows, 1, 1));

// A single vector that the owner or the controller may write.
class IElevatorState : public IState, public PropertyAccess<kElevatorStateRows> {
public:
    static constexpr int kTypeId = 12;
    static constexpr StateHeader kHeader{1, 1, 1};

    Vec3 NewProperty() const { return read<Vec3>("NewProperty"); }
    // For a Vec3 the comparison also takes the strict flag from the row's compression settings, so
    // that flag has a say in which small moves are marked changed.
    void NewProperty(Vec3 value) { write("NewProperty", value); }
};
using ElevatorState = CatalogState<IElevatorState>;
using ElevatorState_Meta = StateMeta<ElevatorState>;

// ---- TPCstate --------------------------------------------------------------------------------

inline constexpr std::array kTPCstateRows{
    row(0, 0, kReadOnly, transformProperty("transform").filtered(kOthers).smoothed(SmoothingSettings::extrapolation())),
    row(1, 3, kOwner, floatProperty("forward").bound(noBinding(A2P)).smoothed(kInterpolation(10))),
    row(2, 5, kOwner, floatProperty("turn").bound(noBinding(A2P)).smoothed(kInterpolation(10))),
    row(3, 7, kOwner, boolProperty("crouch").bound(noBinding(A2P))),
    row(4, 8, kOwner, boolProperty("grounded").bound(noBinding(A2P))),
    row(5, 9, kOwner, floatProperty("jump").bound(noBinding(A2P))),
    row(6, 10, kOwner, floatProperty("jumpleg").bound(noBinding(A2P)).smoothed(kInterpolation(10))),
};
// The transform takes 0 to 2, and the smoothed forward, turn and jumpleg take two slots each. With
// crouch, grounded and jump at one each, that is 3 + 6 + 3 = 12. Smoothing jump as well would move
// jumpleg from slot 10 to 11.
static_assert(rowsFit(kTPCstateRows, 12, 7));

// Apart from the transform, which has no setter, each property belongs to the owner. A controller
// that is not the owner gets an error, unlike with PlayerState's movement values.
class ITPCstate : public IState, public PropertyAccess<kTPCstateRows> {
public:
    static constexpr int kTypeId = 13;
    static constexpr StateHeader kHeader{1, 12, 7};

    TransformHandle transform() { return transformAt("transform"); }
    float forward() const { return read<float>("forward"); }
    void forward(float value) { write("forward", value); }
    float turn() const { return read<float>("turn"); }
    void turn(float value) { write("turn", value); }
    bool crouch() const { return read<bool>("crouch"); }
    void crouch(bool value) { write("crouch", value); }
    bool grounded() const { return read<bool>("grounded"); }
    void grounded(bool value) { write("grounded", value); }
    float jump() const { return read<float>("jump"); }
    // A float here, while PlayerState's Jump is a trigger: this one is stored and compared like
    // any value and has no callback.
    void jump(float value) { write("jump", value); }
    float jumpleg() const { return read<float>("jumpleg"); }
    void jumpleg(float value) { write("jumpleg", value); }
};
using TPCstate = CatalogState<ITPCstate>;
using TPCstate_Meta = StateMeta<TPCstate>;

// ---- CubeState -------------------------------------------------------------------------------

inline constexpr std::array kCubeStateRows{
    row(0, 0, kReadOnly, transformProperty("CubeTransform").smoothed(kInterpolation(10))),
    row(1, 3, kOwner, colorProperty("CubeColor")),
    arrayRow(2, 4, "WeaponArray[]", 3, 1, {&weaponSlotDescription, &makeWeaponSlot}),
    row(8, 10, kOwner, intProperty("WeaponActiveIndex").bound(noBinding(A2P))),
};
// The array stands for three elements of two properties and two slots each. It starts at index 2
// and slot 4, so the next row is at 2 + 3 * 2 = 8 and 4 + 3 * 2 = 10, and the totals are 9
// properties and 11 slots. The last two arguments must follow any change to WeaponSlot's rows.
static_assert(rowsFit(kCubeStateRows, 11, 9, 2, 2));

// The one state here with an embedded array. The array has a single row, but its elements take up
// indices 2 to 7 and slots 4 to 9 of the state.
class ICubeState : public IState, public PropertyAccess<kCubeStateRows> {
public:
    static constexpr int kTypeId = 14;
    static constexpr StateHeader kHeader{5, 11, 9};

    TransformHandle CubeTransform() { return transformAt("CubeTransform"); }
    redline::Color CubeColor() const { return read<redline::Color>("CubeColor"); }
    void CubeColor(redline::Color value) { write("CubeColor", value); }
    // The array object at (state's object offset + 1); its elements are WeaponSlot objects.
    NetworkArray& WeaponArray() const { return arrayAt("WeaponArray[]"); }
    std::int32_t WeaponActiveIndex() const { return read<std::int32_t>("WeaponActiveIndex"); }
    // Stored as given: the row has no clamp, so nothing here holds the value to the three elements
    // of WeaponArray.
    void WeaponActiveIndex(std::int32_t value) { write("WeaponActiveIndex", value); }
};
using CubeState = CatalogState<ICubeState>;
using CubeState_Meta = StateMeta<CubeState>;

// ---- RobotState ------------------------------------------------------------------------------

inline constexpr std::array kRobotStateRows{
    row(0, 0, kOwnerOrController, floatProperty("AngularSpeed").filtered(kOthers).bound(parameter(P2A, 0.1f))),
    row(1, 1, kOwnerOrController, floatProperty("Speed").filtered(kOthers).bound(parameter(P2A, 0.1f))),
    row(2, 2, kReadOnly, floatProperty("Shot").filtered(kFilterNotReplicated).bound(parameter(A2P))),
    row(3, 3, kOwnerOrController, boolProperty("PlayerInSight").filtered(kOthers).bound(parameter(P2A))),
    row(4, 4, kReadOnly, floatProperty("AimWeight").filtered(kFilterNotReplicated).bound(parameter(A2P))),
    row(5, 5, kReadOnly, transformProperty("Transform").smoothed(kInterpolation(10))),
};
// The five one-slot values come first, so the transform starts at slot 5 instead of 0 and ends the
// table at slot 7, for 8 slots and 6 properties.
static_assert(rowsFit(kRobotStateRows, 8, 6));

// Values flow both ways between state and animator. AngularSpeed, Speed and PlayerInSight are
// written by the owner or controller and bound towards the animator; Shot and AimWeight are bound
// from it and are not replicated.
class IRobotState : public IState, public PropertyAccess<kRobotStateRows> {
public:
    static constexpr int kTypeId = 15;
    static constexpr StateHeader kHeader{1, 8, 6};

    float AngularSpeed() const { return read<float>("AngularSpeed"); }
    void AngularSpeed(float value) { write("AngularSpeed", value); }
    float Speed() const { return read<float>("Speed"); }
    void Speed(float value) { write("Speed", value); }
    // No setter, because the row is bound from the animator to the property. The same goes for
    // AimWeight.
    float Shot() const { return read<float>("Shot"); }
    bool PlayerInSight() const { return read<bool>("PlayerInSight"); }
    void PlayerInSight(bool value) { write("PlayerInSight", value); }
    float AimWeight() const { return read<float>("AimWeight"); }
    // This table's transform row is at index 5, but the look-up is by name, so its place in the
    // table makes no difference to callers.
    TransformHandle Transform() { return transformAt("Transform"); }
};
using RobotState = CatalogState<IRobotState>;
using RobotState_Meta = StateMeta<RobotState>;

// ---- The single-transform states -------------------------------------------------------------

inline constexpr std::array kBombStateRows{
    row(0, 0, kReadOnly, transformProperty("Transform").smoothed(kInterpolation(10)))};
// Differs from the other two tables in this group by its filter and by passing 1 instead of 10 to
// the interpolation.
inline constexpr std::array kBuildingStateRows{
    row(0, 0, kReadOnly, transformProperty("Transform").filtered(kOthers).smoothed(kInterpolation(1)))};
// Has the same content as kBombStateRows but stays a table of its own, which gives
// IMultiScenePlayer a PropertyAccess base distinct from IBombState's.
inline constexpr std::array kMultiScenePlayerRows{
    row(0, 0, kReadOnly, transformProperty("Transform").smoothed(kInterpolation(10)))};
// One transform is one property over three slots, whichever interpolation value it is given.
static_assert(rowsFit(kBombStateRows, 3, 1) && rowsFit(kBuildingStateRows, 3, 1));
static_assert(rowsFit(kMultiScenePlayerRows, 3, 1));

// Has no value setters; the transform handle is the whole interface.
class IBombState : public IState, public PropertyAccess<kBombStateRows> {
public:
    static constexpr int kTypeId = 16;
    static constexpr StateHeader kHeader{1, 3, 1};
    TransformHandle Transform() { return transformAt("Transform"); }
};
using BombState = CatalogState<IBombState>;
using BombState_Meta = StateMeta<BombState>;

// Same shape as IBombState, but tied to its own table, so the filter and smoothing can change
// without touching the others.
class IBuildingState : public IState, public PropertyAccess<kBuildingStateRows> {
public:
    static constexpr int kTypeId = 17;
    static constexpr StateHeader kHeader{1, 3, 1};
    TransformHandle Transform() { return transformAt("Transform"); }
};
using BuildingState = CatalogState<IBuildingState>;
using BuildingState_Meta = StateMeta<BuildingState>;

// Named without the State ending of its neighbours, though it is a state like them and is built
// through CatalogState.
class IMultiScenePlayer : public IState, public PropertyAccess<kMultiScenePlayerRows> {
public:
    static constexpr int kTypeId = 19;
    static constexpr StateHeader kHeader{1, 3, 1};
    TransformHandle Transform() { return transformAt("Transform"); }
};
using MultiScenePlayer = CatalogState<IMultiScenePlayer>;
using MultiScenePlayer_Meta = StateMeta<MultiScenePlayer>;

// ---- LobbyPlayerInfoState --------------------------------------------------------------------

inline constexpr std::array kLobbyPlayerInfoStateRows{
    row(0, 0, kOwner, colorProperty("Color")),
    row(1, 1, kOwner, stringProperty("Name", kAscii)),
    row(2, 2, kOwner, boolProperty("Ready").bound(noBinding(A2P))),
};
// With no transform and no smoothing each property takes one slot, so index and slot run together
// from 0 to 2.
static_assert(rowsFit(kLobbyPlayerInfoStateRows, 3, 3));

// Owner-only throughout: a controller that does not own the entity can read these values, but its
// writes are refused.
class ILobbyPlayerInfoState : public IState, public PropertyAccess<kLobbyPlayerInfoStateRows> {
public:
    static constexpr int kTypeId = 18;
    static constexpr StateHeader kHeader{1, 3, 3};

    // The type is written as redline::Color because inside this class the plain name Color means
    // the accessor.
    redline::Color Color() const { return read<redline::Color>("Color"); }
    void Color(redline::Color value) { write("Color", value); }
    std::string Name() const { return read<std::string>("Name"); }
    void Name(std::string value) { write("Name", std::move(value)); }
    bool Ready() const { return read<bool>("Ready"); }
    // Writing the value already stored marks nothing, so repeating the same ready state is not
    // reported as a change.
    void Ready(bool value) { write("Ready", value); }
};
using LobbyPlayerInfoState = CatalogState<ILobbyPlayerInfoState>;
using LobbyPlayerInfoState_Meta = StateMeta<LobbyPlayerInfoState>;

// ---- InteractiveState ------------------------------------------------------------------------

inline constexpr std::array kInteractiveStateRows{
    row(0, 0, kReadOnly, transformProperty("Transform").inSpace(TransformSpace::World)),
    row(1, 3, kOwner, colorProperty("Color")),
};
// The transform takes three slots even without smoothing, which puts Color at slot 3 and the total
// at 3 + 1 = 4.
static_assert(rowsFit(kInteractiveStateRows, 4, 2));

// The one state here whose transform row sets its space explicitly, to world; the other tables
// leave the setting as transformProperty makes it.
class IInteractiveState : public IState, public PropertyAccess<kInteractiveStateRows> {
public:
    static constexpr int kTypeId = 20;
    static constexpr StateHeader kHeader{1, 4, 2};

    TransformHandle Transform() { return transformAt("Transform"); }
    redline::Color Color() const { return read<redline::Color>("Color"); }
    // Owner-only, although the Transform beside it has no owner rule in its row.
    void Color(redline::Color value) { write("Color", value); }
};
using InteractiveState = CatalogState<IInteractiveState>;
using InteractiveState_Meta = StateMeta<InteractiveState>;

// ---- ClickToMoveState: driven by its animation controller, so read-only everywhere -----------

inline constexpr std::array kClickToMoveStateRows{
    row(0, 0, kReadOnly, transformProperty("Transform")),
    row(1, 3, kReadOnly, floatProperty("Forward").filtered(kOthers).bound(parameter(A2P))),
    row(2, 4, kReadOnly, floatProperty("Turn").filtered(kOthers).bound(parameter(A2P))),
    row(3, 5, kReadOnly, boolProperty("Crouch").filtered(kOthers).bound(parameter(A2P))),
    row(4, 6, kReadOnly, boolProperty("OnGround").filtered(kOthers).bound(parameter(A2P))),
    row(5, 7, kReadOnly, floatProperty("Jump").filtered(kOthers).bound(parameter(A2P))),
    row(6, 8, kReadOnly, floatProperty("JumpLeg").filtered(kOthers).bound(parameter(A2P))),
};
// None of the floats is smoothed, so the six values after the transform take slots 3 to 8: 3 + 6 =
// 9 slots for 7 properties. Smoothing one would add a slot and shift the rows after it.
static_assert(rowsFit(kClickToMoveStateRows, 9, 7));

// The six values are bound from animator parameters to the properties, so game code has getters
// and no setters. To make one writable, change its row's writer as well as adding a setter, since
// kReadOnly alone refuses nothing.
class IClickToMoveState : public IState, public PropertyAccess<kClickToMoveStateRows> {
public:
    static constexpr int kTypeId = 22;
    static constexpr StateHeader kHeader{1, 9, 7};

    // The one accessor here that is not const, so code holding a const state can read the six
    // values but cannot ask for the handle.
    TransformHandle Transform() { return transformAt("Transform"); }
    float Forward() const { return read<float>("Forward"); }
    float Turn() const { return read<float>("Turn"); }
    bool Crouch() const { return read<bool>("Crouch"); }
    bool OnGround() const { return read<bool>("OnGround"); }
    float Jump() const { return read<float>("Jump"); }
    float JumpLeg() const { return read<float>("JumpLeg"); }
};
using ClickToMoveState = CatalogState<IClickToMoveState>;
using ClickToMoveState_Meta = StateMeta<ClickToMoveState>;

// ---- BomberState -----------------------------------------------------------------------------

inline constexpr std::array kBomberStateRows{
    row(0, 0, kReadOnly, transformProperty("Transform").smoothed(kInterpolation(10))),
    row(1, 3, kOwner, colorProperty("Color")),
    row(2, 4, kOwner, stringProperty("Name", kAscii)),
};
// The smoothed transform takes slots 0 to 2, followed by Color at 3 and Name at 4, for 5 slots and
// 3 properties.
static_assert(rowsFit(kBomberStateRows, 5, 3));

// Color and Name are written by the owner alone, as in ILobbyPlayerInfoState, but the transform in
// front of them moves their indices to 1 and 2, so indices must not be shared between the two
// types.
class IBomberState : public IState, public PropertyAccess<kBomberStateRows> {
public:
    static constexpr int kTypeId = 23;
    static constexpr StateHeader kHeader{1, 5, 3};

    TransformHandle Transform() { return transformAt("Transform"); }
    redline::Color Color() const { return read<redline::Color>("Color"); }
    void Color(redline::Color value) { write("Color", value); }
    std::string Name() const { return read<std::string>("Name"); }
    // Stored and compared as a full string. The ASCII encoding is a setting of the row, and this
    // setter does not check the characters.
    void Name(std::string value) { write("Name", std::move(value)); }
};
using BomberState = CatalogState<IBomberState>;
using BomberState_Meta = StateMeta<BomberState>;

}  // namespace redline::netcatalog
