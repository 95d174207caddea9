#include "platform/render/detail/level_of_detail.h"

#include <cmath>

namespace redline::detail {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kLargestOutlineError = 0.5f;  // pixels

}  // namespace

LevelOfDetail::LevelOfDetail(Vec3 eye, float fieldOfView, float viewportHeight)
    : eye_(eye), pixelsPerSlope_(viewportHeight / (2 * std::tan(fieldOfView * kPi / 360))) {}

std::size_t LevelOfDetail::levelFor(const Bounds& bounds) const {
    // The sphere around the box stands for the solid: never smaller than it, so never too coarse.
    const Vec3 centre = (bounds.min + bounds.max) * 0.5f;
    const float radius = (bounds.max - bounds.min).length() * 0.5f;
    const float nearest = distance(centre, eye_) - radius;  // to the nearest point it may have
    if (nearest <= 0) return 0;
    const float radiusOnScreen = radius / nearest * pixelsPerSlope_;  // pixels
    // A polygon of n sides inscribed in a circle of radius R falls short of it by R (1 − cos(π / n)).
    std::size_t level = 0;
    while (level + 1 < kRoundSegments.size() &&
           radiusOnScreen * (1 - std::cos(kPi / static_cast<float>(kRoundSegments[level + 1]))) <= kLargestOutlineError)
        ++level;
    return level;
}

}  // namespace redline::detail
