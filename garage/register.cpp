#include "garage/register.h"

#include <string>
#include <string_view>

#include "garage/awake_manager.h"
#include "garage/car_modifier.h"
#include "garage/car_upgrades.h"
#include "garage/stored_keys.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_rules.h"

namespace redline {

void registerGarageComponents(ComponentRegistry& registry) {
    registry.add<awakeManager>("awakeManager");
    // A negative upgrade price would pay the buyer.
    ComponentType& modifier = registry.add<carModifier>("carModifier");
    for (std::string_view word : storedKeys::kUpgradeWords) modifier.check("P_" + std::string(word), eachEntry(atLeast(0)));
    registry.add<CarUpgrades>("CarUpgrades");
}

}  // namespace redline
