#pragma once
// The one place a component type declares what a file may set on it and which of its operations a
// button may call:
//
//   static void describe(Describe<controller>& d) {
//       d.field("maxRPM", &controller::maxRPM)
//        .field("drive", &controller::drive, {{"frontWheelDrive", driveType::frontWheelDrive}, ...})
//        .operation("rightButton", &awakeManager::rightButton);
//   }
//
// Registering the type (ComponentRegistry::add) calls it once. Rules that a file's values must meet
// are added to the registered type, and the loader refuses a file that breaks one:
//
//   registry.add<RigidBody>("rigidBody").check("mass", above(0));   (see field_rules.h)
#include <cassert>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/scene/field.h"
#include "platform/scene/scene_object.h"

namespace redline {

template <typename T>
FieldType FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::type() {
    FieldType type = fieldType(FieldKind::ComponentRef);
    type.findComponent = [](const SceneObject& object) -> Component* { return object.getComponent<T>(); };
    return type;
}

struct FieldDescriptor {
    std::string name;
    FieldType type;
    std::function<void(Component&, const FieldValue&)> assign;
    std::function<void(Component&, const Remap&)> remap;  // empty when the field holds no references
    std::function<FieldValue(const Component&)> read;      // empty when rules cannot read the field
};

struct OperationDescriptor {
    std::string name;
    bool takesArgument = false;
    std::function<void(Component&, std::int32_t)> invoke;
};

class ComponentType {
public:
    ComponentType(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    const FieldDescriptor* field(std::string_view name) const;
    const OperationDescriptor* operation(std::string_view name) const;
    const std::vector<FieldDescriptor>& fields() const { return fields_; }
    const std::vector<OperationDescriptor>& operations() const { return operations_; }

    std::unique_ptr<Component> create() const { return create_(); }
    std::unique_ptr<Component> clone(const Component& original) const { return clone_(original); }
    void remapReferences(Component& component, const Remap& remap) const;

    // A rule over one field, run on every component a file lists once all its fields are set.
    ComponentType& check(std::string_view field, FieldRule rule);
    // A rule over the whole component, for values that must agree with each other; the fault's
    // `at` names the field.
    template <typename T>
    ComponentType& check(std::function<std::optional<FieldFault>(const T&)> rule) {
        assert(std::type_index(typeid(T)) == type_ && "check<T> needs the type the component was registered with");
        checks_.push_back([rule = std::move(rule)](const Component& c) { return rule(static_cast<const T&>(c)); });
        return *this;
    }
    // The first rule the component breaks, with `at` a path from the component.
    std::optional<FieldFault> fault(const Component& component) const;

private:
    template <typename T>
    friend class Describe;
    friend class ComponentRegistry;

    std::string name_;
    std::type_index type_;
    std::function<std::unique_ptr<Component>()> create_;
    std::function<std::unique_ptr<Component>(const Component&)> clone_;
    std::vector<FieldDescriptor> fields_;
    std::vector<OperationDescriptor> operations_;
    std::vector<std::function<std::optional<FieldFault>(const Component&)>> checks_;
};

template <typename T>
class Describe {
public:
    explicit Describe(ComponentType& type) : type_(type) {}

    // `member` may belong to T or to a base class of T.
    template <Field M, typename C>
        requires std::is_base_of_v<C, T>
    Describe& field(std::string name, M C::*member) {
        FieldDescriptor descriptor{std::move(name), FieldTraits<M>::type(),
                                   [member](Component& c, const FieldValue& v) {
                                       FieldTraits<M>::assign(static_cast<T&>(c).*member, v);
                                   },
                                   {},
                                   {}};
        if constexpr (RemappedField<M>)
            descriptor.remap = [member](Component& c, const Remap& r) { FieldTraits<M>::remap(static_cast<T&>(c).*member, r); };
        if constexpr (ReadableField<M>)
            descriptor.read = [member](const Component& c) { return FieldTraits<M>::value(static_cast<const T&>(c).*member); };
        type_.fields_.push_back(std::move(descriptor));
        return *this;
    }

    template <typename E, typename C>
        requires std::is_enum_v<E> && std::is_base_of_v<C, T>
    Describe& field(std::string name, E C::*member, std::initializer_list<std::pair<std::string_view, E>> members) {
        FieldType type = fieldType(FieldKind::Enum);
        for (const auto& [memberName, value] : members) type.enumMembers.emplace_back(memberName, static_cast<int>(value));
        type_.fields_.push_back({std::move(name), std::move(type),
                                 [member](Component& c, const FieldValue& v) {
                                     static_cast<T&>(c).*member = static_cast<E>(std::get<std::int64_t>(v.value));
                                 },
                                 {},
                                 {}});
        return *this;
    }

    Describe& operation(std::string name, void (T::*function)()) {
        type_.operations_.push_back(
            {std::move(name), false, [function](Component& c, std::int32_t) { (static_cast<T&>(c).*function)(); }});
        return *this;
    }

    Describe& operation(std::string name, void (T::*function)(std::int32_t)) {
        type_.operations_.push_back({std::move(name), true, [function](Component& c, std::int32_t argument) {
                                         (static_cast<T&>(c).*function)(argument);
                                     }});
        return *this;
    }

private:
    ComponentType& type_;
};

}  // namespace redline
