#include "race/input_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "race/drive_helpers.h"
#include "race/track_follower.h"

namespace redline {
namespace {

// How fast held steering keys turn the wheels, in units of full lock per second: as quick as the
// axis ramp when parking, slow at speed, where a short tap must turn the car a little, not spin it.
constexpr float kSlowKph = 20, kFastKph = 120;
constexpr float kSlowKeySteerRate = 3, kFastKeySteerRate = 0.8f;
constexpr float kKeyCentreRate = 6;  // back to straight ahead once the keys are let go

}  // namespace

const std::vector<Ref<SceneObject>>& inputManager::nodes() const {
    static const std::vector<Ref<SceneObject>> none;
    return waypoints ? waypoints->nodes : none;
}

void inputManager::onStart() {
    body = getComponent<RigidBody>();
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
    const float steering = input.axis("Horizontal");
    horizontal = input.axisFromKeys("Horizontal") ? keySteering(steering, input.axisRaw("Horizontal")) : steering;
    handbrake = input.axis("Jump") != 0;
    boosting = input.axisRaw("Nitro") != 0;
}

float inputManager::keySteering(float value, float held) const {
    const float kph = body ? body->velocity().length() * kKphPerMetrePerSecond : 0;
    const float fast = std::clamp((kph - kSlowKph) / (kFastKph - kSlowKph), 0.0f, 1.0f);
    const float rate = kSlowKeySteerRate + (kFastKeySteerRate - kSlowKeySteerRate) * fast;
    const float step = time().deltaTime();
    // Across the centre at once, as the keys' own snap does; back towards it quickly once they are
    // let go, and never slower than the axis itself falls.
    const float from = value * horizontal < 0 ? 0 : horizontal;
    if (std::abs(value) <= std::abs(from)) return value;
    if (held == 0) {
        const float centred = std::abs(from) <= kKeyCentreRate * step ? 0 : from - std::copysign(kKeyCentreRate * step, from);
        return std::abs(value) < std::abs(centred) ? value : centred;
    }
    return std::abs(value - from) <= rate * step ? value : from + std::copysign(rate * step, value);
}

void inputManager::AIDrive() {
    calculateDistanceOfWaypoints();
    // Without a track there is nothing to steer at, and the car is given no input at all.
    if (!currentWaypoint) return;
    AISteer();
    vertical = acceleration;
}

void inputManager::calculateDistanceOfWaypoints() {
    const trackWaypoints* track = waypoints.get();
    if (!track) return;
    const auto choice = chooseNodes(*track, transform().position(), distanceOffset, currentNode);
    if (!choice) return;
    currentWaypoint = choice->target;
    currentNode = choice->nearest;
}

void inputManager::AISteer() {
    horizontal = steerTowards(transform(), currentWaypoint->transform().position(), sterrForce);
}

void inputManager::describe(Describe<inputManager>& d) { d.field("acceleration", &inputManager::acceleration); }

}  // namespace redline
