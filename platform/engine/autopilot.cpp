/*
 * Drives a car round a closed line of nodes by writing the throttle and steering axes. Each poll
 * looks up the car and track, measures speed from the change in position, steers at a point ahead
 * and picks the throttle from the bends to come. The nodes and their bend speeds are worked out
 * once per track object and reused by later polls.
 */
#include "platform/engine/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/engine/engine.h"
#include "platform/scene/scene.h"

namespace redline {
namespace {

constexpr float kMinBendRadius = 5;  // m: below this a bend counts as a hairpin of this radius
constexpr float kKph = 3.6f;          // km/h per m/s

// Depth first, each parent before its children; an inactive child is skipped with everything below
// it.
void collectNodes(const SceneObject& node, std::vector<Vec3>& into) {
    for (std::size_t i = 0; i < node.childCount(); ++i) {
        const SceneObject& child = *node.child(i);
        if (!child.activeInHierarchy()) continue;
        into.push_back(child.transform().position());
        collectNodes(child, into);
    }
}

}  // namespace

Autopilot::Autopilot(Engine& engine, AutopilotSettings settings) : engine_(engine), settings_(std::move(settings)) {}

void Autopilot::readTrack(SceneObject& track) {
    track_.reset(&track);
    nodes_.clear();
    collectNodes(track, nodes_);
    nodesByX_.clear();
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (std::isfinite(nodes_[i].x)) nodesByX_.add(nodes_[i].x, static_cast<std::uint32_t>(i));
    nodesByX_.sort();
    // An index from the old track could lie beyond the new list.
    nearest_ = 0;
    bends_.clear();
    const std::size_t n = nodes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 a = nodes_[i];
        const Vec3 b = nodes_[(i + 1) % n];
        const Vec3 c = nodes_[(i + 2) % n];
        const Vec3 in = Vec3{b.x - a.x, 0, b.z - a.z};
        const Vec3 out = Vec3{c.x - b.x, 0, c.z - b.z};
        const float turn = std::acos(std::clamp(dot(in.normalized(), out.normalized()), -1.0f, 1.0f));
        // Radius is arc length over angle: two 10 m legs turning 0.5 rad give 20 m, and with a
        // grip of 8 a speed of √160, about 12.6 m/s.
        const float radius = turn > 1e-4f ? std::max(kMinBendRadius, 0.5f * (in.length() + out.length()) / turn) : 1e6f;
        bends_.push_back({in.length(), std::sqrt(settings_.cornerGrip * radius)});
    }
}

Vec3 Autopilot::pointAhead(std::size_t from, Vec3 position, float distance) const {
    // Walk the closed line of nodes from the one after the nearest until `distance` is used up.
    Vec3 at = position;
    std::size_t next = (from + 1) % nodes_.size();
    for (std::size_t walked = 0; walked < nodes_.size(); ++walked) {
        const Vec3 leg = nodes_[next] - at;
        const float length = leg.length();
        if (length >= distance) return at + leg * (distance / std::max(length, 1e-3f));
        distance -= length;
        at = nodes_[next];
        next = (next + 1) % nodes_.size();
    }
    return at;
}

float Autopilot::safeSpeedAhead(std::size_t from, float speed) const {
    // Every bend within braking distance limits the speed now: v² ≤ v_bend² + 2·a·d.
    const std::size_t n = nodes_.size();
    float limit = std::numeric_limits<float>::max();
    float ahead = 0;
    const float horizon = speed * speed / (2 * settings_.braking) + 60;
    for (std::size_t k = 0; k < n && ahead < horizon; ++k) {
        const Bend& bend = bends_[(from + k) % n];
        // Added before use because each entry's speed belongs to the bend at the far end of its
        // leg: 12.6 m/s allowed 50 m ahead permits about 27.6 m/s now at a braking of 6.
        ahead += bend.legLength;
        limit = std::min(limit, std::sqrt(bend.speed * bend.speed + 2 * settings_.braking * ahead));
    }
    return limit;
}

void Autopilot::poll(InputFrame& frame, double gameTime) {
    Scene* scene = engine_.scene();
    if (scene && (!carFound_ || !trackFound_ || scene->structureVersion() != foundAt_)) {
        carFound_.reset(scene->findWithTag(settings_.carTag));
        trackFound_.reset(scene->findWithTag(settings_.trackTag));
        foundAt_ = scene->structureVersion();
    }
    SceneObject* car = scene ? carFound_.get() : nullptr;
    SceneObject* track = scene ? trackFound_.get() : nullptr;
    if (!car || !track) {
        // Forgets the last sighting, so speed is not measured across the gap.
        lastTime_ = -1;
        return;
    }
    if (track_.get() != track) readTrack(*track);
    // A bend needs three nodes; with fewer, the axes are left alone.
    if (nodes_.size() < 3) return;

    const Vec3 position = car->transform().position();
    if (lastTime_ >= 0 && gameTime > lastTime_)
        speed_ = distance(Vec3{position.x, 0, position.z}, Vec3{lastPosition_.x, 0, lastPosition_.z}) /
                 static_cast<float>(gameTime - lastTime_);
    lastPosition_ = position;
    lastTime_ = gameTime;

    // Pure pursuit: the wheel angle whose arc passes through a point some way along the track.
    const std::size_t nearest = nearest_ = nearestPoint(nodes_, nodesByX_, position, nearest_);
    const float lookAhead = std::max(settings_.minLookAhead, speed_ * settings_.lookAheadTime);
    const Vec3 target = car->transform().inverseTransformPoint(pointAhead(nearest, position, lookAhead));
    // The floor on z keeps the angle under 90° when the point lies beside or behind the car.
    const float alpha = std::atan2(target.x, std::max(target.z, 0.1f));
    const float wheelAngle = std::atan(2 * settings_.wheelbase * std::sin(alpha) / lookAhead);
    // At 20 m/s, or 72 km/h, the default full-lock radius is 6 + 0.05 × 72 = 9.6 m, about 0.26 rad
    // of wheel angle.
    const float fullLock = std::atan(settings_.wheelbase / (settings_.fullLockBase + settings_.fullLockPerKph * speed_ * kKph));
    steering_ = std::clamp(wheelAngle / fullLock, -1.0f, 1.0f);

    targetSpeed_ = safeSpeedAhead(nearest, speed_);
    // Coasts within 1 m/s above the target, so throttle and brake do not alternate: for 20 m/s,
    // 20.5 coasts and 21.5 brakes.
    throttle_ = speed_ > targetSpeed_ + 1 ? -1.0f : speed_ > targetSpeed_ ? 0.0f : 1.0f;
    frame.setAxis("Vertical", throttle_);
    frame.setAxis("Horizontal", steering_);
}

}  // namespace redline
