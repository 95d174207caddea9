#include "rigs/register.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/field_rules.h"
#include "rigs/suspension_traction.h"
#include "rigs/suspension_wheel_bolide.h"
#include "rigs/wheel_drive.h"

namespace redline {

void registerRigComponents(ComponentRegistry& registry) {
    registry.add<SuspensionTraction>("SuspensionTraction");
    registry.add<SuspensionWheelBolide>("SuspensionWheelBolide");
    // A negative brake would push the car along; fewer than one sub-step is no step at all.
    registry.add<WheelDrive>("WheelDrive")
        .check("brakeTorque", atLeast(0))
        .check("stepsBelow", atLeast(1))
        .check("stepsAbove", atLeast(1));
}

}  // namespace redline
