#include "race/track_waypoints.h"

#include <algorithm>

#include "platform/scene/scene.h"

namespace redline {
namespace {

constexpr std::size_t kRunLength = 16;  // nodes per run: a few runs near a car, few runs in all

}  // namespace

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
    if (now && now == gatheredAt_ && places_.positions.size() == nodes.size()) return places_;
    if (running) watch_.watch(nodes);
    auto& positions = places_.positions;
    positions.clear();
    for (const auto& node : nodes) {
        const SceneObject* present = node.get();
        positions.push_back(present ? std::optional<Vec3>(present->transform().position()) : std::nullopt);
    }
    places_.runs.clear();
    for (std::size_t first = 0; first < positions.size(); first += kRunLength) {
        NodeRun run{first, std::min(first + kRunLength, positions.size()), {}, 0};
        Vec3 low{}, high{};
        bool any = false;
        for (std::size_t i = run.first; i < run.end; ++i) {
            if (!positions[i]) continue;
            const Vec3 p = *positions[i];
            low = any ? Vec3{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)} : p;
            high = any ? Vec3{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)} : p;
            any = true;
        }
        if (!any) continue;
        run.centre = (low + high) * 0.5f;
        for (std::size_t i = run.first; i < run.end; ++i)
            if (positions[i]) run.radius = std::max(run.radius, distance(*positions[i], run.centre));
        places_.runs.push_back(run);
    }
    gatheredAt_ = now;
    return places_;
}

}  // namespace redline
