/*
 * Defines what each network event carries, who may raise it and who can hear it. An event is made
 * and addressed by Create or Post, and on delivery EventMeta::dispatch calls OnEvent on a target
 * that implements the matching listener. A field set supplies CatalogEvent with its row table,
 * type id, rules, listener and Values. Values has to repeat the row types in row order, because
 * Post fills the slots by position and not by name.
 */
#pragma once
// The events: per event a row table, a field set with one-line accessors (stored as given, no
// checks), its text form, the addressing it allows, and a listener interface. The class is
// CatalogEvent<fields>, which carries every Create and Post operation the addressing allows.
#include <cstdint>
#include <string>
#include <tuple>

#include "netcatalog/catalog_types.h"
#include "netcatalog/property_access.h"

namespace redline::netcatalog {

// Declared first because each side names the other: a field set names its listener, and the
// listener names the CatalogEvent of that field set. The aliases below only name the class, so
// incomplete field sets are enough for them.
class LogEventFields;
class LobbyCountdownFields;
class LobbyPlayerKickFields;
class FlashColorEventFields;
class DataStreamCheckFields;
class LoadSceneRequestFields;
class LoadSceneResponseFields;

using LogEvent = CatalogEvent<LogEventFields>;
using LobbyCountdown = CatalogEvent<LobbyCountdownFields>;
using LobbyPlayerKick = CatalogEvent<LobbyPlayerKickFields>;
using FlashColorEvent = CatalogEvent<FlashColorEventFields>;
using DataStreamCheck = CatalogEvent<DataStreamCheckFields>;
using LoadSceneRequest = CatalogEvent<LoadSceneRequestFields>;
using LoadSceneResponse = CatalogEvent<LoadSceneResponseFields>;

// What an object implements to hear one event type.
template <typename EventType>
class IEventListener {
public:
    virtual ~IEventListener() = default;
    // A class that listens to several events overrides one OnEvent per type, told apart by the
    // parameter. It must derive publicly from the interface, since dispatch finds it with
    // dynamic_cast.
    virtual void OnEvent(EventType& evnt) = 0;
};
using ILogEventListener = IEventListener<LogEvent>;
using ILobbyCountdownListener = IEventListener<LobbyCountdown>;
using ILobbyPlayerKickListener = IEventListener<LobbyPlayerKick>;
using IFlashColorEventListener = IEventListener<FlashColorEvent>;
using IDataStreamCheckListener = IEventListener<DataStreamCheck>;
using ILoadSceneRequestListener = IEventListener<LoadSceneRequest>;
using ILoadSceneResponseListener = IEventListener<LoadSceneResponse>;

// Both forms of Create are open and neither ownership nor a peer role is asked for, though the
// entity form still insists on an existing, attached entity.
constexpr EventRules kAnyAddressing{true, true, RaiseCheck::None};

inline constexpr std::array kLogEventRows{
    row(0, stringProperty("Message", StringEncoding::Utf8).prioritised(0).filtered(kFilterOthers)),
    row(1, networkIdProperty("NetworkId").prioritised(0).filtered(kFilterOthers)),
};
class LogEventFields : public PropertyAccess<kLogEventRows> {
public:
    using Listener = ILogEventListener;
    using Values = std::tuple<std::string, redline::NetworkId>;
    static constexpr int kTypeId = 5;
    static constexpr EventRules kRules = kAnyAddressing;

    std::string Message() const { return read<std::string>("Message"); }
    void Message(std::string value) { store("Message", std::move(value)); }
    redline::NetworkId NetworkId() const { return read<redline::NetworkId>("NetworkId"); }
    void NetworkId(redline::NetworkId value) { store("NetworkId", value); }
    std::string ToString() const;
};

inline constexpr std::array kLobbyCountdownRows{row(0, intProperty("Time"))};
class LobbyCountdownFields : public PropertyAccess<kLobbyCountdownRows> {
public:
    using Listener = ILobbyCountdownListener;
    using Values = std::tuple<std::int32_t>;
    static constexpr int kTypeId = 6;
    static constexpr EventRules kRules = kAnyAddressing;

    std::int32_t Time() const { return read<std::int32_t>("Time"); }
    void Time(std::int32_t value) { store("Time", value); }
    std::string ToString() const;
};

inline constexpr std::array<PropertyRow, 0> kLobbyPlayerKickRows{};
// Without values, Post takes just the addressing: LobbyPlayerKick::Post(connection) hands its one
// argument to Create and sends the event.
class LobbyPlayerKickFields : public PropertyAccess<kLobbyPlayerKickRows> {
public:
    using Listener = ILobbyPlayerKickListener;
    using Values = std::tuple<>;
    static constexpr int kTypeId = 7;
    static constexpr EventRules kRules = kAnyAddressing;

    std::string ToString() const;
};

inline constexpr std::array kFlashColorEventRows{row(0, colorProperty("FlashColor"))};
class FlashColorEventFields : public PropertyAccess<kFlashColorEventRows> {
public:
    using Listener = IFlashColorEventListener;
    using Values = std::tuple<redline::Color>;
    static constexpr int kTypeId = 8;
    // The global overloads cannot be called for this event, and the entity form throws unless this
    // peer owns the entity.
    static constexpr EventRules kRules{true, false, RaiseCheck::EntityOwner};

    redline::Color FlashColor() const { return read<redline::Color>("FlashColor"); }
    void FlashColor(redline::Color value) { store("FlashColor", value); }
    std::string ToString() const;
};

inline constexpr std::array kDataStreamCheckRows{row(0, stringProperty("hash", StringEncoding::Ascii))};
class DataStreamCheckFields : public PropertyAccess<kDataStreamCheckRows> {
public:
    using Listener = IDataStreamCheckListener;
    using Values = std::tuple<std::string>;
    static constexpr int kTypeId = 9;
    static constexpr EventRules kRules = kAnyAddressing;

    std::string hash() const { return read<std::string>("hash"); }
    void hash(std::string value) { store("hash", std::move(value)); }
    std::string ToString() const;
};

// Shared by request and response, so a row added here changes both events and also needs a new
// entry in Values.
inline constexpr std::array kLoadSceneRows{
    row(0, stringProperty("SceneName", StringEncoding::Ascii)),
    row(1, boolProperty("Load")),
};

// Request and response carry the same values; only who may raise them and their names differ.
template <int TypeId, RaiseCheck Check, typename ListenerInterface>
class LoadSceneFields : public PropertyAccess<kLoadSceneRows> {
public:
    using Listener = ListenerInterface;
    using Values = std::tuple<std::string, bool>;
    static constexpr int kTypeId = TypeId;
    // With entityRaised false only the global overloads remain. Check then makes Create throw on a
    // peer that is not the server for a request, or not a client for a response.
    static constexpr EventRules kRules{false, true, Check};

    std::string SceneName() const { return read<std::string>("SceneName"); }
    void SceneName(std::string value) { store("SceneName", std::move(value)); }
    bool Load() const { return read<bool>("Load"); }
    void Load(bool value) { store("Load", value); }
    // Takes the event's name from the type table by TypeId, so one body serves both events. With
    // Load set, the text ends in "Load=True]".
    std::string ToString() const {
        return "[" + std::string(typeRow(TypeId).name) + " SceneName=" + SceneName() +
               " Load=" + (Load() ? "True" : "False") + "]";
    }
};
// Real classes and not aliases, because both names are declared as classes above and an alias of
// the same name would not compile.
class LoadSceneRequestFields : public LoadSceneFields<10, RaiseCheck::Server, ILoadSceneRequestListener> {};
class LoadSceneResponseFields : public LoadSceneFields<11, RaiseCheck::Client, ILoadSceneResponseListener> {};

using LogEvent_Meta = EventMeta<LogEvent>;
using LobbyCountdown_Meta = EventMeta<LobbyCountdown>;
using LobbyPlayerKick_Meta = EventMeta<LobbyPlayerKick>;
using FlashColorEvent_Meta = EventMeta<FlashColorEvent>;
using DataStreamCheck_Meta = EventMeta<DataStreamCheck>;
using LoadSceneRequest_Meta = EventMeta<LoadSceneRequest>;
using LoadSceneResponse_Meta = EventMeta<LoadSceneResponse>;

}  // namespace redline::netcatalog
