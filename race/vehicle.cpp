/*
 * Builds one standings entry, moving the name in; finishSeconds stays -1.
 */
#include "race/vehicle.h"

#include <utility>

namespace redline {

vehicle::vehicle(std::int32_t progress, std::string carName, bool finished)
    : node(progress), name(std::move(carName)), hasFinished(finished) {}

}  // namespace redline
