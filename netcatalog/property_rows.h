#pragma once
// One row per property of a catalogue type: its index, first slot and engine settings, who may
// write it, an optional clamp, and for an embedded array the element type it repeats. Short
// builders keep each row on a line or two.
#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/net/network_object.h"
#include "platform/net/property.h"

namespace redline::netcatalog {

enum class Writer { None, Owner, OwnerOrController };

struct ArrayElement {
    const ObjectDescription& (*description)();
    std::unique_ptr<NetworkObject> (*make)();
};

struct PropertyRow {
    int index = 0;
    int slot = 0;
    PropertySettings settings;
    Writer writer = Writer::None;
    bool clamped = false;
    int min = 0, max = 0;
    int arrayLength = 0;   // > 0: this row is a fixed array of `element` objects
    int objectOffset = 0;  // the array object's position after its root's
    ArrayElement element{nullptr, nullptr};

    constexpr PropertyRow clampedTo(int low, int high) const {
        PropertyRow row = *this;
        row.clamped = true;
        row.min = low;
        row.max = high;
        return row;
    }
};

// A row at index = slot, as in command blocks and events.
constexpr PropertyRow row(int index, PropertySettings settings) { return {index, index, settings}; }
constexpr PropertyRow row(int index, int slot, Writer writer, PropertySettings settings) {
    return {index, slot, settings, writer};
}
constexpr PropertyRow arrayRow(int index, int slot, std::string_view path, int length, int objectOffset,
                               ArrayElement element) {
    PropertyRow row{index, slot, PropertySettings::of(path, PropertyKind::Integer)};
    row.arrayLength = length;
    row.objectOffset = objectOffset;
    row.element = element;
    return row;
}

constexpr auto A2P = BindingDirection::AnimatorToProperty;
constexpr auto P2A = BindingDirection::PropertyToAnimator;
constexpr AnimationBinding noBinding(BindingDirection direction) { return {BindingMode::None, direction, 0, 0}; }
constexpr AnimationBinding parameter(BindingDirection direction, float damping = 0, int layer = 0) {
    return {BindingMode::Parameter, direction, damping, layer};
}

constexpr QuaternionCompression kFullRotation{FloatCompression::full(), false};

constexpr PropertySettings transformProperty(std::string_view name) {
    return PropertySettings::of(name, PropertyKind::Transform)
        .compressed(VectorCompression::full())
        .rotation(kFullRotation);
}
constexpr PropertySettings floatProperty(std::string_view name) {
    return PropertySettings::of(name, PropertyKind::Float).compressed(FloatCompression::full());
}
constexpr PropertySettings intProperty(std::string_view name) {
    return PropertySettings::of(name, PropertyKind::Integer).compressed(IntCompression::full());
}
constexpr PropertySettings boolProperty(std::string_view name) {
    return PropertySettings::of(name, PropertyKind::Bool);
}
constexpr PropertySettings triggerProperty(std::string_view name) {
    return PropertySettings::of(name, PropertyKind::Trigger);
}
constexpr PropertySettings stringProperty(std::string_view name, StringEncoding encoding) {
    return PropertySettings::of(name, PropertyKind::String).encoded(encoding);
}
constexpr PropertySettings colorProperty(std::string_view name) {
    return PropertySettings::of(name, PropertyKind::Color);
}
constexpr PropertySettings vectorProperty(std::string_view name) {
    return PropertySettings::of(name, PropertyKind::Vector).compressed(VectorCompression::full());
}
constexpr PropertySettings tokenProperty(std::string_view name) {
    return PropertySettings::of(name, PropertyKind::Token);
}
constexpr PropertySettings networkIdProperty(std::string_view name) {
    return PropertySettings::of(name, PropertyKind::NetworkId);
}

// Checks a table against its header: indices and slots follow on without gaps or overlaps (an
// array row takes its elements' properties and slots) and end at the header's counts.
template <std::size_t N>
constexpr bool rowsFit(const std::array<PropertyRow, N>& rows, int slots, int properties, int elementProperties = 0,
                       int elementSlots = 0) {
    int index = 0, slot = 0;
    for (const auto& r : rows) {
        if (r.index != index || r.slot != slot) return false;
        if (r.arrayLength > 0) {
            index += r.arrayLength * elementProperties;
            slot += r.arrayLength * elementSlots;
        } else {
            index += 1;
            slot += r.settings.slotCount();
        }
    }
    return index == properties && slot == slots;
}

// Blocks and events keep one slot a property, so their smoothing never adds a slot.
template <std::size_t N>
constexpr bool oneSlotEach(const std::array<PropertyRow, N>& rows) {
    for (std::size_t i = 0; i < N; ++i)
        if (rows[i].index != static_cast<int>(i) || rows[i].slot != static_cast<int>(i)) return false;
    return true;
}

}  // namespace redline::netcatalog
