#pragma once
// Behaviour bases for objects that hear events: a global listener hears events addressed to
// peers, an entity listener those raised on its entity (optionally typed by the entity's state).
#include <type_traits>

#include "platform/net/entity.h"
#include "platform/net/network_object.h"

namespace redline {

class GlobalEventListenerBase : public EventTarget {};

template <typename TState = void>
class EntityEventListenerBase : public EventTarget {
public:
    Entity* entity() const { return entity_; }
    void setEntity(Entity* entity) { entity_ = entity; }

    // The entity's state as TState, or null when there is none or it is of another type.
    template <typename S = TState>
        requires(!std::is_void_v<S>)
    S* state() const {
        return entity_ ? dynamic_cast<S*>(entity_->state()) : nullptr;
    }

private:
    Entity* entity_ = nullptr;
};

}  // namespace redline
