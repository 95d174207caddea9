#pragma once
// How one networked property is described to the engine: its kind, who receives it, how it is
// compressed on the wire, how it binds to an animation controller and how it is smoothed.
// PropertySettings is a constexpr value so catalogues can be written as tables of rows.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/net/value.h"

namespace redline {

// Filter bits: bit 31 the connection that controls the object, bit 30 every other connection.
constexpr std::uint32_t kFilterController = 0x80000000u;
constexpr std::uint32_t kFilterOthers = 0x40000000u;
constexpr std::uint32_t kFilterEveryone = kFilterController | kFilterOthers;
constexpr std::uint32_t kFilterNotReplicated = 0;

// bits = 32 writes the plain float; otherwise trunc((value + shift) · pack) in `bits` bits, read
// back as integer · read − shift.
struct FloatCompression {
    int bits = 32;
    float shift = 0, pack = 0, read = 0;

    static constexpr FloatCompression full() { return {32, 0, 0, 0}; }
    constexpr bool isFull() const { return bits >= 32; }
    friend constexpr bool operator==(FloatCompression, FloatCompression) = default;
};

// bits = 32 writes the plain integer; otherwise value + shift in `bits` bits.
struct IntCompression {
    int bits = 32;
    int shift = 0;

    static constexpr IntCompression full() { return {}; }
    constexpr bool isFull() const { return bits >= 32; }
    friend constexpr bool operator==(IntCompression, IntCompression) = default;
};

struct VectorCompression {
    FloatCompression x, y, z;
    bool strict = false;

    static constexpr VectorCompression full() {
        return {FloatCompression::full(), FloatCompression::full(), FloatCompression::full(), false};
    }
    friend constexpr bool operator==(VectorCompression, VectorCompression) = default;
};

// One float compression for all four quaternion components.
struct QuaternionCompression {
    FloatCompression components;
    bool strict = false;
    friend constexpr bool operator==(QuaternionCompression, QuaternionCompression) = default;
};

enum class BindingMode { None = 0, Parameter = 1, LayerWeight = 2 };
// AnimatorToProperty: the animation controller drives the property; PropertyToAnimator the reverse.
enum class BindingDirection { AnimatorToProperty = 0, PropertyToAnimator = 1 };

struct AnimationBinding {
    BindingMode mode = BindingMode::None;
    BindingDirection direction = BindingDirection::AnimatorToProperty;
    float damping = 0;  // s
    int layer = 0;
    friend constexpr bool operator==(AnimationBinding, AnimationBinding) = default;
};

enum class Smoothing { EngineDefault, Interpolation, Extrapolation };

struct SmoothingSettings {
    Smoothing mode = Smoothing::EngineDefault;
    float snapMagnitude = 0;      // world units beyond which a value jumps instead of smoothing
    int maxFrames = 0;            // extrapolation only
    float errorTolerance = 0;     // extrapolation only
    int velocityMode = 0;         // extrapolation only: 0 velocity calculated from position

    static constexpr SmoothingSettings interpolation(float snap) { return {Smoothing::Interpolation, snap, 0, 0, 0}; }
    static constexpr SmoothingSettings extrapolation() { return {Smoothing::Extrapolation, 10, 9, 0.25f, 0}; }
    friend constexpr bool operator==(SmoothingSettings, SmoothingSettings) = default;
};

enum class StringEncoding { Ascii, Utf8 };
enum class TransformSpace { Local, World };

// Everything about a property that does not depend on where it sits in an object.
struct PropertySettings {
private:
    // Defined before the builders so they can be evaluated at compile time by every compiler.
    template <typename T>
    constexpr PropertySettings with(T PropertySettings::*field, T value) const {
        PropertySettings copy = *this;
        copy.*field = value;
        return copy;
    }

public:
    std::string_view name;
    PropertyKind kind = PropertyKind::Integer;
    int priority = 1;
    std::uint32_t filter = kFilterEveryone;
    AnimationBinding binding;
    FloatCompression floatCompression;       // float
    IntCompression intCompression;           // integer
    VectorCompression vectorCompression;     // vector, and a transform's position
    QuaternionCompression rotationCompression;  // transform
    TransformSpace space = TransformSpace::Local;
    SmoothingSettings smoothing;
    StringEncoding encoding = StringEncoding::Utf8;

    static constexpr PropertySettings of(std::string_view name, PropertyKind kind) {
        PropertySettings settings;
        settings.name = name;
        settings.kind = kind;
        return settings;
    }
    constexpr PropertySettings prioritised(int value) const { return with(&PropertySettings::priority, value); }
    constexpr PropertySettings filtered(std::uint32_t mask) const { return with(&PropertySettings::filter, mask); }
    constexpr PropertySettings bound(AnimationBinding value) const { return with(&PropertySettings::binding, value); }
    constexpr PropertySettings compressed(FloatCompression value) const {
        return with(&PropertySettings::floatCompression, value);
    }
    constexpr PropertySettings compressed(IntCompression value) const {
        return with(&PropertySettings::intCompression, value);
    }
    constexpr PropertySettings compressed(VectorCompression value) const {
        return with(&PropertySettings::vectorCompression, value);
    }
    constexpr PropertySettings rotation(QuaternionCompression value) const {
        return with(&PropertySettings::rotationCompression, value);
    }
    constexpr PropertySettings inSpace(TransformSpace value) const { return with(&PropertySettings::space, value); }
    constexpr PropertySettings smoothed(SmoothingSettings value) const {
        return with(&PropertySettings::smoothing, value);
    }
    constexpr PropertySettings encoded(StringEncoding value) const { return with(&PropertySettings::encoding, value); }

    // Storage slots the property takes inside a state (floats keep a second slot for smoothing).
    constexpr int slotCount() const {
        if (kind == PropertyKind::Transform) return 3;
        if (kind == PropertyKind::Float && smoothing.mode == Smoothing::Interpolation) return 2;
        return 1;
    }
};

class ObjectDescription;

// A property as the engine keeps it: its settings, its index and first slot in the owning
// object, and where it came from when it was copied out of another description.
struct PropertyDescriptor {
    PropertySettings settings;
    const ObjectDescription* owner = nullptr;
    int index = -1;
    int slot = -1;
    int objectOffset = 0;
    int arrayIndex = -1;
    std::string path;  // "WeaponArray[]" for a copied element property, empty otherwise

    static PropertyDescriptor at(PropertySettings settings, int index, int slot) {
        PropertyDescriptor descriptor;
        descriptor.settings = settings;
        descriptor.index = index;
        descriptor.slot = slot;
        return descriptor;
    }
};

}  // namespace redline
