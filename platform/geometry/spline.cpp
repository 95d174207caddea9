#include "platform/geometry/spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/geometry/counts.h"

namespace redline {
namespace {

constexpr float kDuplicateDistance = 1e-3f;  // m
// The arc-length table holds a sample about every metre, with bounds so short segments still
// follow the curve and absurdly long ones cannot exhaust memory.
constexpr float kSampleStep = 1.0f;  // m
constexpr std::size_t kMinSamplesPerSegment = 16;
constexpr std::size_t kMaxSamplesPerSegment = 4096;
constexpr std::size_t kMaxSpacedPoints = std::size_t{1} << 20;

bool isFinite(Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

std::vector<Vec3> usablePoints(std::vector<Vec3> points) {
    std::vector<Vec3> kept;
    kept.reserve(points.size());
    for (const Vec3& p : points) {
        if (!isFinite(p)) continue;
        if (kept.empty() || distance(kept.back(), p) >= kDuplicateDistance) kept.push_back(p);
    }
    while (kept.size() > 1 && distance(kept.back(), kept.front()) < kDuplicateDistance) kept.pop_back();
    return kept;
}

// The closest point to p on the chord from a to b, as a fraction of the chord.
float projectOntoChord(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 chord = b - a;
    const float lengthSquared = chord.lengthSquared();
    return lengthSquared > 0 ? std::clamp(dot(p - a, chord) / lengthSquared, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

ClosedSpline::ClosedSpline(std::vector<Vec3> controlPoints) : points_(usablePoints(std::move(controlPoints))) {
    const std::size_t n = points_.size();
    if (n < 3) return;

    // Centripetal knot spacing: the square root of the chord. Duplicates are gone, so every
    // spacing is at least sqrt(1 mm) and the divisions below are safe.
    const auto point = [&](std::size_t i) { return points_[i % n]; };
    const auto knot = [&](std::size_t i) { return std::sqrt(distance(point(i), point(i + 1))); };
    segments_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 p0 = point(i + n - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
        const float d0 = knot(i + n - 1), d1 = knot(i), d2 = knot(i + 1);
        // Tangents of the non-uniform Catmull-Rom at p1 and p2, rescaled from knot time to u in [0, 1].
        const Vec3 m1 = ((p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1) * d1;
        const Vec3 m2 = ((p2 - p1) / d1 - (p3 - p1) / (d1 + d2) + (p3 - p2) / d2) * d1;
        segments_.push_back({p1, m1, (p2 - p1) * 3 - m1 * 2 - m2, (p1 - p2) * 2 + m1 + m2});
    }

    double s = 0;  // summed in double so a long lap does not drift
    samples_.push_back({0, 0, points_[0]});
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t steps = boundedRound(std::ceil(distance(point(i), point(i + 1)) / kSampleStep),
                                               kMinSamplesPerSegment, kMaxSamplesPerSegment);
        for (std::size_t k = 1; k <= steps; ++k) {
            const float u = static_cast<float>(k) / static_cast<float>(steps);
            const Vec3 position = k == steps ? point(i + 1) : segments_[i].at(u);
            s += static_cast<double>(distance(samples_.back().position, position));
            samples_.push_back({static_cast<float>(s), static_cast<float>(i) + u, position});
        }
    }
    length_ = samples_.back().s;
}

float ClosedSpline::wrap(float s) const {
    if (!std::isfinite(s) || length_ <= 0) return 0;
    float wrapped = std::fmod(s, length_);
    if (wrapped < 0) wrapped += length_;
    // fmod of a value just below 0 can round up to the length itself.
    return wrapped < length_ ? wrapped : 0.0f;
}

float ClosedSpline::parameterAt(float s) const {
    s = wrap(s);
    const auto next = std::upper_bound(samples_.begin() + 1, samples_.end() - 1, s,
                                       [](float value, const Sample& sample) { return value < sample.s; });
    const Sample& a = *(next - 1);
    const Sample& b = *next;
    const float span = b.s - a.s;
    float t = span > 0 ? a.t + (b.t - a.t) * ((s - a.s) / span) : a.t;
    // The speed along a segment varies, most where a short segment meets a long one, so a linear
    // guess can be centimetres off; Newton steps on the distance from the sample pull it in.
    for (int step = 0; step < 2; ++step) {
        float u = 0;
        const Segment& segment = segmentAt(t, u);
        const float speed = segment.derivative(u).length();
        if (!(speed > 0)) break;
        t = std::clamp(t + (s - a.s - distance(segment.at(u), a.position)) / speed, a.t, b.t);
    }
    return t;
}

const ClosedSpline::Segment& ClosedSpline::segmentAt(float t, float& u) const {
    if (!(t > 0)) t = 0;  // also catches NaN from a spline too large for float arithmetic
    const std::size_t index = std::min(static_cast<std::size_t>(t), segments_.size() - 1);
    u = std::clamp(t - static_cast<float>(index), 0.0f, 1.0f);
    return segments_[index];
}

Vec3 ClosedSpline::point(float s) const {
    if (empty()) return Vec3::zero();
    float u = 0;
    const Segment& segment = segmentAt(parameterAt(s), u);
    return segment.at(u);
}

Vec3 ClosedSpline::tangent(float s) const {
    if (empty()) return Vec3::zero();
    float u = 0;
    const Segment& segment = segmentAt(parameterAt(s), u);
    return segment.derivative(u).normalized();
}

float ClosedSpline::nearestArcLength(Vec3 position) const {
    // The table is a polyline of about a metre per chord, within millimetres of the curve, and its
    // arc lengths are the ones point() uses.
    float bestS = 0;
    float bestDistanceSquared = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i + 1 < samples_.size(); ++i) {
        const Sample& a = samples_[i];
        const Sample& b = samples_[i + 1];
        const float f = projectOntoChord(position, a.position, b.position);
        const float distanceSquared = (a.position + (b.position - a.position) * f - position).lengthSquared();
        if (distanceSquared < bestDistanceSquared) {
            bestDistanceSquared = distanceSquared;
            bestS = a.s + (b.s - a.s) * f;
        }
    }
    return wrap(bestS);
}

std::vector<Vec3> ClosedSpline::evenlySpaced(float spacing) const {
    if (empty() || !(spacing > 0) || !std::isfinite(spacing)) return {};
    const std::size_t count = boundedRound(length_ / spacing, 3, kMaxSpacedPoints);
    std::vector<Vec3> points;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        points.push_back(point(length_ * static_cast<float>(i) / static_cast<float>(count)));
    }
    return points;
}

}  // namespace redline
