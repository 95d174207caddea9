/*
 * Turns a property name into a row position during compilation, then uses that row to reach the
 * value's slot through self(), which the deriving class supplies. State setters pass mayWrite and
 * the clamp before writeMarked stores the value and reports a change; store skips all of that.
 * Triggers, transforms and arrays have their own routes through the same rows.
 */
#pragma once
// Typed reads and writes of a catalogue object's properties, looked up by name in its row table
// at compile time: `read<std::int32_t>("team")` fails to build if the table has no "team".
#include <algorithm>
#include <string>
#include <string_view>

#include "netcatalog/property_rows.h"
#include "platform/core/log.h"
#include "platform/net/entity.h"
#include "platform/net/replication.h"

namespace redline::netcatalog {

template <const auto& Rows>
class PropertyAccess {
public:
    static constexpr const auto& kRows = Rows;
    virtual ~PropertyAccess() = default;

protected:
    struct Row {
        // Implicit and consteval, so a string literal passed as a Row argument is looked up while
        // compiling and just its position is left at run time. A name held in a run-time string
        // cannot be used.
        consteval Row(const char* name) : position(find(name)) {}
        std::size_t position;
    };

    virtual NetworkObject& self() = 0;
    virtual const NetworkObject& self() const = 0;

    template <typename T>
    T read(Row r) const {
        // The name is checked at build time but T is not: std::get throws when the slot holds
        // another type.
        return std::get<T>(self().slot(Rows[r.position].slot));
    }

    // A state property: refused with an error unless this peer may write it, clamped where the
    // row says, stored, and marked changed only when the value really differs.
    template <typename T>
    void write(Row r, T value) {
        const PropertyRow& row = Rows[r.position];
        if (!mayWrite(row)) return;
        if constexpr (std::is_same_v<T, std::int32_t>) {
            if (row.clamped) {
                if (value < row.min || value > row.max)
                    Log::warning("Property '" + std::string(row.settings.name) +
                                 "' is being set to a value larger than the compression settings, it will be clamped "
                                 "to [" + signedText(row.min) + ", " + signedText(row.max) + "]");
                // Clamping comes before the comparison in writeMarked: with limits 0 to 100 and
                // 100 already stored, writing 150 logs the warning, becomes 100 and marks nothing.
                value = std::clamp(value, row.min, row.max);
            }
        }
        writeMarked(r, std::move(value));
    }

    // A command block property: anyone may write it; a real difference marks it changed.
    template <typename T>
    void writeMarked(Row r, T value) {
        const PropertyRow& row = Rows[r.position];
        Value& slot = self().slot(row.slot);
        // Copied before the assignment, because slot refers to the storage about to be
        // overwritten. The new value is stored even when the comparison finds no difference.
        const T old = std::get<T>(slot);
        slot = value;
        if (isDifferent(old, value, row)) self().markChanged(row.index);
    }

    // An event property: stored as given, nothing marked.
    template <typename T>
    void store(Row r, T value) {
        self().slot(Rows[r.position].slot) = std::move(value);
    }

    void fire(Row r) {
        const PropertyRow& row = Rows[r.position];
        if (!mayWrite(row)) return;
        // Firing stamps the trigger with the current frame and marks it changed without any
        // comparison; the callback is not called here.
        std::get<TriggerSlot>(self().slot(row.slot)).trigger.update(Replication::frame(), true);
        self().markChanged(row.index);
    }

    const Callback& callback(Row r) const {
        return std::get<TriggerSlot>(self().slot(Rows[r.position].slot)).callback;
    }
    void setCallback(Row r, Callback callback) {
        std::get<TriggerSlot>(self().slot(Rows[r.position].slot)).callback = std::move(callback);
    }

    TransformHandle transformAt(Row r) {
        const PropertyRow& row = Rows[r.position];
        return TransformHandle(self(), row.index, row.slot);
    }

    NetworkArray& arrayAt(Row r) const {
        const auto position = static_cast<std::size_t>(self().offsets().object + Rows[r.position].objectOffset);
        // The cast throws std::bad_cast if the object at that position is not an array, as a wrong
        // objectOffset could cause.
        return dynamic_cast<NetworkArray&>(*self().objects().at(position));
    }

private:
    static consteval std::size_t find(std::string_view name) {
        for (std::size_t i = 0; i < Rows.size(); ++i)
            if (Rows[i].settings.name == name) return i;
        // A throw cannot be part of a constant expression, so reaching it stops the build.
        throw "the row table has no property of this name";
    }

    static std::string signedText(int value) { return (value >= 0 ? "+" : "") + std::to_string(value); }

    template <typename T>
    static bool isDifferent(const T& a, const T& b, const PropertyRow& row) {
        if constexpr (std::is_same_v<T, Vec3>)
            return differs(a, b, row.settings.vectorCompression.strict);
        else
            return differs(a, b);
    }

    // Ownership comes from the root state's entity, so with no root state or no entity both
    // restricted kinds of row are refused. A Writer::None row passes; the state interfaces keep
    // such rows read-only by giving them no setter.
    bool mayWrite(const PropertyRow& row) {
        NetworkState* state = self().rootState();
        const Entity* entity = state ? state->entity() : nullptr;
        const bool owner = entity && entity->isOwner();
        const bool control = entity && entity->hasControl();
        const std::string name(row.settings.name);
        if (row.writer == Writer::Owner && !owner) {
            Log::error("Only the owner can modify: '" + name + "'");
            return false;
        }
        if (row.writer == Writer::OwnerOrController && !owner && !control) {
            Log::error("Only the owner and controller can modify: '" + name + "'");
            return false;
        }
        return true;
    }
};

}  // namespace redline::netcatalog
