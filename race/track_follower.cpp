#include "race/track_follower.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <limits>

namespace redline {

std::optional<NodeChoice> chooseNodes(const trackWaypoints& track, Vec3 position, std::int32_t distanceOffset, std::int32_t lastNearest) {
    const auto& nodes = track.nodes;
    const auto& places = track.nodePlaces();
    const auto count = static_cast<std::int64_t>(nodes.size());
    // Nearest by the gap rounded to a float, so two nodes whose gaps round alike tie and the lower
    // index wins, as in a plain search in driving order.
    std::optional<std::int64_t> nearest;
    float best = std::numeric_limits<float>::infinity();
    float bestSquared = best;
    const auto consider = [&](std::size_t i) {
        const auto& node = places.positions[i];
        if (!node) return;
        const float squared = (*node - position).lengthSquared();
        const float gap = std::sqrt(squared);
        if (gap < best || (gap == best && nearest && static_cast<std::int64_t>(i) < *nearest)) {
            nearest = static_cast<std::int64_t>(i);
            best = gap;
            bestSquared = squared;
        }
    };
    if (lastNearest >= 0 && lastNearest < count) consider(static_cast<std::size_t>(lastNearest));
    // A node whose x gap alone rounds beyond the best gap is farther, and cannot even tie.
    places.byX.walkOut(position.x, consider, [&](float gap) {
        const float squared = gap * gap;
        return squared > bestSquared && std::sqrt(squared) > best;
    });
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
