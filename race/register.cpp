#include "race/register.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/field_rules.h"
#include "race/ai_controller.h"
#include "race/controller.h"
#include "race/finish_trigger.h"
#include "race/game_manager.h"
#include "race/input_manager.h"
#include "race/loading.h"
#include "race/pause_menu.h"
#include "race/rev_counter_red_zone.h"
#include "race/track_waypoints.h"
#include "race/vehicle_list.h"

namespace redline {

namespace {

// The car shifts up out of every gear but the top one, so each of those needs its speed.
template <typename Car>
std::optional<FieldFault> everyGearCanShiftUp(const Car& car) {
    const std::size_t needed = car.gears.empty() ? 0 : car.gears.size() - 1;
    if (car.gearChangeSpeed.size() >= needed) return std::nullopt;
    return FieldFault{"gearChangeSpeed", "needs an entry for each gear but the top one (" + std::to_string(needed) +
                                             "), found " + std::to_string(car.gearChangeSpeed.size())};
}

std::optional<FieldFault> startsInAGearItHas(const AIcontroller& car) {
    if (car.gearNum >= 0 && static_cast<std::size_t>(car.gearNum) < car.gears.size()) return std::nullopt;
    return FieldFault{"gearNum", "must name one of the " + std::to_string(car.gears.size()) + " gears, found " +
                                     std::to_string(car.gearNum)};
}

FieldRule atMost(double limit) {
    return [limit](const FieldValue& value) -> std::optional<FieldFault> {
        const auto* whole = std::get_if<std::int64_t>(&value.value);
        const double number = whole ? static_cast<double>(*whole) : std::get<double>(value.value);
        if (number <= limit) return std::nullopt;
        return FieldFault{"", "must be at most " + numberText(limit) + ", found " + numberText(number)};
    };
}

}  // namespace

void registerRaceComponents(ComponentRegistry& registry) {
    // A car without these tables stands still for the whole race: it starts in the second gear and
    // its torque comes from the power curve alone. A negative price would pay the buyer.
    registry.add<controller>("controller")
        .check("gears", atLeastEntries(2))
        .check<controller>(everyGearCanShiftUp<controller>)
        .check("enginePower", atLeastEntries(1))
        .check("carPrice", atLeast(0));
    // The self-driving car may start in any gear it has; its follower's gains keep to the ranges it
    // was tuned in.
    registry.add<AIcontroller>("AIcontroller")
        .check("gears", atLeastEntries(1))
        .check<AIcontroller>(everyGearCanShiftUp<AIcontroller>)
        .check<AIcontroller>(startsInAGearItHas)
        .check("enginePower", atLeastEntries(1))
        .check("distanceOffset", atLeast(0))
        .check("distanceOffset", atMost(10))
        .check("sterrForce", atLeast(0))
        .check("sterrForce", atMost(5))
        .check("acceleration", atLeast(0))
        .check("acceleration", atMost(1));
    registry.add<inputManager>("inputManager");
    registry.add<trackWaypoints>("trackWaypoints");
    registry.add<GameManager>("GameManager");
    registry.add<vehicleList>("vehicleList");
    registry.add<finishTrigger>("finishTrigger");
    registry.add<loading>("loading");
    registry.add<revCounterRedZone>("revCounterRedZone");
    registry.add<pauseMenu>("pauseMenu");
}

}  // namespace redline
