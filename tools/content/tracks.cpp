#include "tools/content/tracks.h"

#include <cmath>

namespace redline::content {
namespace {

constexpr float kPi = 3.14159265f;

// Wide and flowing: a rounded, gently waisted loop of about 2.6 km with no bend under 120 m.
std::vector<Vec3> flowing() {
    std::vector<Vec3> points;
    constexpr int kCount = 36;
    for (int i = 0; i < kCount; ++i) {
        const float t = 2 * kPi * static_cast<float>(i) / kCount;
        points.push_back({-440 * std::cos(t) + 440 + 40 * std::sin(2 * t), 0, 300 * std::sin(t) - 35 * std::sin(3 * t)});
    }
    return points;
}

// A long back straight for the nitro, a hairpin at its far end and a wide sweep home.
std::vector<Vec3> straightAndHairpin() {
    std::vector<Vec3> points;
    for (int z = 0; z <= 760; z += 40) points.push_back({0, 0, static_cast<float>(z)});
    constexpr float kHairpin = 45;  // m radius
    for (int a = 180; a >= 0; a -= 15) {
        const float r = static_cast<float>(a) * kPi / 180;
        points.push_back({kHairpin + kHairpin * std::cos(r), 0, 800 + kHairpin * std::sin(r)});
    }
    const Vec3 home[] = {{90, 0, 740}, {96, 0, 680}, {118, 0, 600}, {165, 0, 520}, {225, 0, 440}, {275, 0, 360},
                         {305, 0, 270}, {316, 0, 180}, {306, 0, 90}, {276, 0, 12}, {228, 0, -54}, {162, 0, -96},
                         {95, 0, -108}, {40, 0, -88}, {10, 0, -48}};
    points.insert(points.end(), std::begin(home), std::end(home));
    return points;
}

}  // namespace

const std::vector<TrackSpec>& tracks() {
    static const std::vector<TrackSpec> all = {
        {"superMarioMap", flowing(), 16},
        {"ComunityMap", straightAndHairpin(), 14},
    };
    return all;
}

}  // namespace redline::content
