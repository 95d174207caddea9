#pragma once
// The car the garage has selected: the template at the stored "pointer" in the car list.
#include <cstddef>
#include <optional>

#include "race/vehicle_list.h"

namespace redline {

class KeyValueStore;

// A stored index outside the list (a list shortened since it was stored) selects the first car, as
// the race does; an empty list selects nothing.
std::optional<std::size_t> selectedCarIndex(const vehicleList& list, const KeyValueStore& store);

// The template at `index`, or null when the list has no template there.
const Template* carAt(const vehicleList& list, std::size_t index);

}  // namespace redline
