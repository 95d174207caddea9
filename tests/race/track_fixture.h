#pragma once
// Tracks for the drivers' tests: waypoint nodes under an object tagged "path".
#include <string>
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/scene.h"
#include "race/track_waypoints.h"

namespace redline::testing {

// Nodes at the given positions, in driving order, under a track tagged "path".
inline void buildTrack(Scene& scene, const std::vector<Vec3>& positions) {
    SceneObject& path = scene.createObject("Track");
    path.setTag("path");
    auto& waypoints = path.addComponent<trackWaypoints>();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        SceneObject& node = scene.createObject(std::to_string(i), &path);
        node.transform().setPosition(positions[i]);
        waypoints.nodes.emplace_back(&node);
    }
}

// `count` nodes 10 m apart along +z from the origin.
inline void buildStraightTrack(Scene& scene, int count) {
    std::vector<Vec3> positions;
    for (int i = 0; i < count; ++i) positions.push_back({0, 0, 10.0f * static_cast<float>(i)});
    buildTrack(scene, positions);
}

}  // namespace redline::testing
