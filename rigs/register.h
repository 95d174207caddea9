#pragma once
// The stand-alone vehicle rigs' component types, by the names scene files use.
namespace redline {

class ComponentRegistry;

void registerRigComponents(ComponentRegistry& registry);

}  // namespace redline
