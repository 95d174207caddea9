#pragma once
// A closed track centre line: a centripetal Catmull-Rom spline through control points, looked up by
// arc length. Centripetal rather than uniform because it never forms a cusp or a loop inside a
// segment and hugs the control polygon where points bunch up, as they do around a hairpin.
#include <vector>

#include "platform/math/vec.h"

namespace redline {

class ClosedSpline {
public:
    ClosedSpline() = default;
    // Consecutive control points closer than 1 mm (including the last to the first, so a loop may
    // repeat its start point) count as one, and points with a non-finite coordinate are dropped.
    // With fewer than 3 distinct points left the spline is empty.
    explicit ClosedSpline(std::vector<Vec3> controlPoints);

    // An empty spline has length 0; point() and tangent() give zero vectors, nearestArcLength() 0
    // and evenlySpaced() no points.
    bool empty() const { return segments_.empty(); }
    // The control points after duplicates were merged; arc length 0 is at the first of them.
    const std::vector<Vec3>& controlPoints() const { return points_; }
    float length() const { return length_; }

    // s is an arc length in metres, wrapped into [0, length()); a non-finite s reads as 0.
    float wrap(float s) const;
    Vec3 point(float s) const;
    // The unit direction of travel at s.
    Vec3 tangent(float s) const;
    // The arc length of the point of the spline nearest to `position`.
    float nearestArcLength(Vec3 position) const;
    // round(length / spacing) points (at least 3) equally far apart along the loop, the first at
    // arc length 0. A spacing that is not a positive number gives no points.
    std::vector<Vec3> evenlySpaced(float spacing) const;

private:
    // p(u) = a + b·u + c·u² + d·u³ for u in [0, 1] from one control point to the next.
    struct Segment {
        Vec3 a, b, c, d;
        Vec3 at(float u) const { return a + (b + (c + d * u) * u) * u; }
        Vec3 derivative(float u) const { return b + (c * 2 + d * (3 * u)) * u; }
    };
    // One entry of the arc-length table: spline parameter t (segment index + u) at arc length s.
    struct Sample {
        float s = 0;
        float t = 0;
        Vec3 position;
    };

    // The spline parameter at arc length s, interpolated in the table.
    float parameterAt(float s) const;
    const Segment& segmentAt(float t, float& u) const;

    std::vector<Vec3> points_;
    std::vector<Segment> segments_;
    std::vector<Sample> samples_;  // from s = 0 to s = length(), both ends included
    float length_ = 0;
};

}  // namespace redline
