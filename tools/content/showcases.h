#pragma once
// The two showcase scenes reached from the level menu: AI cars lapping a race map's track, and an
// open-wheel car carrying the three vehicle rigs, driven on a pad with bumps.
#include <string>
#include <utility>
#include <vector>

#include "platform/math/vec.h"
#include "tools/content/parts.h"

namespace redline::content {

// `track` holds the map's track objects (the "path" nodes, road, ground, scenery); `grid` the start
// places and headings, one AI car on each.
Json aiCarShowcaseScene(Json track, const std::vector<std::pair<Vec3, Vec3>>& grid);
Json rigShowcaseScene();
// The invisible wheel model the rig car's wheel drive is given, so that it poses the wheels' own
// authored tyres without drawing a second set.
Json emptyWheelShape();
inline constexpr const char* kEmptyWheelShapeFile = "templates/rigs/empty_wheel.json";

}  // namespace redline::content
