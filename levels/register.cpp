/*
 * Adds the level components to the registry by name and sets lower bounds on three vehicleSeat
 * fields.
 */
#include "levels/register.h"

#include "levels/cam.h"
#include "levels/carw.h"
#include "levels/door.h"
#include "levels/door1.h"
#include "levels/game.h"
#include "levels/nav.h"
#include "levels/play_game.h"
#include "levels/player.h"
#include "levels/rides_car.h"
#include "levels/vehicle_seat.h"
#include "levels/wow.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_rules.h"

namespace redline {

// Keep the strings when a class is renamed, or scenes using the old name no longer find it. The
// names given to check are those vehicleSeat::describe publishes, so the two must change together.
void registerLevelComponents(ComponentRegistry& registry) {
    registry.add<Game>("Game");
    registry.add<PlayGame>("PlayGame");
    registry.add<Wow>("Wow");
    registry.add<Carw>("Carw");
    registry.add<Player>("Player");
    registry.add<Door1>("Door1");
    registry.add<Door>("Door");
    registry.add<RidesCar>("RidesCar");
    registry.add<Cam>("Cam");
    registry.add<Nav>("Nav");
    // A negative brake would push the parked car along; a negative torque would swap the pedals.
    registry.add<vehicleSeat>("vehicleSeat")
        .check("motorTorque", atLeast(0))
        .check("brakeTorque", atLeast(0))
        .check("maxSteerAngle", atLeast(0));
}

}  // namespace redline
