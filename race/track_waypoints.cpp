/*
 * Gathers the nodes' world positions and an index of them sorted by x, and keeps both until the
 * scene's version counters or the node count differ from the last gathering.
 */
#include "race/track_waypoints.h"

#include <cmath>

#include "platform/scene/scene.h"

namespace redline {
void trackWaypoints::describe(Describe<trackWaypoints>& d) {
    d.field("linecolor", &trackWaypoints::linecolor)
        .field("SphereRadius", &trackWaypoints::SphereRadius)
        .field("nodes", &trackWaypoints::nodes);
}

void trackWaypoints::NodeWatch::clear() {
    for (const auto& node : nodes_)
        if (SceneObject* present = node.get()) present->transform().unwatchPlacement();
    nodes_.clear();
}

void trackWaypoints::NodeWatch::watch(const std::vector<Ref<SceneObject>>& nodes) {
    // An unchanged list keeps its watches; a changed one has the old watches released before the
    // new ones are set.
    if (nodes_ == nodes) return;
    clear();
    nodes_ = nodes;
    for (const auto& node : nodes_)
        if (SceneObject* present = node.get()) present->transform().watchPlacement();
}

const trackWaypoints::NodePlaces& trackWaypoints::nodePlaces() const {
    const Scene* running = scene();
    const std::optional<Moment> now =
        running ? std::optional(Moment{running->structureVersion(), running->watchedPlacementVersion()}) : std::nullopt;
    // Without a scene `now` is empty, so the places are gathered afresh on every call.
    if (now && now == gatheredAt_ && places_.positions.size() == nodes.size()) return places_;
    if (running) watch_.watch(nodes);
    auto& positions = places_.positions;
    positions.clear();
    for (const auto& node : nodes) {
        const SceneObject* present = node.get();
        // A node that is gone still takes a slot, so positions[i] stays in step with nodes[i].
        positions.push_back(present ? std::optional<Vec3>(present->transform().position()) : std::nullopt);
    }
    places_.byX.clear();
    // A NaN x would break the sort order, so such a node keeps its position but stays out of the
    // index.
    for (std::size_t i = 0; i < positions.size(); ++i)
        if (positions[i] && std::isfinite(positions[i]->x)) places_.byX.add(positions[i]->x, static_cast<std::uint32_t>(i));
    places_.byX.sort();
    gatheredAt_ = now;
    return places_;
}

}  // namespace redline
