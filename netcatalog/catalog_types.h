/*
 * Joins a set of typed accessors to the network object that holds their values, and gives commands
 * and events their ways of being created. An object passes its description's Instance() to its
 * base, so building the first one also builds the description. Create asks the replication
 * registry for an object by the GUID of the type id instead of constructing one itself. A command
 * is handed out as its input block; an event is addressed by a Create overload, then filled and
 * sent, which Post does in one call.
 */
#pragma once
// The classes of catalogue types, generic over their interface or field set: a state, a command
// block, a command and an event. Each hands its base the singleton description of its type.
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "netcatalog/catalog_meta.h"
#include "platform/net/entity.h"

namespace redline::netcatalog {

template <typename Interface>
class CatalogState final : public NetworkState, public Interface {
public:
    using TypeObject = Interface;
    using Interface::kTypeId;
    using Interface::kHeader;

    CatalogState() : NetworkState(StateMeta<CatalogState>::Instance()) {}
    NetworkState& networkState() override { return *this; }

private:
    NetworkObject& self() override { return *this; }
    const NetworkObject& self() const override { return *this; }
};

// Two interfaces with the same rows still make two classes, each with its own description and
// pool.
template <typename Interface>
class CatalogBlock final : public CommandData, public Interface {
public:
    using TypeObject = Interface;
    using Interface::kTypeId;

    CatalogBlock() : CommandData(ObjectMeta<CatalogBlock>::Instance()) {}

private:
    NetworkObject& self() override { return *this; }
    const NetworkObject& self() const override { return *this; }
};

// Properties in all, where the result and local-result blocks start, and the smoothing frames.
struct CommandLayout {
    // The block starts count properties from the command's first one and double as storage
    // offsets. The input block needs no entry, since it starts at 0.
    int properties;
    int result;
    int localResult;
    int smoothFrames;
};

// CommandLayout is itself a template argument, which requires its fields to stay public and
// non-mutable.
template <typename InputInterface, typename ResultInterface, typename LocalResultInterface, int TypeId,
          CommandLayout Layout>
class CatalogCommand final : public Command {
public:
    using TypeObject = CatalogCommand;
    using InputBlock = CatalogBlock<InputInterface>;
    using ResultBlock = CatalogBlock<ResultInterface>;
    using LocalResultBlock = CatalogBlock<LocalResultInterface>;
    static constexpr int kTypeId = TypeId;
    static constexpr CommandLayout kLayout = Layout;

    CatalogCommand() : Command(CommandMeta<CatalogCommand>::Instance()) {}

    // The numbers are the object offsets set in CommandMeta::initObject. These are reference
    // casts, so a block of another type raises std::bad_cast instead of giving null.
    InputInterface& Input() const { return dynamic_cast<InputInterface&>(block(1)); }
    ResultInterface& Result() const { return dynamic_cast<ResultInterface&>(block(2)); }
    LocalResultInterface& LocalResult() const { return dynamic_cast<LocalResultInterface&>(block(3)); }

    // A new command from the engine's factory, as its input block ready to fill.
    static InputInterface* Create() {
        // The cast gives null both when the registry returns nothing and when it returns another
        // type, so one test covers both.
        auto* command = dynamic_cast<CatalogCommand*>(Replication::registry().create(typeGuid(TypeId)));
        if (command == nullptr)
            throw NetError("Could not create a " + std::string(typeRow(TypeId).name) +
                           ": the factory registry gave no object of that type");
        return &command->Input();
    }
};

// Which addressings an event allows and what this peer must be to raise it.
enum class RaiseCheck { None, EntityOwner, Server, Client };
// The two flags decide at compile time which Create overloads can be called, while check is tested
// at run time. EntityOwner matters only to the entity form, Server and Client only to the global
// form.
struct EventRules {
    bool entityRaised;
    bool globalRaised;
    RaiseCheck check;
};

template <typename Fields>
class CatalogEvent final : public redline::Event, public Fields {
public:
    using TypeObject = CatalogEvent;
    using Listener = typename Fields::Listener;
    using Fields::kTypeId;
    static constexpr EventRules kRules = Fields::kRules;

    CatalogEvent() : redline::Event(EventMeta<CatalogEvent>::Instance()) {}

    static CatalogEvent* Create(Entity* entity, EntityTargets targets)
        requires(kRules.entityRaised)
    {
        // The checks come before the factory is asked, so a refused event takes no object. The
        // null test has to stand first, as the others use entity.
        if (entity == nullptr || !entity->exists()) throw ArgumentMissingError("entity");
        if (!entity->isAttached()) throw NetError("You can not raise events on entities which are not attached");
        if (kRules.check == RaiseCheck::EntityOwner && !entity->isOwner())
            throw NetError("You are not the owner of " + entity->toString() + ", you can not raise this event");
        CatalogEvent* event = fromFactory();
        // Unlike a command, an event that could not be made is reported by null and not by an
        // exception, so callers have to test the result.
        if (event == nullptr) return nullptr;
        event->setTargetCode(static_cast<std::uint8_t>(targets));
        event->setTargetEntity(entity);
        // The entity form has no reliability parameter and sends unreliably; the shorter global
        // overloads default to ReliableOrdered.
        event->setReliability(Reliability::Unreliable);
        return event;
    }
    static CatalogEvent* Create(Entity* entity)
        requires(kRules.entityRaised)
    {
        return Create(entity, EntityTargets::Everyone);
    }

    // The other global overloads end here. They pass a GlobalTargets value with a null connection,
    // or kTargetConnection with the connection to address.
    static CatalogEvent* Create(std::uint8_t targetCode, Connection* connection, Reliability reliability)
        requires(kRules.globalRaised)
    {
        if (kRules.check == RaiseCheck::Server && !Replication::isServer())
            throw NetError("You are not the server, you can not raise this event");
        if (kRules.check == RaiseCheck::Client && !Replication::isClient())
            throw NetError("You are not a client, you can not raise this event");
        CatalogEvent* event = fromFactory();
        if (event == nullptr) return nullptr;
        event->setTargetConnection(connection);
        event->setTargetCode(targetCode);
        event->setReliability(reliability);
        return event;
    }
    static CatalogEvent* Create(GlobalTargets targets, Reliability reliability = Reliability::ReliableOrdered)
        requires(kRules.globalRaised)
    {
        return Create(static_cast<std::uint8_t>(targets), nullptr, reliability);
    }
    static CatalogEvent* Create(Connection* connection, Reliability reliability = Reliability::ReliableOrdered)
        requires(kRules.globalRaised)
    {
        return Create(kTargetConnection, connection, reliability);
    }
    static CatalogEvent* Create(Reliability reliability = Reliability::ReliableOrdered)
        requires(kRules.globalRaised)
    {
        return Create(GlobalTargets::Everyone, reliability);
    }

    // The arguments of one of the Create operations, then one value per property in property
    // order: creates the event, fills it and queues it for sending. False when nothing was created.
    template <typename... Args>
    static bool Post(Args&&... args) {
        using Values = typename Fields::Values;
        constexpr std::size_t valueCount = std::tuple_size_v<Values>;
        static_assert(sizeof...(Args) >= valueCount, "Post takes Create's arguments, then the property values");
        // LogEvent::Post(entity, EntityTargets::Everyone, message, id) has four arguments and two
        // values, so leading is 2: the first two go to Create, the last two to slots 0 and 1. The
        // assertion above guards this unsigned subtraction against wrapping.
        constexpr std::size_t leading = sizeof...(Args) - valueCount;
        // The tuple holds references, valid for the length of this call. std::get on a named tuple
        // yields lvalues, so the arguments are not moved from.
        auto all = std::forward_as_tuple(std::forward<Args>(args)...);
        CatalogEvent* event = [&]<std::size_t... I>(std::index_sequence<I...>) {
            return Create(std::get<I>(all)...);
        }(std::make_index_sequence<leading>{});
        if (event == nullptr) return false;
        // Each argument is converted to its type in Values and written by slot number, past the
        // named accessors. With no properties the fold expands to nothing.
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((event->slot(static_cast<int>(I)) = std::tuple_element_t<I, Values>(std::get<leading + I>(all))), ...);
        }(std::make_index_sequence<valueCount>{});
        Replication::send(*event);
        return true;
    }

private:
    NetworkObject& self() override { return *this; }
    const NetworkObject& self() const override { return *this; }

    static CatalogEvent* fromFactory() {
        return dynamic_cast<CatalogEvent*>(Replication::registry().create(typeGuid(kTypeId)));
    }
};

}  // namespace redline::netcatalog
