#include "race/track_waypoints.h"

#include "platform/scene/scene.h"
#include "platform/scene/time.h"

namespace redline {

void trackWaypoints::describe(Describe<trackWaypoints>& d) {
    d.field("linecolor", &trackWaypoints::linecolor)
        .field("SphereRadius", &trackWaypoints::SphereRadius)
        .field("nodes", &trackWaypoints::nodes);
}

const std::vector<std::optional<Vec3>>& trackWaypoints::nodePositions() const {
    const Scene* running = scene();
    std::optional<Moment> now;
    if (running) {
        const Time& time = running->time();
        now = Moment{time.inPhysicsStep(), time.frameCount(), time.time(), running->structureVersion()};
    }
    if (now && now == gatheredAt_ && positions_.size() == nodes.size()) return positions_;
    positions_.clear();
    for (const auto& node : nodes) {
        const SceneObject* present = node.get();
        positions_.push_back(present ? std::optional<Vec3>(present->transform().position()) : std::nullopt);
    }
    gatheredAt_ = now;
    return positions_;
}

}  // namespace redline
