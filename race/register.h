#pragma once
// The race component types, by the names scene and template files use.
namespace redline {

class ComponentRegistry;

void registerRaceComponents(ComponentRegistry& registry);

}  // namespace redline
