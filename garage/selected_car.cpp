/*
 * Turns the stored pointer into an index within the list, and an index into its template; the
 * store is read on every call, so nothing is cached here.
 */
#include "garage/selected_car.h"

#include "garage/stored_keys.h"
#include "platform/store/key_value_store.h"

namespace redline {

std::optional<std::size_t> selectedCarIndex(const vehicleList& list, const KeyValueStore& store) {
    if (list.vehicles.empty()) return std::nullopt;
    const std::int32_t pointer = store.getInt(storedKeys::kPointer, 0);
    // With three cars, a stored 3 or -1 gives index 0.
    const bool inList = pointer >= 0 && static_cast<std::size_t>(pointer) < list.vehicles.size();
    return inList ? static_cast<std::size_t>(pointer) : 0;
}

const Template* carAt(const vehicleList& list, std::size_t index) {
    return index < list.vehicles.size() ? list.vehicles[index].get() : nullptr;
}

}  // namespace redline
