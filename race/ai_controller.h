#pragma once
// A self-driving car in one behaviour: the race car's drive model, run once per physics step, fed
// by its own track follower at a constant throttle. It needs neither a driver nor a race manager,
// has no grip, drift or nitro steps and shows no gear. Only a car tagged "AI" is given input. In the
// garage scene it does nothing.
//
// Wheels are indexed 0 front-left, 1 front-right (the steered pair), 2 and 3 the rear wheels.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/curve.h"
#include "platform/math/friction_curve.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"
#include "race/drive_helpers.h"
#include "race/track_waypoints.h"

namespace redline {

class carEffects;

class AIcontroller : public Behaviour {
public:
    using driveType = DriveWheels;

    driveType drive = driveType::frontWheelDrive;
    Ref<carEffects> CarEffects;
    bool test = false;  // the rev limiter acted and the rpm fell in the last step
    float handBrakeFrictionMultiplier = 2;
    float maxRPM = 0;                    // rev limit and up-shift threshold
    float minRPM = 0;                    // down-shift threshold
    std::vector<float> gears;            // ratio per gear, index 0 the first gear
    std::vector<float> gearChangeSpeed;  // km/h: lowest speed to shift up out of gear i
    std::int32_t gearNum = 0;            // index into gears; a template may start elsewhere
    Curve enginePower;                   // over engine rpm
    bool playPauseSmoke = false;
    float KPH = 0;  // body speed, km/h, never negative
    float engineRPM = 0;
    bool reverse = false;  // the wheels turn backwards on average
    float nitrusValue = 0;
    bool nitrusFlag = false;
    float totalPower = 0;  // N·m before it is split over the driven wheels
    float driftFactor = 0;
    float wheelsRPM = 0;  // mean rpm of the four wheels
    Ref<SceneObject> wheelMeshes;
    Ref<SceneObject> wheelsHolder;
    WheelSet wheels;
    WheelMeshSet wheelMesh;
    Ref<SceneObject> centerOfMass;
    Ref<RigidBody> carBody;
    std::int32_t carPrice = 0;
    std::string carName;
    float smoothTime = 0.08f;  // s, engine rpm below the rev limit
    float horizontal = 0;      // steering, + to the right; sterrForce times the follower's share
    float vertical = 0;        // throttle, 0..1
    FrictionCurve forwardFriction;
    FrictionCurve sidewaysFriction;
    float radius = 6;  // m, steering radius, follows the speed every 0.7 s
    float brakPower = 0;
    float DownForceValue = 100;  // N per m/s of speed
    float lastValue = 0;         // engine rpm at the start of the step
    bool flag = false;           // the rev limiter holds the rpm down
    Ref<trackWaypoints> waypoints;
    Ref<SceneObject> currentWaypoint;  // the node steered at; the car itself until the first node search
    std::int32_t distanceOffset = 5;   // 0..10: how many nodes past the nearest one it aims
    float sterrForce = 1;              // 0..5, steering gain
    float acceleration = 0.5f;         // 0..1, constant throttle

    // The track's own node list, read through the track so it is never a stale copy; empty while no
    // track has been found.
    const std::vector<Ref<SceneObject>>& nodes() const;

    void onCreate() override;
    void onPhysicsStep() override;

    static void describe(Describe<AIcontroller>& d);

private:
    // Every part the drive model touches is present and the gear tables fit the gear range, so a
    // faulty template leaves the car undriven instead of reading past its tables.
    bool readyToDrive() const;
    void getObjects();
    // The car's own child of that name, or, for a car built without one, the first in the scene.
    SceneObject* findPart(const char* name) const;
    Loop timedLoop();
    void calculateEnginePower();
    void wheelRPM();
    void moveVehicle();
    void shifter();
    void AIDrive();
    void calculateDistanceOfWaypoints();

    bool wheelsShown_ = true;  // false in a run that never draws a frame: the wheel meshes stay put
    std::int32_t nearestNode_ = 0;  // the nearest track node last time, where the next search starts
    void AISteer();
};

}  // namespace redline
