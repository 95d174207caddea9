#pragma once
// A race car's drive model, run once per rendered frame: driver input becomes motor torque, brake
// torque and steering on the four wheel colliders through an engine with a power curve, gears, a rev
// limiter and automatic shifting. It presses the car down with speed and keeps the visible wheels on
// the physical ones. The player's car (any car not tagged "AI") also gets speed-dependent grip, a
// hand-brake drift and nitro. Its public fields are the car's state that the race manager, the finish
// line, the garage and the effects read. In the garage scene it does nothing.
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

namespace redline {

class GameManager;
class inputManager;
class carEffects;

class controller : public Behaviour {
public:
    using driveType = DriveWheels;

    driveType drive = driveType::frontWheelDrive;
    Ref<GameManager> manager;
    Ref<inputManager> IM;
    Ref<carEffects> CarEffects;
    bool test = false;  // the rev limiter acted and the rpm fell in the last update
    float handBrakeFrictionMultiplier = 2;
    float maxRPM = 0;  // rev limit and up-shift threshold
    float minRPM = 0;  // down-shift threshold
    std::vector<float> gears;            // ratio per gear, index 0 the first gear; at least two
    std::vector<float> gearChangeSpeed;  // km/h: lowest speed to shift up out of gear i
    Curve enginePower;                   // over engine rpm
    std::int32_t gearNum = 1;            // index into gears; the player sees gearNum + 1
    bool playPauseSmoke = false;         // a rear tyre slips enough to smoke
    bool hasFinished = false;            // set by the finish line
    float KPH = 0;                       // body speed, km/h, never negative
    float engineRPM = 0;
    bool reverse = false;                // the wheels turn backwards on average
    float nitrusValue = 0;               // seconds of boost left
    bool nitrusFlag = false;             // the nitro emitters run (carEffects sets it)
    Ref<SceneObject> wheelMeshes;
    Ref<SceneObject> wheelsHolder;
    std::array<Ref<WheelCollider>, 4> wheels;
    std::array<Ref<SceneObject>, 4> wheelMesh;
    Ref<SceneObject> centerOfMass;
    Ref<RigidBody> carBody;
    std::int32_t carPrice = 0;
    std::string carName;
    float smoothTime = 0.09f;  // s, engine rpm below the rev limit
    FrictionCurve forwardFriction;
    FrictionCurve sidewaysFriction;
    float radius = 6;  // m, steering radius, follows the speed every 0.7 s
    float brakPower = 0;
    float DownForceValue = 10;  // N per m/s of speed
    float wheelsRPM = 0;
    float driftFactor = 0;
    float lastValue = 0;   // engine rpm at the start of the update
    float horizontal = 0;
    float vertical = 0;
    float totalPower = 0;  // N·m before it is split over the driven wheels
    bool flag = false;     // the rev limiter holds the rpm down

    void onCreate() override;
    void onFrame() override;

    void activateNitrus();

    static void describe(Describe<controller>& d);

private:
    bool inGarage() const;
    bool isAI() const;
    // Every part the drive model touches is present and the gear tables fit the gear range, so a
    // faulty template leaves the car undriven instead of reading past its tables.
    bool readyToDrive() const;
    void getObjects();
    Loop timedLoop();
    void addDownForce();
    void animateWheels();
    void steerVehicle();
    void calculateEnginePower();
    void wheelRPM();
    void moveVehicle();
    void brakeVehicle();
    void shifter();
    void adjustTraction();
    void setGrip(float grip);
    void tellManagerGearChanged();

    bool wheelsShown_ = true;  // false in a run that never draws a frame: the wheel meshes stay put
};

}  // namespace redline
