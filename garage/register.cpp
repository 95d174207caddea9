#include "garage/register.h"

#include "garage/car_modifier.h"
#include "platform/scene/component_registry.h"

namespace redline {

void registerGarageComponents(ComponentRegistry& registry) {
    registry.add<carModifier>("carModifier");
}

}  // namespace redline
