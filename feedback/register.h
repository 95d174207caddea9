#pragma once
// The feedback component types, by the names scene and template files use.
namespace redline {

class ComponentRegistry;

void registerFeedbackComponents(ComponentRegistry& registry);

}  // namespace redline
