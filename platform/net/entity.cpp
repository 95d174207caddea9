/*
 * Joins and parts an entity and its state by writing both pointers.
 */
#include "platform/net/entity.h"

#include "platform/net/network_object.h"

namespace redline {

Entity::~Entity() {
    if (state_) state_->unbind();
}

void Entity::bind(NetworkState& state) {
    if (state_ == &state) return;
    if (state_) state_->unbind();
    state.unbind();
    state_ = &state;
    state.entity_ = this;
}

NetworkState::~NetworkState() { unbind(); }

void NetworkState::unbind() {
    // The entity's pointer is cleared first, while entity_ still leads to it.
    if (entity_) entity_->state_ = nullptr;
    entity_ = nullptr;
}

}  // namespace redline
