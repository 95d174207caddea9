#include "levels/register.h"

#include "levels/nav.h"
#include "platform/scene/component_registry.h"

namespace redline {

void registerLevelComponents(ComponentRegistry& registry) { registry.add<Nav>("Nav"); }

}  // namespace redline
