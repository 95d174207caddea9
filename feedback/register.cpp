#include "feedback/register.h"

#include "feedback/car_effects.h"
#include "platform/scene/component_registry.h"

namespace redline {

void registerFeedbackComponents(ComponentRegistry& registry) { registry.add<carEffects>("carEffects"); }

}  // namespace redline
