#pragma once
// Operations bound to a widget in a file ("when clicked: awakeManager.rightButton on Garage"), plus
// listeners added at run time. Invoking calls each binding whose target still exists, in order.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/ref.h"

namespace redline {

class Component;

class ActionList {
public:
    struct Binding {
        Ref<Component> target;
        std::string operation;  // for reports and messages
        std::function<void(Component&)> call;
    };

    void bind(Component& target, std::string operation, std::function<void(Component&)> call);
    void add(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void clearListeners() { listeners_.clear(); }
    void invoke() const;

    const std::vector<Binding>& bindings() const { return bindings_; }
    std::size_t listenerCount() const { return listeners_.size(); }
    template <typename Map>
    void remapTargets(Map map) {
        for (Binding& binding : bindings_) binding.target.reset(map(binding.target.get()));
    }

private:
    std::vector<Binding> bindings_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace redline
