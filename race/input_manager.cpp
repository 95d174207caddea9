#include "race/input_manager.h"

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "race/track_follower.h"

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
    boosting = input.axisRaw("Nitro") != 0;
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
    const auto choice = chooseNodes(*track, transform().position(), distanceOffset);
    if (!choice) return;
    currentWaypoint = choice->target;
    currentNode = choice->nearest;
}

void inputManager::AISteer() {
    horizontal = steerTowards(transform(), currentWaypoint->transform().position(), sterrForce);
}

void inputManager::describe(Describe<inputManager>& d) { d.field("acceleration", &inputManager::acceleration); }

}  // namespace redline
