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

ComponentType& ComponentRegistry::insert(std::unique_ptr<ComponentType> type) {
    assert(!byName_.contains(type->name()) && "a component name is registered twice");
    assert(!byType_.contains(type->type()) && "a component type is registered under two names");
    ComponentType& stored = *type;
    byType_[stored.type()] = &stored;
    byName_.emplace(stored.name(), std::move(type));
    return stored;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second.get();
}

const ComponentType* ComponentRegistry::typeOf(const Component& component) const {
    const auto found = byType_.find(std::type_index(typeid(component)));
    return found == byType_.end() ? nullptr : found->second;
}

}  // namespace redline
