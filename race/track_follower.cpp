#include "race/track_follower.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace redline {
namespace {

constexpr float kRoundingRoom = 0.01f;  // m: far more than float rounding of gaps on a map

}  // namespace

std::optional<NodeChoice> chooseNodes(const trackWaypoints& track, Vec3 position, std::int32_t distanceOffset) {
    const auto& nodes = track.nodes;
    const auto& places = track.nodePlaces();
    const auto count = static_cast<std::int64_t>(nodes.size());
    // Some node of every run lies within its centre's distance plus its radius, so the nearest node
    // is no farther than the least of those; a run whose sphere is farther off than that (with room
    // for rounding) cannot hold it. The runs left are searched in driving order, as all would be.
    float reach = std::numeric_limits<float>::infinity();
    for (const auto& run : places.runs) reach = std::min(reach, distance(run.centre, position) + run.radius);
    const float passOver = reach + kRoundingRoom + reach * 1e-5f;
    std::optional<std::int64_t> nearest;
    float best = std::numeric_limits<float>::infinity();
    float bestSquared = best;
    for (const auto& run : places.runs) {
        if (distance(run.centre, position) - run.radius > passOver) continue;
        for (std::size_t i = run.first; i < run.end; ++i) {
            const auto& node = places.positions[i];
            if (!node) continue;
            // Farther squared is never nearer; the root is taken only for the few that may be.
            const float squared = (*node - position).lengthSquared();
            if (squared > bestSquared) continue;
            const float gap = std::sqrt(squared);
            if (gap >= best) continue;  // strict: the lowest index wins a tie
            nearest = static_cast<std::int64_t>(i);
            best = gap;
            bestSquared = squared;
        }
    }
    if (!nearest) return std::nullopt;
    const std::int64_t ahead = *nearest + distanceOffset;
    // Near the end of the list the target jumps to the second node, not a wrapped index; a one-node
    // track has only its first.
    const std::int64_t target = ahead >= 0 && ahead < count ? ahead : std::min<std::int64_t>(1, count - 1);
    return NodeChoice{static_cast<std::int32_t>(*nearest), nodes[static_cast<std::size_t>(target)]};
}

float steerTowards(const Transform& car, Vec3 target, float gain) {
    const Vec3 direction = car.inverseTransformPoint(target).normalized();
    const float length = direction.length();
    return length > 0 ? direction.x / length * gain : 0;
}

}  // namespace redline
