/*
 * Builds keyframe lists and samples them as cubic Hermite segments. Both ways of building a curve
 * from data leave the keys in time order, and evaluate depends on that order for its end checks
 * and its binary search.
 */
#include "platform/math/curve.h"

#include <algorithm>

namespace redline {

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::smooth(const std::vector<std::pair<float, float>>& points) {
    std::vector<CurveKey> keys;
    keys.reserve(points.size());
    for (const auto& [time, value] : points) keys.push_back({time, value, 0, 0});
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
    const auto slope = [](const CurveKey& a, const CurveKey& b) {
        // Two keys at the same time give slope 0 instead of a division by zero.
        return b.time > a.time ? (b.value - a.value) / (b.time - a.time) : 0.0f;
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // An end key stands in for its missing neighbour. For points (0, 0), (1, 2), (3, 3) the
        // tangents are 2, (3 - 0) / (3 - 0) = 1 and 0.5.
        const CurveKey& prev = keys[i > 0 ? i - 1 : i];
        const CurveKey& next = keys[i + 1 < keys.size() ? i + 1 : i];
        const float tangent = slope(prev, next);
        keys[i].inTangent = tangent;
        keys[i].outTangent = tangent;
    }
    return Curve(std::move(keys));
}

float Curve::evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // A time strictly between the first and last key gives a next that is neither begin nor end,
    // so both next - 1 and next can be read.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const CurveKey& key) { return t < key.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float u = (time - a.time) / span;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // Hermite basis with tangents scaled from per-unit-time to per-span.
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * span * a.outTangent +
           (-2 * u3 + 3 * u2) * b.value + (u3 - u2) * span * b.inTangent;
}

}  // namespace redline
