/*
 * Measures the hint first, then walks outwards in x until the gap alone exceeds the best distance.
 */
#include "platform/engine/points_by_x.h"

#include <limits>

namespace redline {

std::size_t nearestPoint(const std::vector<Vec3>& points, const PointsByX& byX, Vec3 position, std::size_t hint) {
    std::size_t best = 0;
    float bestSquared = std::numeric_limits<float>::max();
    const auto consider = [&](std::size_t i) {
        const float squared = (points[i] - position).lengthSquared();
        if (squared < bestSquared || (squared == bestSquared && i < best)) {
            best = i;
            bestSquared = squared;
        }
    };
    if (hint < points.size()) consider(hint);
    // Strictly greater, so a point whose gap equals the best distance is still visited and can win
    // the tie on index.
    byX.walkOut(position.x, consider, [&](float gap) { return gap * gap > bestSquared; });
    return best;
}

}  // namespace redline
