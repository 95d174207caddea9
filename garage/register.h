#pragma once
// The garage component types, by the names scene and template files use.
namespace redline {

class ComponentRegistry;

void registerGarageComponents(ComponentRegistry& registry);

}  // namespace redline
