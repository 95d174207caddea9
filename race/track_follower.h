#pragma once
// Following the track: the node nearest to the car, the node it aims at a few places further on,
// and the steering input that points it there. Shared by the race car's driver and the
// self-driving car.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "race/track_waypoints.h"

namespace redline {

struct NodeChoice {
    std::int32_t nearest = 0;   // index of the node nearest to the car; the lowest index wins a tie
    Ref<SceneObject> target;    // `distanceOffset` nodes past it, or the second node near the end
};

// Nothing when the track holds no node. `lastNearest`, the car's nearest node of last time, is
// only where the search starts; any value gives the same answer.
std::optional<NodeChoice> chooseNodes(const trackWaypoints& track, Vec3 position, std::int32_t distanceOffset,
                                      std::int32_t lastNearest);

// The sideways share of the unit direction from the car to `target`, times `gain`: 0 ahead and
// behind, ±gain square to the side, and 0 when the target sits on the car.
float steerTowards(const Transform& car, Vec3 target, float gain);

}  // namespace redline
