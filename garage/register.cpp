#include "garage/register.h"

#include "garage/awake_manager.h"
#include "garage/car_modifier.h"
#include "garage/car_upgrades.h"
#include "platform/scene/component_registry.h"

namespace redline {

void registerGarageComponents(ComponentRegistry& registry) {
    registry.add<awakeManager>("awakeManager");
    registry.add<carModifier>("carModifier");
    registry.add<CarUpgrades>("CarUpgrades");
}

}  // namespace redline
