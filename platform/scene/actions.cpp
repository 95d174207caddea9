#include "platform/scene/actions.h"

#include "platform/scene/component.h"

namespace redline {

void ActionList::bind(Component& target, std::string operation, std::function<void(Component&)> call) {
    bindings_.push_back({Ref<Component>(&target), std::move(operation), std::move(call)});
}

void ActionList::invoke() const {
    // Copies, so an action that rebinds or destroys its own widget cannot pull the list from under us.
    const auto bindings = bindings_;
    const auto listeners = listeners_;
    for (const Binding& binding : bindings)
        if (Component* target = binding.target.get()) binding.call(*target);
    for (const auto& listener : listeners) listener();
}

}  // namespace redline
