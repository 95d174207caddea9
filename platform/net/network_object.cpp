/*
 * Gives a root object its storage and lets child objects read and write it at their own offsets.
 * Resetting a root fills its slots with default values, clears its marks and, the first time, has
 * its description create the children, which enter the root's object list. Each marked change then
 * takes the next number, and comparing these numbers with a connection's record of what it was
 * sent yields the properties it still has to receive.
 */
#include "platform/net/network_object.h"

#include <stdexcept>

#include "platform/net/entity.h"

namespace redline {

void NetworkObject::initialiseAsRoot() {
    forgetPreviousUse();
    root_ = this;
    offsets_ = {};
    path_.clear();
    const int slots = description_ ? description_->storageCount() : 0;
    const int properties = description_ ? description_->propertyCount() : 0;
    storage_.slots.assign(static_cast<std::size_t>(slots), Value{});
    if (description_)
        for (const auto& property : description_->properties()) setDefaultValue(property);
    storage_.changes.assign(static_cast<std::size_t>(properties), 0);
    storage_.lastChange = 0;
    // Numbering restarts at 0, so an old record would hide new changes: a sent number of 7 exceeds
    // a first mark of 1.
    storage_.sent.clear();
    if (objectList_.empty()) objectList_.push_back(this);
    // Later resets keep the children, whose root pointer and offsets still hold.
    if (!childrenCreated_ && description_) {
        childrenCreated_ = true;
        description_->initObject(*this, offsets_);
    }
}

// Every slot starts holding its kind's zero, so reads and difference tests never meet an empty slot.
void NetworkObject::setDefaultValue(const PropertyDescriptor& property) {
    auto& slots = storage_.slots;
    auto at = [&](int offset) -> Value& { return slots.at(static_cast<std::size_t>(property.slot + offset)); };
    switch (property.settings.kind) {
    case PropertyKind::Transform:
        at(0) = Vec3{};
        at(1) = Quat::identity();
        at(2) = Vec3{};
        break;
    case PropertyKind::Float:
        for (int i = 0; i < property.settings.slotCount(); ++i) at(i) = 0.0f;
        break;
    case PropertyKind::Integer: at(0) = std::int32_t{0}; break;
    case PropertyKind::Bool: at(0) = false; break;
    case PropertyKind::Trigger: at(0) = TriggerSlot{}; break;
    case PropertyKind::String: at(0) = std::string{}; break;
    case PropertyKind::Color: at(0) = Color{0, 0, 0, 0}; break;
    case PropertyKind::Vector: at(0) = Vec3{}; break;
    case PropertyKind::Token: at(0) = TokenRef{}; break;
    case PropertyKind::NetworkId: at(0) = NetworkId{}; break;
    }
}

void TransformHandle::setPosition(Vec3 position) {
    // Copied before the write, because the slot is overwritten even when no difference is found
    // and no mark is made.
    const Vec3 old = this->position();
    object_->slot(slot_) = position;
    if (differs(old, position, true)) object_->markChanged(property_);
}

void TransformHandle::setRotation(Quat rotation) {
    const Quat old = this->rotation();
    object_->slot(slot_ + 1) = rotation;
    if (differs(old, rotation)) object_->markChanged(property_);
}

void NetworkObject::initialise(std::string path, NetworkObject& root, ObjectOffsets offsets) {
    root_ = &root;
    offsets_ = offsets;
    path_ = std::move(path);
    auto& list = root.objectList_;
    const auto position = static_cast<std::size_t>(offsets.object);
    // Children may arrive in any order: offset 3 in a list of one grows it to four, leaving 1 and
    // 2 null until they are placed.
    if (list.size() <= position) list.resize(position + 1, nullptr);
    list[position] = this;
}

NetworkObject& NetworkObject::adopt(std::unique_ptr<NetworkObject> child) {
    children_.push_back(std::move(child));
    return *children_.back();
}

NetworkState* NetworkObject::rootState() { return dynamic_cast<NetworkState*>(root_); }

void NetworkObject::markChanged(int property) {
    auto& s = storage();
    // Turns an object's own numbering into the root's: property 1 of an object at property offset
    // 3 marks entry 4.
    s.changes.at(static_cast<std::size_t>(offsets_.property + property)) = ++s.lastChange;
}

bool NetworkObject::isChanged(int property) const {
    return storage().changes.at(static_cast<std::size_t>(offsets_.property + property)) != 0;
}

std::vector<int> NetworkObject::changedProperties() const {
    std::vector<int> changed;
    const auto& changes = storage().changes;
    for (std::size_t i = 0; i < changes.size(); ++i)
        if (changes[i] != 0) changed.push_back(static_cast<int>(i));
    return changed;
}

std::vector<int> NetworkObject::unsentProperties(const Connection& connection) const {
    const auto& s = storage();
    const auto record = s.sent.find(connection.id());
    std::vector<int> unsent;
    for (std::size_t i = 0; i < s.changes.size(); ++i) {
        const std::uint64_t sent = record == s.sent.end() ? 0 : record->second[i];
        // A mark of 5 against a sent number of 3 is due; once 5 is recorded it no longer is.
        if (s.changes[i] > sent) unsent.push_back(static_cast<int>(i));
    }
    return unsent;
}

void NetworkObject::markSent(const Connection& connection, int absoluteProperty) {
    auto& s = storage();
    auto& record = s.sent[connection.id()];
    record.resize(s.changes.size(), 0);
    const auto index = static_cast<std::size_t>(absoluteProperty);
    // Records the mark as it stands now, so a change made after packing but before this call would
    // count as sent.
    record.at(index) = s.changes.at(index);
}

NetworkObject& NetworkArray::element(int k) const {
    if (k < 0 || k >= length_) throw std::out_of_range("array element " + std::to_string(k) + " of " + path());
    // With the array at object offset 2 and a stride of 3, element 1 is at 2 + 1 + 3 = 6.
    return *objects().at(static_cast<std::size_t>(offsets().object + 1 + k * stride_));
}

}  // namespace redline
