#include "platform/net/network_object.h"

#include <stdexcept>

#include "platform/net/entity.h"

namespace redline {

void NetworkObject::initialiseAsRoot() {
    root_ = this;
    offsets_ = {};
    path_.clear();
    const int slots = description_ ? description_->storageCount() : 0;
    const int properties = description_ ? description_->propertyCount() : 0;
    storage_.slots.assign(static_cast<std::size_t>(slots), Value{});
    storage_.changed.assign(static_cast<std::size_t>(properties), false);
    if (objectList_.empty()) objectList_.push_back(this);
    if (!childrenCreated_ && description_) {
        childrenCreated_ = true;
        description_->initObject(*this, offsets_);
    }
}

void NetworkObject::initialise(std::string path, NetworkObject& root, ObjectOffsets offsets) {
    root_ = &root;
    offsets_ = offsets;
    path_ = std::move(path);
    auto& list = root.objectList_;
    const auto position = static_cast<std::size_t>(offsets.object);
    if (list.size() <= position) list.resize(position + 1, nullptr);
    list[position] = this;
}

NetworkObject& NetworkObject::adopt(std::unique_ptr<NetworkObject> child) {
    children_.push_back(std::move(child));
    return *children_.back();
}

NetworkState* NetworkObject::rootState() { return dynamic_cast<NetworkState*>(root_); }

void NetworkObject::markChanged(int property) {
    storage().changed.at(static_cast<std::size_t>(offsets_.property + property)) = true;
}

bool NetworkObject::isChanged(int property) const {
    return storage().changed.at(static_cast<std::size_t>(offsets_.property + property));
}

std::vector<int> NetworkObject::changedProperties() const {
    std::vector<int> changed;
    const auto& marks = storage().changed;
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i]) changed.push_back(static_cast<int>(i));
    return changed;
}

void NetworkObject::clearChanged(int absoluteProperty) {
    storage().changed.at(static_cast<std::size_t>(absoluteProperty)) = false;
}

NetworkObject& NetworkArray::element(int k) const {
    if (k < 0 || k >= length_) throw std::out_of_range("array element " + std::to_string(k) + " of " + path());
    return *objects().at(static_cast<std::size_t>(offsets().object + 1 + k * stride_));
}

void Entity::bind(NetworkState& state) {
    state_ = &state;
    state.entity_ = this;
}

}  // namespace redline
