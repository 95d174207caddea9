/*
 * Lists the component's settings by field name and keeps the navigation system's list of mesh
 * components in step as this one attaches and detaches.
 */
#include "platform/navigation/navigation_mesh.h"

#include "platform/navigation/navigation_system.h"

namespace redline {

bool NavigationMesh::includesLayer(std::int32_t layer) const {
    // Refused before the shift, since shifting a 32-bit value by a negative amount or by 32 or
    // more is undefined.
    if (layer < 0 || layer >= 32) return false;
    // Unsigned, so bit 31 is a plain bit: mask 5 takes layers 0 and 2.
    return (static_cast<std::uint32_t>(layerMask) >> layer) & 1u;
}

void NavigationMesh::describe(Describe<NavigationMesh>& d) {
    d.field("agentRadius", &NavigationMesh::agentRadius)
        .field("agentHeight", &NavigationMesh::agentHeight)
        .field("maxClimb", &NavigationMesh::maxClimb)
        .field("maxSlope", &NavigationMesh::maxSlope)
        .field("cellSize", &NavigationMesh::cellSize)
        .field("cellHeight", &NavigationMesh::cellHeight)
        .field("size", &NavigationMesh::size)
        .field("layerMask", &NavigationMesh::layerMask)
        .field("minRegionArea", &NavigationMesh::minRegionArea);
}

void NavigationMesh::onAttach() {
    if (NavigationSystem* system = NavigationSystem::of(*this)) system->add(*this);
}

void NavigationMesh::onDetach() {
    if (NavigationSystem* system = NavigationSystem::of(*this)) system->remove(*this);
}

}  // namespace redline
