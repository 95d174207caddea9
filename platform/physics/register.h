#pragma once
// The physics component types, by the names scene files use.
namespace redline {

class ComponentRegistry;

void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace redline
