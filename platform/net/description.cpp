/*
 * Builds and checks a type's property table. The header call sizes the table with blank entries
 * and sets the storage count, so it has to come first. Properties then land at their own index,
 * added directly or copied with shifted offsets from another description, and the finishing check
 * throws on a gap or a slot range outside the storage.
 */
#include "platform/net/description.h"

#include <bit>
#include <stdexcept>

namespace redline {

void ObjectDescription::initObject(NetworkObject&, ObjectOffsets) const {}

void ObjectDescription::setHeader(int typeId, int objectCount, int storageCount, int propertyCount) {
    typeId_ = typeId;
    objectCount_ = objectCount;
    storageCount_ = storageCount;
    // Blank entries have a null owner, which finish() reads as a hole; calling this again discards
    // properties already added.
    properties_.assign(static_cast<std::size_t>(propertyCount), PropertyDescriptor{});
    propertyIdBits_ = static_cast<int>(std::bit_width(static_cast<unsigned>(propertyCount)));
}

void ObjectDescription::addProperty(PropertyDescriptor property, int objectOffset, int arrayIndex) {
    if (property.index < 0 || property.index >= propertyCount())
        throw std::logic_error("property '" + std::string(property.settings.name) + "' of type " +
                               std::to_string(typeId_) + " has index " + std::to_string(property.index) +
                               " outside the property table; fix the header's property count");
    property.owner = this;
    property.objectOffset = objectOffset;
    property.arrayIndex = arrayIndex;
    properties_[static_cast<std::size_t>(property.index)] = std::move(property);
}

void ObjectDescription::copyProperties(const ObjectDescription& from, ObjectOffsets offsets, std::string path,
                                       int arrayIndex) {
    for (PropertyDescriptor property : from.properties()) {
        // The loop variable is a copy, so `from` stays unchanged. With a property offset of 3 and
        // a storage offset of 4, index 1 and slot 2 become 4 and 6.
        property.index += offsets.property;
        property.slot += offsets.storage;
        property.path = path;
        const int objectOffset = property.objectOffset + offsets.object;
        addProperty(std::move(property), objectOffset, arrayIndex);
    }
}

void ObjectDescription::finish() {
    for (const auto& property : properties_) {
        // Tested before the slots, since a blank entry's slot of -1 would otherwise be reported as
        // a storage misfit.
        if (property.owner == nullptr)
            throw std::logic_error("type " + std::to_string(typeId_) + " has a hole in its property table");
        if (property.slot < 0 || property.slot + property.settings.slotCount() > storageCount_)
            throw std::logic_error("property '" + std::string(property.settings.name) + "' of type " +
                                   std::to_string(typeId_) + " does not fit the storage count");
    }
}

void StateDescription::setInstantiation(VectorCompression position, QuaternionCompression rotation) {
    instantiationPosition_ = position;
    instantiationRotation_ = rotation;
}

void CommandDescription::setCommandSettings(CommandFlags flags, int smoothFrames) {
    flags_ = flags;
    smoothFrames_ = smoothFrames;
}

}  // namespace redline
