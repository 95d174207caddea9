#pragma once
// What the ground of the maps is made of, for the wheels: grip, rolling resistance and the traces a
// tyre leaves on it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics/surface.h"
#include "tools/content/cars.h"
#include "tools/content/parts.h"

namespace redline::content {

const std::vector<Surface>& surfaces();

// What the grass does to the Hatchback at full throttle on a flat field, against 157 km/h on the road:
// well under 110, so a car that runs wide loses time at once.
constexpr Band kGrassTopSpeed{65, 95};  // km/h
// Its greatest cornering on the grass as a share of the same on the road.
constexpr Band kGrassGripShare{0.5f, 0.7f};
// The surface of that name; an unknown name is a fault of the tables and throws, naming it.
const Surface& surfaceNamed(std::string_view name);
// The collider's description with the named surface's fields added.
Json onSurface(Json collider, std::string_view name);
// The road's mesh is one collider for its asphalt, kerbs and verges alike, so those must drive as
// the road does: a line for each that does not.
std::vector<std::string> roadMeshSurfaceFaults();

}  // namespace redline::content
