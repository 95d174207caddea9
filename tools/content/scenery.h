#pragma once
// What stands around a race map and in the garage: only to be seen (trees also stop a car).
#include <string>
#include <vector>

#include "platform/geometry/spline.h"
#include "tools/content/parts.h"

namespace redline::content {

// m beyond the road's edge (kerb and verge included) that nothing solid may stand within: a car's
// width plus how far an opponent runs out before it steers back, for a tree in its way holds it.
float sceneryClearance();

// Trees along both sides of the road, more than sceneryClearance() beyond its edge everywhere (a
// loop passes close to itself in places), and a gantry over the start line. `roadHalfWidth` is
// the half width of the whole surface, kerbs and verges included.
Json trackScenery(const ClosedSpline& line, float roadHalfWidth);
// The objects of `scenery` that carry a solid collider and stand `clearance` metres or less beyond
// the road's edge, a line each naming the object and its distance; empty when all stand clear.
std::vector<std::string> sceneryTooClose(const Json& scenery, const ClosedSpline& line, float roadHalfWidth,
                                         float clearance);
// The garage's showroom: floor, back wall with light strips, the turntable's disc.
Json showroom();

}  // namespace redline::content
