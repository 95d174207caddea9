/*
 * Builds the runtime descriptions and hands out the pooled objects they describe. The first call
 * to a kind's Instance() runs its constructor, which sets the header counts, adds the properties
 * at their offsets and ends by creating the pool that create() and returnObject() draw on. States
 * and commands also contain other objects, which their initObject attaches. The offsets used there
 * and those given to copyProperties in the constructor must agree, or an embedded object would use
 * other slots than its description says.
 */
#pragma once
// The type descriptions of the catalogue, one template per kind, filled from the types' row
// tables. Each description is a singleton created and initialised on first access; it owns its
// type's object pool for the life of the program.
#include <optional>
#include <typeindex>

#include "netcatalog/property_rows.h"
#include "netcatalog/type_table.h"
#include "platform/net/object_pool.h"
#include "platform/net/replication.h"

namespace redline::netcatalog {

// The factory side shared by every kind. T is the type's class; T::TypeObject what it reports.
template <typename T, typename Base>
class MetaBase : public Base, public Factory {
public:
    int typeId() const override { return T::kTypeId; }
    Guid typeGuid() const override { return netcatalog::typeGuid(T::kTypeId); }
    std::type_index typeObject() const override { return typeid(typename T::TypeObject); }
    NetworkObject* create() override {
        T* object = pool_->acquire();
        object->initialiseAsRoot();
        return object;
    }
    void returnObject(NetworkObject* object) override { pool_->release(dynamic_cast<T*>(object)); }

protected:
    // Adds the rows' properties at their indices, as they stand in the table.
    template <std::size_t N>
    void addRows(const std::array<PropertyRow, N>& rows) {
        // Array rows are passed over, since expanding one needs the element's description;
        // StateMeta does that itself and does not use this method.
        for (const auto& row : rows)
            if (row.arrayLength == 0)
                this->addProperty(PropertyDescriptor::at(row.settings, row.index, row.slot), 0, -1);
    }
    // The last step of initialisation.
    void finishAndCreatePool() {
        // The catalogue classes call Instance() of their own description when constructed, so no T
        // may be built while that description is still being set up: a local static must not be
        // entered again during its own initialisation.
        this->finish();
        pool_.emplace();
    }

private:
    // Empty until finishAndCreatePool has run, so create() and returnObject() depend on that step.
    std::optional<ObjectPool<T>> pool_;
};

// Array elements and command blocks.
template <typename T>
class ObjectMeta final : public MetaBase<T, PlainObjectDescription> {
public:
    static ObjectMeta& Instance() {
        static ObjectMeta meta;
        return meta;
    }

private:
    ObjectMeta() {
        constexpr auto& rows = T::kRows;
        // The arguments are type id, objects, storage slots and properties. Slots and properties
        // are both the row count, one slot per property: the player command's ten input rows with
        // type id 25 give (25, 1, 10, 10).
        this->setHeader(T::kTypeId, 1, static_cast<int>(rows.size()), static_cast<int>(rows.size()));
        this->addRows(rows);
        this->finishAndCreatePool();
    }
};

// StateMeta takes these totals from T::kHeader as they stand and does not add up the rows, so a
// change to a state's table needs a matching change there.
struct StateHeader {
    int objects;
    int slots;
    int properties;
};

template <typename T>
class StateMeta final : public MetaBase<T, StateDescription> {
public:
    static StateMeta& Instance() {
        static StateMeta meta;
        return meta;
    }

    // Creates each embedded array object and its elements at the offsets of their rows.
    void initObject(NetworkObject& object, ObjectOffsets o) const override {
        for (const auto& row : T::kRows) {
            if (row.arrayLength == 0) continue;
            const auto& element = row.element.description();
            auto array = std::make_unique<NetworkArray>(row.arrayLength, 1);
            const std::string path(row.settings.name);
            // The array object drops the last two characters of the row's name, while its elements
            // keep the full name. It is initialised before it is adopted because the move leaves
            // the local pointer empty.
            array->initialise(path.substr(0, path.size() - 2), object.root(),
                              {o.property + row.index, o.storage + row.slot, o.object + row.objectOffset});
            object.adopt(std::move(array));
            // The array object sits at objectOffset with its elements directly behind it, hence
            // the + 1. For a row at index 4, slot 6 and objectOffset 1, with elements of 2
            // properties and 3 slots, element k = 1 gets property 6, slot 9 and object 3, counted
            // from the offsets in o.
            for (int k = 0; k < row.arrayLength; ++k)
                object.adopt(row.element.make())
                    .initialise(path, object.root(),
                                {o.property + row.index + k * element.propertyCount(),
                                 o.storage + row.slot + k * element.storageCount(),
                                 o.object + row.objectOffset + 1 + k});
        }
    }

private:
    StateMeta() {
        constexpr StateHeader header = T::kHeader;
        this->setHeader(T::kTypeId, header.objects, header.slots, header.properties);
        this->setPacketLimits({512, 16, 5});
        this->setInstantiation(VectorCompression::full(), kFullRotation);
        for (const auto& row : T::kRows) {
            if (row.arrayLength == 0) {
                this->addProperty(PropertyDescriptor::at(row.settings, row.index, row.slot), 0, -1);
                continue;
            }
            const auto& element = row.element.description();
            // The same sums as in initObject without the starting offsets, so element k's
            // properties are described where its object is placed.
            for (int k = 0; k < row.arrayLength; ++k)
                this->copyProperties(element,
                                     {row.index + k * element.propertyCount(), row.slot + k * element.storageCount(),
                                      row.objectOffset + 1 + k},
                                     std::string(row.settings.name), k);
        }
        this->finishAndCreatePool();
    }
};

// T::Layout gives the command's smoothing frames and where its result and local result start.
template <typename T>
class CommandMeta final : public MetaBase<T, CommandDescription> {
public:
    static CommandMeta& Instance() {
        static CommandMeta meta;
        return meta;
    }

    void initObject(NetworkObject& object, ObjectOffsets o) const override {
        constexpr auto layout = T::kLayout;
        // The object offsets 1 to 3 are the numbers CatalogCommand passes to block().
        object.adopt(std::make_unique<typename T::InputBlock>())
            .initialise("Input", object.root(), {o.property, o.storage, o.object + 1});
        object.adopt(std::make_unique<typename T::ResultBlock>())
            .initialise("Result", object.root(), {o.property + layout.result, o.storage + layout.result, o.object + 2});
        object.adopt(std::make_unique<typename T::LocalResultBlock>())
            .initialise("LocalResult", object.root(),
                        {o.property + layout.localResult, o.storage + layout.localResult, o.object + 3});
    }

private:
    CommandMeta() {
        constexpr auto layout = T::kLayout;
        // Four objects: the command itself and its three blocks.
        this->setHeader(T::kTypeId, 4, layout.properties, layout.properties);
        this->setCommandSettings(CommandFlags{}, layout.smoothFrames);
        this->copyProperties(ObjectMeta<typename T::InputBlock>::Instance(), {0, 0, 1}, "Input", -1);
        this->copyProperties(ObjectMeta<typename T::ResultBlock>::Instance(), {layout.result, layout.result, 2},
                             "Result", -1);
        this->copyProperties(ObjectMeta<typename T::LocalResultBlock>::Instance(),
                             {layout.localResult, layout.localResult, 3}, "LocalResult", -1);
        this->finishAndCreatePool();
    }
};

template <typename T>
class EventMeta final : public MetaBase<T, EventDescription> {
public:
    static EventMeta& Instance() {
        static EventMeta meta;
        return meta;
    }

    // Hands the event to the target if it implements the event's listener interface.
    void dispatch(Event& event, EventTarget& target) const override {
        auto* typed = dynamic_cast<T*>(&event);
        // The listener interface does not derive from EventTarget, so it is looked up through the
        // target's dynamic type. If either cast gives null, nothing is called and no error is
        // raised.
        auto* listener = dynamic_cast<typename T::Listener*>(&target);
        if (typed && listener) listener->OnEvent(*typed);
    }

private:
    EventMeta() {
        constexpr auto& rows = T::kRows;
        // An event without properties, such as LobbyPlayerKick, gets the header (7, 1, 0, 0), and
        // addRows then adds nothing.
        this->setHeader(T::kTypeId, 1, static_cast<int>(rows.size()), static_cast<int>(rows.size()));
        this->addRows(rows);
        this->finishAndCreatePool();
    }
};

}  // namespace redline::netcatalog
