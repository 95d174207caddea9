#include "race/input_manager.h"

#include <algorithm>
#include <limits>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"

namespace redline {

const std::vector<Ref<SceneObject>>& inputManager::nodes() const {
    static const std::vector<Ref<SceneObject>> none;
    return waypoints ? waypoints->nodes : none;
}

void inputManager::onStart() {
    SceneObject* track = scene()->findWithTag("path");
    if (!track) return;
    waypoints = track->getComponent<trackWaypoints>();
    currentWaypoint = &object();
}

void inputManager::onPhysicsStep() {
    if (object().compareTag("AI")) {
        AIDrive();
    } else if (object().compareTag("Player")) {
        calculateDistanceOfWaypoints();
        keyboard();
    }
}

void inputManager::keyboard() {
    const Input& input = engine()->input();
    vertical = input.axis("Vertical");
    horizontal = input.axis("Horizontal");
    handbrake = input.axis("Jump") != 0;
    boosting = input.keyHeld(Key::LeftShift);
}

void inputManager::AIDrive() {
    calculateDistanceOfWaypoints();
    // Without a track there is nothing to steer at, and the car is given no input at all.
    if (!currentWaypoint) return;
    AISteer();
    vertical = acceleration;
}

void inputManager::calculateDistanceOfWaypoints() {
    const auto& track = nodes();
    const auto count = static_cast<std::int64_t>(track.size());
    const Vec3 position = transform().position();
    float best = std::numeric_limits<float>::infinity();
    for (std::int64_t i = 0; i < count; ++i) {
        const SceneObject* node = track[static_cast<std::size_t>(i)].get();
        if (!node) continue;
        const float gap = distance(node->transform().position(), position);
        if (gap >= best) continue;  // strict: the lowest index wins a tie
        const std::int64_t ahead = i + distanceOffset;
        // Near the end of the list the target jumps to the second node, not a wrapped index; a
        // one-node track has only its first.
        const std::int64_t target = ahead >= 0 && ahead < count ? ahead : std::min<std::int64_t>(1, count - 1);
        currentWaypoint = track[static_cast<std::size_t>(target)];
        currentNode = static_cast<std::int32_t>(i);
        best = gap;
    }
}

void inputManager::AISteer() {
    const Vec3 toTarget = transform().inverseTransformPoint(currentWaypoint->transform().position());
    const Vec3 direction = toTarget.normalized();
    // A target on the car's own spot gives no direction: drive straight on.
    const float length = direction.length();
    horizontal = length > 0 ? direction.x / length * sterrForce : 0;
}

void inputManager::describe(Describe<inputManager>& d) { d.field("acceleration", &inputManager::acceleration); }

}  // namespace redline
