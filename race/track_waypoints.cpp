#include "race/track_waypoints.h"

#include <algorithm>

#include "platform/scene/scene.h"
#include "platform/scene/time.h"

namespace redline {
namespace {

constexpr std::size_t kRunLength = 16;  // nodes per run: a few runs near a car, few runs in all

}  // namespace

void trackWaypoints::describe(Describe<trackWaypoints>& d) {
    d.field("linecolor", &trackWaypoints::linecolor)
        .field("SphereRadius", &trackWaypoints::SphereRadius)
        .field("nodes", &trackWaypoints::nodes);
}

const trackWaypoints::NodePlaces& trackWaypoints::nodePlaces() const {
    const Scene* running = scene();
    std::optional<Moment> now;
    if (running) {
        const Time& time = running->time();
        now = Moment{time.inPhysicsStep(), time.frameCount(), time.time(), running->structureVersion()};
    }
    if (now && now == gatheredAt_ && places_.positions.size() == nodes.size()) return places_;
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
