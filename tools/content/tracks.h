#pragma once
// The two race maps' centre lines.
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace redline::content {

struct TrackSpec {
    std::string scene;            // scene name
    std::vector<Vec3> centreLine; // closed, in driving order; the first point is the start line
    float width;                  // m of asphalt
};

const std::vector<TrackSpec>& tracks();

}  // namespace redline::content
