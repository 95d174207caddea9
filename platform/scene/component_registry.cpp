/*
 * Finds component types by the name content files use or by C++ type, and runs the work that a
 * type's field descriptors carry: pointing references at copies and checking values. byName_ owns
 * the types and byType_ points at the same objects, so insert fills both together. Rules added
 * through check run in the order they were added, when fault is called on a component.
 */
#include "platform/scene/component_registry.h"

#include <cassert>

namespace redline {

const FieldDescriptor* ComponentType::field(std::string_view name) const {
    for (const auto& descriptor : fields_)
        if (descriptor.name == name) return &descriptor;
    return nullptr;
}

const OperationDescriptor* ComponentType::operation(std::string_view name) const {
    for (const auto& descriptor : operations_)
        if (descriptor.name == name) return &descriptor;
    return nullptr;
}

void ComponentType::remapReferences(Component& component, const Remap& remap) const {
    for (const auto& descriptor : fields_)
        if (descriptor.remap) descriptor.remap(component, remap);
}

ComponentType& ComponentType::check(std::string_view field, FieldRule rule) {
    const FieldDescriptor* descriptor = this->field(field);
    assert(descriptor && "check() names a field that describe() does not declare");
    assert(descriptor->read && "check() needs a field of a plain value type (no references, assets or actions)");
    checks_.push_back([read = descriptor->read, name = descriptor->name, rule = std::move(rule)](const Component& c) {
        auto fault = rule(read(c));
        // The rule reports a place inside the value, so a fault at "[2]" in a field named "gears"
        // becomes "gears[2]".
        if (fault) fault->at = name + fault->at;
        return fault;
    });
    return *this;
}

std::optional<FieldFault> ComponentType::fault(const Component& component) const {
    for (const auto& check : checks_)
        if (auto found = check(component)) return found;
    return std::nullopt;
}

ComponentType& ComponentRegistry::insert(std::unique_ptr<ComponentType> type) {
    assert(!byName_.contains(type->name()) && "a component name is registered twice");
    assert(!byType_.contains(type->type()) && "a component type is registered under two names");
    // The reference is taken before type is moved into the map; the object itself stays at its
    // address, so the pointer in byType_ remains valid.
    ComponentType& stored = *type;
    byType_[stored.type()] = &stored;
    byName_.emplace(stored.name(), std::move(type));
    return stored;
}

ComponentType& ComponentRegistry::extend(std::string_view name) {
    const auto found = byName_.find(name);
    assert(found != byName_.end() && "extend() needs the type registered first: register its subsystem before this one");
    return *found->second;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second.get();
}

const ComponentType* ComponentRegistry::typeOf(const Component& component) const {
    // typeid on a reference gives the concrete class, so a component is found under its exact type
    // and not under a base.
    const auto found = byType_.find(std::type_index(typeid(component)));
    return found == byType_.end() ? nullptr : found->second;
}

}  // namespace redline
