#pragma once
// Small tracks shared by the geometry tests.
#include <cmath>
#include <vector>

#include "platform/geometry/spline.h"

namespace redline::test {

constexpr float kPi = 3.14159265358979323846f;

// `count` control points on a level circle around the origin, counter-clockwise seen from above.
inline std::vector<Vec3> circlePoints(float radius, int count, float height = 0) {
    std::vector<Vec3> points;
    for (int i = 0; i < count; ++i) {
        const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
        points.push_back({radius * std::cos(angle), height, radius * std::sin(angle)});
    }
    return points;
}

// A circle of radius 100 whose height rolls over two crests of `crest` metres per lap.
inline ClosedSpline rollingCircle(float crest) {
    std::vector<Vec3> points = circlePoints(100, 16);
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].y = crest * std::sin(4 * kPi * static_cast<float>(i) / static_cast<float>(points.size()));
    }
    return ClosedSpline(points);
}

// A lap with a long straight, a climbing sweeper and a hairpin of 20 m radius just before the
// start: control points unevenly spaced, as authored tracks are.
inline ClosedSpline hairpinTrack() {
    return ClosedSpline({{0, 0, 0},
                         {0, 0, 200},
                         {0, 2, 400},
                         {20, 4, 450},
                         {60, 6, 470},
                         {100, 6, 450},
                         {120, 5, 400},
                         {120, 3, 200},
                         {80, 1, 60},
                         {40, 0, -20},
                         {34.14f, 0, -34.14f},
                         {20, 0, -40},
                         {5.86f, 0, -34.14f},
                         {0, 0, -20}});
}

}  // namespace redline::test
