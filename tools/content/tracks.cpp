#include "tools/content/tracks.h"

#include <algorithm>
#include <cmath>

namespace redline::content {
namespace {

constexpr float kPi = 3.14159265f;
// Control points about evenly spaced, in bends and on straights alike, so the spline through them
// keeps each bend's radius up to where it meets a straight.
constexpr float kPointSpacing = 40;  // m
constexpr float kArcStep = 15;       // degrees of bend at most between control points

// Wide and flowing: a rounded, slightly lopsided loop of 2.6 km whose tightest bend, just before the
// line, is 195 m: an opponent at 150 km/h takes it at 0.9 of its grip (g ≈ 9.8 m/s² on its tyres),
// one at 140 km/h at 0.8, while the player brakes a little for it.
std::vector<Vec3> flowing() {
    std::vector<Vec3> points;
    constexpr int kCount = 36;
    for (int i = 0; i < kCount; ++i) {
        const float t = 2 * kPi * static_cast<float>(i) / kCount;
        points.push_back({-470 * std::cos(t) + 470 + 40 * std::sin(2 * t), 0, 360 * std::sin(t) - 10 * std::sin(3 * t)});
    }
    return points;
}

// A centre line drawn as a driver would describe it: straights and bends one after another.
class Course {
public:
    Course(Vec3 start, float headingDeg) : start_(start), startHeading_(radians(headingDeg)), at_(start), heading_(startHeading_) {}

    Course& straight(float length) {
        const int steps = std::max(1, static_cast<int>(std::round(length / kPointSpacing)));
        for (int i = 0; i < steps; ++i) step(length / static_cast<float>(steps), 0);
        return *this;
    }
    // A bend of `radius` m at its tightest through `degrees`, to the right for positive degrees. Its
    // first and last steps turn half as much as the others, so it eases in and out of the straights
    // as a road does instead of meeting them with a kink, which the spline would turn into a tighter
    // bend than `radius`.
    Course& bend(float radius, float degrees) { return turn(radius, degrees, bendSteps(radius, degrees)); }
    // Back to the start: a straight, then a half turn to the right onto the start's heading, sized to
    // meet the start. The course must by then head the opposite way to the start, to its right.
    Course& home() {
        const Vec3 across = Vec3{std::cos(startHeading_), 0, -std::sin(startHeading_)};  // the start's right
        const Vec3 ahead = Vec3{std::sin(startHeading_), 0, std::cos(startHeading_)};
        const float gap = dot(at_ - start_, across);
        // An eased half turn ends sideways by its radius times a factor of its number of steps, which
        // itself follows from the radius: a few rounds settle both.
        int steps = bendSteps(gap * 0.5f, 180);
        for (int round = 0; round < 4; ++round) steps = bendSteps(gap / halfTurnWidth(steps), 180);
        straight(dot(at_ - start_, ahead));
        return turn(gap / halfTurnWidth(steps), 180, steps);
    }
    const std::vector<Vec3>& points() const { return points_; }

private:
    static float radians(float degrees) { return degrees * kPi / 180; }
    static float chord(float radius, float turn) { return 2 * radius * std::sin(std::fabs(turn) * 0.5f); }
    static int bendSteps(float radius, float degrees) {
        const float length = radius * radians(std::fabs(degrees));
        return std::max({5, static_cast<int>(std::ceil(std::fabs(degrees) / kArcStep)) + 2,
                         static_cast<int>(std::round(length / kPointSpacing)) + 2});
    }
    // How far sideways an eased half turn of radius 1 in `steps` steps ends.
    static float halfTurnWidth(int steps) {
        Course unit({0, 0, 0}, 0);
        unit.turn(1, 180, steps);
        return unit.at_.x;
    }
    Course& turn(float radius, float degrees, int steps) {
        const float each = radians(degrees) / static_cast<float>(steps - 2);
        for (int i = 0; i < steps; ++i) {
            const int fromEnd = std::min(i, steps - 1 - i);
            step(chord(radius, each), each * (fromEnd == 0 ? 1.0f / 3 : fromEnd == 1 ? 2.0f / 3 : 1.0f));
        }
        return *this;
    }
    // Along the chord of one step, turning by half the step's turn before it and half after.
    void step(float length, float turn) {
        points_.push_back(at_);
        heading_ += turn * 0.5f;
        at_ = at_ + Vec3{std::sin(heading_), 0, std::cos(heading_)} * length;
        heading_ += turn * 0.5f;
    }

    Vec3 start_;
    float startHeading_;  // rad; 0 drives along +z, a positive heading turns towards +x, to the right
    Vec3 at_;
    float heading_;
    std::vector<Vec3> points_;
};

// A long straight for the nitro, a tight-ish bend at its far end that asks for the brakes after it,
// an S on the way back and a wide sweep home onto the straight: 3.0 km.
std::vector<Vec3> straightAndSweep() {
    // m at its tightest (the spline makes it 222 where it meets the straight): an opponent arriving
    // at 155 km/h takes it at 0.85 of its grip; the player, off the straight at 170, brakes for it.
    constexpr float kFarEnd = 240;
    constexpr float kS = 250;         // m of each half of the S on the way back
    constexpr float kSDegrees = 30;
    return Course({0, 0, -50}, 0).straight(560).bend(kFarEnd, 180).bend(kS, -kSDegrees).bend(kS, kSDegrees).home().points();
}

}  // namespace

const std::vector<TrackSpec>& tracks() {
    static const std::vector<TrackSpec> all = {
        {"superMarioMap", flowing(), 16},
        {"ComunityMap", straightAndSweep(), 14},
    };
    return all;
}

}  // namespace redline::content
