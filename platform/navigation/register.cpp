/*
 * Registers the mesh and agent components together with the checks their field values must pass.
 * Limits on a single number use the shared rules; the slope's upper bound and the two-part size
 * have functions here that return a fault naming the field, or nothing when the value passes.
 */
#include "platform/navigation/register.h"

#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation_mesh.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_rules.h"

namespace redline {
namespace {

std::optional<FieldFault> slopeBelowUpright(const NavigationMesh& mesh) {
    // Written as the passing case, so NaN, which fails both comparisons, is reported too. 0 passes
    // and 90 does not.
    if (mesh.maxSlope >= 0 && mesh.maxSlope < 90) return std::nullopt;
    return FieldFault{"maxSlope", "must be at least 0 and below 90 degrees, found " + numberText(mesh.maxSlope)};
}

std::optional<FieldFault> sizeAboveZero(const NavigationMesh& mesh) {
    if (mesh.size.x > 0 && mesh.size.y > 0) return std::nullopt;
    return FieldFault{"size", "must be above 0 in both directions, found " + numberText(mesh.size.x) + ", " + numberText(mesh.size.y)};
}

}  // namespace

void registerNavigationComponents(ComponentRegistry& registry) {
    // Cells of no size make an endless grid; a negative radius or climb has no meaning to the build.
    registry.add<NavigationMesh>("navigationMesh")
        .check("cellSize", above(0))
        .check("cellHeight", above(0))
        .check("agentHeight", above(0))
        .check("agentRadius", atLeast(0))
        .check("maxClimb", atLeast(0))
        .check("minRegionArea", atLeast(0))
        .check<NavigationMesh>(slopeBelowUpright)
        .check<NavigationMesh>(sizeAboveZero);
    // Zero is allowed for the speeds and the acceleration. A negative angularSpeed would cross the
    // clamp bounds used when the agent is turned.
    registry.add<NavAgent>("navigationAgent")
        .check("speed", atLeast(0))
        .check("angularSpeed", atLeast(0))
        .check("acceleration", atLeast(0))
        .check("radius", above(0))
        .check("height", above(0));
}

}  // namespace redline
