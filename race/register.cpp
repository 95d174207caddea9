#include "race/register.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/field_rules.h"
#include "race/controller.h"
#include "race/finish_trigger.h"
#include "race/game_manager.h"
#include "race/input_manager.h"
#include "race/loading.h"
#include "race/track_waypoints.h"
#include "race/vehicle_list.h"

namespace redline {

namespace {

// The car shifts up out of every gear but the top one, so each of those needs its speed.
std::optional<FieldFault> everyGearCanShiftUp(const controller& car) {
    const std::size_t needed = car.gears.empty() ? 0 : car.gears.size() - 1;
    if (car.gearChangeSpeed.size() >= needed) return std::nullopt;
    return FieldFault{"gearChangeSpeed", "needs an entry for each gear but the top one (" + std::to_string(needed) +
                                             "), found " + std::to_string(car.gearChangeSpeed.size())};
}

}  // namespace

void registerRaceComponents(ComponentRegistry& registry) {
    // A car without these tables stands still for the whole race: it starts in the second gear and
    // its torque comes from the power curve alone. A negative price would pay the buyer.
    registry.add<controller>("controller")
        .check("gears", atLeastEntries(2))
        .check<controller>(everyGearCanShiftUp)
        .check("enginePower", atLeastEntries(1))
        .check("carPrice", atLeast(0));
    registry.add<inputManager>("inputManager");
    registry.add<trackWaypoints>("trackWaypoints");
    registry.add<GameManager>("GameManager");
    registry.add<vehicleList>("vehicleList");
    registry.add<finishTrigger>("finishTrigger");
    registry.add<loading>("loading");
}

}  // namespace redline
