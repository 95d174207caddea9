#pragma once
// The navigation component types, by the names scene files use.
namespace redline {

class ComponentRegistry;

void registerNavigationComponents(ComponentRegistry& registry);

}  // namespace redline
