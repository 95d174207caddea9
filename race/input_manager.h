#pragma once
// A race car's driver. A car tagged "Player" is driven from the keyboard; a car tagged "AI" drives
// itself at a constant throttle, steering at a node a few places ahead. Either way the car's progress
// is the index of the track node nearest to it, by which the race manager ranks the cars.
#include <cstdint>
#include <vector>

#include "platform/physics/rigid_body.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"
#include "race/track_waypoints.h"

namespace redline {

class inputManager : public Behaviour {
public:
    float vertical = 0;      // throttle (+) or brake and reverse (−), −1..1
    float horizontal = 0;    // steering, + to the right, −1..1
    bool handbrake = false;
    bool boosting = false;   // nitro requested
    Ref<trackWaypoints> waypoints;
    Ref<SceneObject> currentWaypoint;  // where the AI steers; the car itself until the first node search
    std::int32_t distanceOffset = 5;   // how many nodes past the nearest one the AI aims
    float sterrForce = 1;              // steering gain of the AI
    float acceleration = 0.5f;         // constant throttle of the AI
    std::int32_t currentNode = 0;      // index of the nearest track node
    Ref<RigidBody> body;               // the car's body, whose speed slows the keys' steering

    // The track's own node list, read through the track so it is never a stale copy; empty while no
    // track has been found.
    const std::vector<Ref<SceneObject>>& nodes() const;

    void onStart() override;
    void onPhysicsStep() override;

    static void describe(Describe<inputManager>& d);

private:
    void keyboard();
    float keySteering(float value, float held) const;
    void AIDrive();
    void calculateDistanceOfWaypoints();
    void AISteer();
};

}  // namespace redline
