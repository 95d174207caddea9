#pragma once
// What a behaviour's editor-set field holds, so the scene loader can read it from a file and cloning
// can remap the references inside it. Behaviours never use this directly; see describe.h.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/math/curve.h"
#include "platform/math/friction_curve.h"
#include "platform/math/vec.h"
#include "platform/scene/actions.h"
#include "platform/scene/asset.h"
#include "platform/scene/ref.h"

namespace redline {

class SceneObject;
class Component;
class Template;

enum class FieldKind {
    Float, Int, Bool, String, Enum, Vec2, Vec3, Color, Curve, FrictionCurve,
    ObjectRef, ComponentRef, Asset, Template, Actions, Array,
};

struct FieldType {
    FieldKind kind = FieldKind::Float;
    std::vector<std::pair<std::string, int>> enumMembers;           // Enum
    std::string targetName;                                          // ComponentRef, Asset: for messages
    std::function<Component*(const SceneObject&)> findComponent;     // ComponentRef
    std::type_index assetType = typeid(void);                       // Asset
    std::shared_ptr<const FieldType> element;                        // Array
    std::size_t maxCount = 0;                                        // Array: 0 unbounded
};

inline FieldType fieldType(FieldKind kind) {
    FieldType type;
    type.kind = kind;
    return type;
}

// A value read from a file, already resolved (references point at built objects).
struct FieldValue;
using FieldArray = std::vector<FieldValue>;
struct FieldValue {
    std::variant<std::monostate, double, std::int64_t, bool, std::string, Vec2, Vec3, Color, Curve, FrictionCurve,
                 SceneObject*, Component*, AnyAsset, std::shared_ptr<const Template>, ActionList, FieldArray>
        value;
};

// What is wrong with a field once a component is built: where (the field's name, then an entry
// such as "[2]" inside it) and why.
struct FieldFault {
    std::string at;
    std::string reason;
};
// A rule over a field's value; returns the fault, with `at` relative to the field, or nothing.
using FieldRule = std::function<std::optional<FieldFault>(const FieldValue&)>;

// Maps the objects and components of a template to those of its copy; anything else maps to itself.
class Remap {
public:
    virtual ~Remap() = default;
    virtual SceneObject* object(SceneObject* original) const = 0;
    virtual Component* component(Component* original) const = 0;
};

// How one C++ field type is read and remapped; specialised below for every supported type.
template <typename M, typename = void>
struct FieldTraits;

template <typename M>
concept Field = requires { FieldTraits<M>::type(); };

template <>
struct FieldTraits<float> {
    static FieldType type() { return fieldType(FieldKind::Float); }
    static void assign(float& m, const FieldValue& v) { m = static_cast<float>(std::get<double>(v.value)); }
    static FieldValue value(const float& m) { return {static_cast<double>(m)}; }
};
template <>
struct FieldTraits<double> {
    static FieldType type() { return fieldType(FieldKind::Float); }
    static void assign(double& m, const FieldValue& v) { m = std::get<double>(v.value); }
    static FieldValue value(const double& m) { return {m}; }
};
template <>
struct FieldTraits<std::int32_t> {
    static FieldType type() { return fieldType(FieldKind::Int); }
    static void assign(std::int32_t& m, const FieldValue& v) { m = static_cast<std::int32_t>(std::get<std::int64_t>(v.value)); }
    static FieldValue value(const std::int32_t& m) { return {static_cast<std::int64_t>(m)}; }
};
template <>
struct FieldTraits<bool> {
    static FieldType type() { return fieldType(FieldKind::Bool); }
    static void assign(bool& m, const FieldValue& v) { m = std::get<bool>(v.value); }
    static FieldValue value(const bool& m) { return {m}; }
};
template <>
struct FieldTraits<std::string> {
    static FieldType type() { return fieldType(FieldKind::String); }
    static void assign(std::string& m, const FieldValue& v) { m = std::get<std::string>(v.value); }
    static FieldValue value(const std::string& m) { return {m}; }
};

// Plain value types held as they are in the variant.
template <typename M, FieldKind K>
struct PlainFieldTraits {
    static FieldType type() { return fieldType(K); }
    static void assign(M& m, const FieldValue& v) { m = std::get<M>(v.value); }
    static FieldValue value(const M& m) { return {m}; }
};
template <> struct FieldTraits<Vec2> : PlainFieldTraits<Vec2, FieldKind::Vec2> {};
template <> struct FieldTraits<Vec3> : PlainFieldTraits<Vec3, FieldKind::Vec3> {};
template <> struct FieldTraits<Color> : PlainFieldTraits<Color, FieldKind::Color> {};
template <> struct FieldTraits<Curve> : PlainFieldTraits<Curve, FieldKind::Curve> {};
template <> struct FieldTraits<FrictionCurve> : PlainFieldTraits<FrictionCurve, FieldKind::FrictionCurve> {};

template <>
struct FieldTraits<Ref<SceneObject>> {
    static FieldType type() { return fieldType(FieldKind::ObjectRef); }
    static void assign(Ref<SceneObject>& m, const FieldValue& v) { m.reset(std::get<SceneObject*>(v.value)); }
    static void remap(Ref<SceneObject>& m, const Remap& r) { m.reset(r.object(m.get())); }
};

template <typename T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static FieldType type();
    static void assign(Ref<T>& m, const FieldValue& v) {
        m.reset(static_cast<T*>(std::get<Component*>(v.value)));
    }
    static void remap(Ref<T>& m, const Remap& r) { m.reset(static_cast<T*>(r.component(m.get()))); }
};

template <typename T>
struct FieldTraits<Asset<T>> {
    static FieldType type() {
        FieldType type = fieldType(FieldKind::Asset);
        type.targetName = std::string(AssetKind<T>::name);
        type.assetType = std::type_index(typeid(T));
        return type;
    }
    static void assign(Asset<T>& m, const FieldValue& v) { m = std::get<AnyAsset>(v.value).as<T>(); }
};

template <>
struct FieldTraits<std::shared_ptr<const Template>> {
    static FieldType type() { return fieldType(FieldKind::Template); }
    static void assign(std::shared_ptr<const Template>& m, const FieldValue& v) {
        m = std::get<std::shared_ptr<const Template>>(v.value);
    }
    static FieldValue value(const std::shared_ptr<const Template>& m) { return {m}; }
};

template <>
struct FieldTraits<ActionList> {
    static FieldType type() { return fieldType(FieldKind::Actions); }
    static void assign(ActionList& m, const FieldValue& v) { m = std::get<ActionList>(v.value); }
    static void remap(ActionList& m, const Remap& r) { m.remapTargets([&r](Component* c) { return r.component(c); }); }
};

template <typename M>
concept RemappedField = requires(M& m, const Remap& r) { FieldTraits<M>::remap(m, r); };

// A field whose value the content rules can read back (references, assets and actions cannot).
template <typename M>
concept ReadableField = requires(const M& m) { FieldTraits<M>::value(m); };

template <Field E>
struct FieldTraits<std::vector<E>> {
    static FieldType type() {
        FieldType type = fieldType(FieldKind::Array);
        type.element = std::make_shared<const FieldType>(FieldTraits<E>::type());
        return type;
    }
    static void assign(std::vector<E>& m, const FieldValue& v) {
        const auto& items = std::get<FieldArray>(v.value);
        m.assign(items.size(), E{});
        for (std::size_t i = 0; i < items.size(); ++i) FieldTraits<E>::assign(m[i], items[i]);
    }
    static void remap(std::vector<E>& m, const Remap& r)
        requires RemappedField<E>
    {
        for (E& item : m) FieldTraits<E>::remap(item, r);
    }
    static FieldValue value(const std::vector<E>& m)
        requires ReadableField<E>
    {
        FieldArray values;
        for (const E& item : m) values.push_back(FieldTraits<E>::value(item));
        return {std::move(values)};
    }
};

// Fixed-size arrays take up to N entries from a file; the rest keep their values.
template <Field E, std::size_t N>
struct FieldTraits<std::array<E, N>> {
    static FieldType type() {
        FieldType type = fieldType(FieldKind::Array);
        type.element = std::make_shared<const FieldType>(FieldTraits<E>::type());
        type.maxCount = N;
        return type;
    }
    static void assign(std::array<E, N>& m, const FieldValue& v) {
        const auto& items = std::get<FieldArray>(v.value);
        for (std::size_t i = 0; i < items.size() && i < N; ++i) FieldTraits<E>::assign(m[i], items[i]);
    }
    static void remap(std::array<E, N>& m, const Remap& r)
        requires RemappedField<E>
    {
        for (E& item : m) FieldTraits<E>::remap(item, r);
    }
};

}  // namespace redline
