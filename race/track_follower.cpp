#include "race/track_follower.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace redline {

std::optional<NodeChoice> chooseNodes(const trackWaypoints& track, Vec3 position, std::int32_t distanceOffset) {
    const auto& nodes = track.nodes;
    const auto& positions = track.nodePositions();
    const auto count = static_cast<std::int64_t>(nodes.size());
    std::optional<std::int64_t> nearest;
    float best = std::numeric_limits<float>::infinity();
    float bestSquared = best;
    for (std::int64_t i = 0; i < count; ++i) {
        const auto& node = positions[static_cast<std::size_t>(i)];
        if (!node) continue;
        // Farther squared is never nearer; the root is taken only for the few that may be.
        const float squared = (*node - position).lengthSquared();
        if (squared > bestSquared) continue;
        const float gap = std::sqrt(squared);
        if (gap >= best) continue;  // strict: the lowest index wins a tie
        nearest = i;
        best = gap;
        bestSquared = squared;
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
