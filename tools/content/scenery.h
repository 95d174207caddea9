#pragma once
// What stands around a race map and in the garage: only to be seen (trees also stop a car).
#include "platform/geometry/spline.h"
#include "tools/content/parts.h"

namespace redline::content {

// Trees along both sides of the road, kept `clearance` metres or more from the centre line
// everywhere (a loop passes close to itself in places), and a gantry over the start line.
Json trackScenery(const ClosedSpline& line, float clearance, float roadHalfWidth);
// The garage's showroom: floor, back wall with light strips, the turntable's disc.
Json showroom();

}  // namespace redline::content
