#pragma once
// Every component type a file may name, by the name files use. Each subsystem registers its types
// in one table function (registerRaceComponents(...), ...); the executable calls them all.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/scene/describe.h"

namespace redline {

template <typename T>
concept Described = requires(Describe<T>& d) { T::describe(d); };

class ComponentRegistry {
public:
    template <typename T>
    ComponentType& add(std::string name);

    // A type registered earlier, for a subsystem that adds its own rules to another's type.
    ComponentType& extend(std::string_view name);
    const ComponentType* find(std::string_view name) const;
    const ComponentType* typeOf(const Component& component) const;
    std::size_t size() const { return byName_.size(); }

private:
    ComponentType& insert(std::unique_ptr<ComponentType> type);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::unordered_map<std::type_index, const ComponentType*> byType_;
};

template <typename T>
ComponentType& ComponentRegistry::add(std::string name) {
    static_assert(std::is_copy_constructible_v<T>, "components are copied when templates are cloned");
    auto type = std::make_unique<ComponentType>(std::move(name), std::type_index(typeid(T)));
    type->create_ = [] { return makeComponent<T>(); };
    type->clone_ = [](const Component& original) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(original));
    };
    if constexpr (Described<T>) {
        Describe<T> describe(*type);
        T::describe(describe);
    }
    return insert(std::move(type));
}

}  // namespace redline
