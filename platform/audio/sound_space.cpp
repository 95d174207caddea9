#include "platform/audio/sound_space.h"

#include <algorithm>
#include <cmath>

namespace redline {
namespace {

constexpr float kSpeedOfSound = 343.3f;  // m/s, air at 20 °C
// A teleport or a respawn shows as a huge speed for one frame; held here, the shift stays within
// a factor of three instead of running to infinity.
constexpr float kFastestShift = 0.5f * kSpeedOfSound;

}  // namespace

Motion MotionTracker::follow(Vec3 position, float seconds) {
    const Vec3 velocity = seen_ && seconds > 0 ? (position - last_) / seconds : Vec3::zero();
    last_ = position;
    seen_ = true;
    return {position, velocity};
}

Motion heardMotion(const Motion& listener, const Motion& source, float spatialBlend) {
    const float blend = spatialBlend > 0 ? std::min(spatialBlend, 1.0f) : 0.0f;
    return {lerp(listener.position, source.position, blend), lerp(listener.velocity, source.velocity, blend)};
}

float dopplerFactor(const Motion& listener, const Motion& heard, float dopplerLevel) {
    const Vec3 towardsListener = (listener.position - heard.position).normalized();
    if (!(dopplerLevel > 0) || towardsListener == Vec3::zero()) return 1;
    const auto speedAlong = [&](Vec3 velocity) {
        return std::clamp(dopplerLevel * dot(velocity, towardsListener), -kFastestShift, kFastestShift);
    };
    const float factor =
        (kSpeedOfSound - speedAlong(listener.velocity)) / (kSpeedOfSound - speedAlong(heard.velocity));
    return std::isfinite(factor) ? factor : 1;
}

}  // namespace redline
