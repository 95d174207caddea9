#include "race/register.h"

#include "platform/scene/component_registry.h"
#include "race/controller.h"
#include "race/finish_trigger.h"
#include "race/game_manager.h"
#include "race/input_manager.h"
#include "race/loading.h"
#include "race/track_waypoints.h"
#include "race/vehicle_list.h"

namespace redline {

void registerRaceComponents(ComponentRegistry& registry) {
    registry.add<controller>("controller");
    registry.add<inputManager>("inputManager");
    registry.add<trackWaypoints>("trackWaypoints");
    registry.add<GameManager>("GameManager");
    registry.add<vehicleList>("vehicleList");
    registry.add<finishTrigger>("finishTrigger");
    registry.add<loading>("loading");
}

}  // namespace redline
