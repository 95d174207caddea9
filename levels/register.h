#pragma once
// The level-mode and free-roam component types, by the names scene files use.
namespace redline {

class ComponentRegistry;

void registerLevelComponents(ComponentRegistry& registry);

}  // namespace redline
